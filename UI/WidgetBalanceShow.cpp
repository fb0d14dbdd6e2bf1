/*
 * Builds a fixed 961 by 26 legend: a styled picture label fills the widget and seven captions sit
 * over it at fixed x positions, each translated from the table below.
 */
#include "UI/WidgetBalanceShow.h"

#include "UI/Kit/GlobalStyle.h"
#include "UI/Widgets/Label.h"

namespace {

struct BandCaption
{
    const char* text;
    int x;
};

// QT_TRANSLATE_NOOP only marks the texts for extraction under the class context. tr in the
// constructor and in retranslateUi looks them up at run time, so the captions follow a language
// change only after retranslateUi is called.
const BandCaption kBands[WidgetBalanceShow::BandCount] = {
    { QT_TRANSLATE_NOOP("WidgetBalanceShow", "超低音"), 63 },
    { QT_TRANSLATE_NOOP("WidgetBalanceShow", "低音"), 234 },
    { QT_TRANSLATE_NOOP("WidgetBalanceShow", "中低音"), 350 },
    { QT_TRANSLATE_NOOP("WidgetBalanceShow", "中音"), 522 },
    { QT_TRANSLATE_NOOP("WidgetBalanceShow", "中高音"), 707 },
    { QT_TRANSLATE_NOOP("WidgetBalanceShow", "高音"), 842 },
    { QT_TRANSLATE_NOOP("WidgetBalanceShow", "超高音"), 911 },
};

constexpr int kWidth = 961;
constexpr int kHeight = 26;

} // namespace

WidgetBalanceShow::WidgetBalanceShow(QWidget* parent)
    : Widget(parent)
{
    resize(kWidth, kHeight);

    m_picture = new Label(this);
    Label::init(m_picture, QString(), 0, 0, kWidth, kHeight, globalStyle(QStringLiteral("WidgetTopBalancePic")));

    const QString captionStyle = globalStyle(QStringLiteral("WidgetCarLabelText"));
    for (int i = 0; i < BandCount; ++i) {
        auto* label = new Label(this);
        Label::init(label, tr(kBands[i].text), kBands[i].x, 6, 65, 16, captionStyle);
        m_bandLabels[static_cast<size_t>(i)] = label;
    }
}

void WidgetBalanceShow::retranslateUi()
{
    for (int i = 0; i < BandCount; ++i)
        m_bandLabels[static_cast<size_t>(i)]->setText(tr(kBands[i].text));
}
