/*
 * Creates on the canvas a read-out label and two Q handles for the selected EQ handle.
 * showButtonInfo records the handle and its point, places the Q handles on either side at a
 * distance set by Q, and refreshes the label. Dragging either Q handle turns its offset into a Q,
 * emits it with evt_QButtonMoved, mirrors the other handle and refreshes the label. Every show
 * path hides the Q handles again at once, so they are positioned but not visible. When channel 2
 * use is set, the label shows channel 2's point with the stored id instead.
 */
#include "UI/Curve/InfoShowGroup.h"

#include "UI/Curve/CurveDataManager.h"
#include "UI/Curve/CurveLayout.h"
#include "UI/Curve/PushButtonEQ.h"
#include "UI/Curve/PushButtonQ.h"
#include "UI/Kit/GlobalStyle.h"
#include "UI/Model/EQPointInfo.h"
#include "UI/Widgets/Label.h"
#include "config/GlobalXMLConfiguration.h"

#include <QDebug>

namespace {
constexpr int kQButtonWidth = 13;
constexpr int kQButtonHeight = 14;

// Rounds through text to one decimal, for example 2.46 becomes 2.5, so the values used match what
// the label prints.
float oneDecimal(float v)
{
    return QString::number(double(v), 'f', 1).toFloat();
}
} // namespace

InfoShowGroup::InfoShowGroup(QWidget* canvas, QObject* parent)
    : QObject(parent)
{
    m_label = new Label(canvas);
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    m_leftQButton = new PushButtonQ(canvas);
    m_rightQButton = new PushButtonQ(canvas);
    // The new widgets are hidden before styling, and hidden again once init is done.
    hideAll();

    PushButtonQ::init(m_leftQButton, 0, 0, kQButtonWidth, kQButtonHeight, g_styleSheetMap.value("WidgetTopButtonQL"));
    PushButtonQ::init(m_rightQButton, 0, 0, kQButtonWidth, kQButtonHeight, g_styleSheetMap.value("WidgetTopButtonQR"));

    const UIWidgetAttributes attr = GlobalXMLConfiguration::GetUIWidgetAttributes("InfoShowGroupLabel");
    const QString style = g_styleSheetMap.value("QLabelUniversal")
                              .arg(attr.qss.value("fontSize"), attr.qss.value("color"), attr.qss.value("fontWeight"));
    Label::init(m_label, tr("F: Q: G:"), 0, 0, 164, 12, style);

    connect(m_leftQButton, &PushButtonQ::evt_buttonMoved, this, &InfoShowGroup::on_leftButtonMoved);
    connect(m_rightQButton, &PushButtonQ::evt_buttonMoved, this, &InfoShowGroup::on_rightButtonMoved);
    connect(m_leftQButton, &PushButtonQ::evt_buttonClicked, this, &InfoShowGroup::on_leftButtonClick);
    connect(m_rightQButton, &PushButtonQ::evt_buttonClicked, this, &InfoShowGroup::on_rightButtonClick);
    hideQButtons();
}

Label* InfoShowGroup::label() const
{
    return m_label;
}

PushButtonQ* InfoShowGroup::leftQButton() const
{
    return m_leftQButton;
}

PushButtonQ* InfoShowGroup::rightQButton() const
{
    return m_rightQButton;
}

PushButtonEQ* InfoShowGroup::selectedButton() const
{
    return m_button;
}

void InfoShowGroup::showButtonInfo(PushButtonEQ* button, bool show)
{
    m_button = button;
    // When show is false, or the handle has no point, only the selection changes. The previous
    // point and label stay as they were.
    if (!button || !button->getPointInfo() || !show)
        return;
    m_pointInfo = button->getPointInfo();
    m_pointId = m_pointInfo->getId();

    const int w = kQButtonWidth;
    // With w = 13, the left Q handle may move between bx - 84 and bx - 19.
    placeQButtons(button->x() - 6 * w - w / 2, button->x() - w - w / 2);
    if (m_leftQButton && m_rightQButton) {
        m_leftQButton->show();
        m_rightQButton->show();
    }
    // The Q handles are shown and then hidden in the same call.
    hideQButtons();
    updateLabel();
}

void InfoShowGroup::placeQButtons(int leftMin, int leftMax)
{
    if (!m_button || !m_pointInfo || !m_leftQButton || !m_rightQButton)
        return;
    const int w = kQButtonWidth;
    const int wR = kQButtonWidth;
    const int bx = m_button->x();
    const int by = m_button->y();
    const int bw = m_button->width();
    m_leftQButton->setMovingRange(leftMin, leftMax, by, by);
    // The right Q handle may move between bx + bw + 6 and bx + bw + 71, a span of 5 widths.
    m_rightQButton->setMovingRange(bx + bw + w / 2, bx + bw + w / 2 + 5 * w, by, by);

    const float q = oneDecimal(m_pointInfo->getParam()->Q);
    // Q from 0.4 to 128 maps linearly to 0..65 px, and both handles move toward the EQ handle as Q
    // rises. For example, Q 0.4 puts them at bx - 84 and bx + bw + 71, while Q 128 puts them at bx
    // - 19 and bx + bw + 6.
    const float d = (q - 0.4f) / 127.6f * 5.0f * float(w);
    m_leftQButton->move(int(float(bx - 6 * w - w / 2) + d), by);
    m_rightQButton->move(int(float(bx + bw + wR / 2 + 5 * w) - d), by);
}

