#pragma once

#include <QString>

class QWidget;

// A sheet kept for a hidden control until the control is first shown, so that polishing
// the window around it decodes none of its pictures. A page drawn off screen while hidden
// takes its kept sheets first (applyWithin).
namespace DeferredSheet {

void set(QWidget* widget, const QString& sheet);

// Sets the kept sheets of root and of every control under it.
void applyWithin(QWidget* root);

} // namespace DeferredSheet
