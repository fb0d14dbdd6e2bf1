#pragma once

#include <QString>

#include <functional>

// The rules of a style sheet written as "selectors{declarations}" one after another.
namespace SheetRules {

// The sheet with each selector of each rule replaced by map(selector), trimmed; false
// when the text is not such a list of rules (bare declarations, an unclosed rule, a
// brace inside a rule, text after the last rule) or when map gives back an empty string
// for a selector it cannot take. An empty sheet gives an empty one. Without out, only
// checks.
bool mapSelectors(const QString& sheet, const std::function<QString(const QString&)>& map, QString* out);

} // namespace SheetRules