void InfoShowGroup::EQButtonClicked(PushButtonEQ* button)
{
    showButtonInfo(button, true);
}

void InfoShowGroup::refreshPosition()
{
    if (!m_button)
        return;
    const int w = kQButtonWidth;
    placeQButtons(m_button->x() - 5 * w - w / 2, m_button->x() - w / 2);
    updateLabel();
}

void InfoShowGroup::updateLabel()
{
    if (!m_button || !m_pointInfo || !m_label)
        return;
    // The side the label goes on follows the selected point's own gain, even when channel 2's
    // values are shown.
    const float g = oneDecimal(m_pointInfo->getParam()->gain);
    const EQPointParam* shown = m_pointInfo->getParam();
    if (m_useChannel2) {
        // When channel 2 has no point with that id, the selected point's own values are shown.
        if (const EQPointParam* p = CurveDataManager::getInstance()->getEQParam(2, m_channel2PointId))
            shown = p;
    }
    // Chained arg fills the lowest-numbered marker first, so frequency fills %1, Q fills %2 and
    // gain fills %3. This gives text such as "F:1000.0Hz. G:3.0dB. Q:1.4".
    const QString text = QString("F:%1Hz. G:%3dB. Q:%2")
                             .arg(QString::number(double(shown->freq), 'f', 1))
                             .arg(QString::number(double(shown->Q), 'f', 1))
                             .arg(QString::number(double(shown->gain), 'f', 1));
    m_label->setText(text);
    m_label->adjustSize();
    const int bx = m_button->x();
    const int by = m_button->y();
    int x = bx + m_button->width() / 2 - m_label->width() / 2;
    // A positive gain puts the label below the handle; zero or negative puts it above.
    int y = g > 0.0f ? by + m_button->height() : by - m_label->height();
    // Beside the handle, but whole inside the plot: near its edges it slides in.
    if (const QWidget* canvas = m_label->parentWidget()) {
        const QRect plot = curvePlotRect(canvas->width(), canvas->height());
        // With the plot at x 45..994, a 120-wide label asked for at x 950 is moved to 875.
        x = qMax(plot.left(), qMin(x, plot.right() + 1 - m_label->width()));
        y = qMax(plot.top(), qMin(y, plot.bottom() + 1 - m_label->height()));
    }
    m_label->move(x, y);
    m_label->show();
}

void InfoShowGroup::hideAll()
{
    if (m_label)
        m_label->hide();
    hideQButtons();
}

void InfoShowGroup::showAll()
{
    if (m_label)
        m_label->show();
    if (m_leftQButton)
        m_leftQButton->show();
    if (m_rightQButton)
        m_rightQButton->show();
    // The Q handles are shown and hidden again, so in effect only the label appears.
    hideQButtons();
}

void InfoShowGroup::hideQButtons()
{
    if (m_leftQButton)
        m_leftQButton->hide();
    if (m_rightQButton)
        m_rightQButton->hide();
}

void InfoShowGroup::setLocked(bool locked)
{
    // Disabling the Q handles stops Q changes while the point is locked.
    if (m_leftQButton)
        m_leftQButton->setEnabled(!locked);
    if (m_rightQButton)
        m_rightQButton->setEnabled(!locked);
}

void InfoShowGroup::on_leftButtonMoved(int x, int)
{
    qDebug() << "on_leftButtonMoved";
    if (!m_button || !m_rightQButton)
        return;
    const int w = kQButtonWidth;
    const int wR = kQButtonWidth;
    const int bx = m_button->x();
    // d is the left handle's offset from its leftmost spot, bx - 84, and Q = d / 65 * 127.6 + 0.4.
    // For example, d = 13 gives Q 25.92. The right handle is mirrored to bx + bw + 71 - d.
    const int d = x - (bx - 6 * w - w / 2);
    const float Q = float(d) / float(5 * w) * 127.6f + 0.4f;
    emit evt_QButtonMoved(m_button, Q);
    m_rightQButton->move(bx + m_button->width() + wR / 2 + 5 * w - d, m_button->y());
    updateLabel();
}

void InfoShowGroup::on_rightButtonMoved(int x, int)
{
    qDebug() << "on_rightButtonMoved";
    if (!m_button || !m_leftQButton)
        return;
    const int w = kQButtonWidth;
    const int wR = kQButtonWidth;
    const int bx = m_button->x();
    // d is counted inward from the right handle's outermost spot, bx + bw + 71. The left handle is
    // mirrored to bx - 84 + d, so both handles give the same Q.
    const int d = (bx + m_button->width() + wR / 2 + 5 * wR) - x;
    const float Q = float(d) / float(5 * wR) * 127.6f + 0.4f;
    emit evt_QButtonMoved(m_button, Q);
    m_leftQButton->move(bx - w - w / 2 - 5 * wR + d, m_button->y());
    updateLabel();
}

void InfoShowGroup::on_leftButtonClick()
{
    qDebug() << "on_leftButtonClick";
    // Both clicks emit the current point, which is null before any point has been selected.
    emit evt_QButtonClick(m_pointInfo);
}

void InfoShowGroup::on_rightButtonClick()
{
    qDebug() << "on_rightButtonClick";
    emit evt_QButtonClick(m_pointInfo);
}
