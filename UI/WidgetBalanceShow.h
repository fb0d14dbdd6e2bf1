#pragma once

#include "UI/Kit/Widget.h"

#include <array>

class Label;

// Band legend of the graphic equaliser view: a colour strip with the names of
// seven frequency ranges, lowest first. Shows nothing from the unit.
class WidgetBalanceShow : public Widget
{
    Q_OBJECT
public:
    static constexpr int BandCount = 7;

    explicit WidgetBalanceShow(QWidget* parent = nullptr);

    // Sets every caption to the translation of its own text again.
    void retranslateUi();

    Label* picture() const { return m_picture; }
    Label* bandLabel(int index) const { return m_bandLabels.at(static_cast<size_t>(index)); }

private:
    Label* m_picture = nullptr;
    std::array<Label*, BandCount> m_bandLabels {};
};
