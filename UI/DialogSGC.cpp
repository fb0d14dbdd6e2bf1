/*
 * WidgetSGC is one parameter row: a caption, a spin box and a slider kept in step both ways, which
 * sends a write only for changes that arrive through the slider. DialogSGC builds an echo switch,
 * a reverb switch and ten rows, and forwards every write through its own dataChanged. Each switch
 * enables or disables its group of rows. The dialog also fills g_sgcFocusRing, the order in which
 * DoubleSpinBox moves focus on Left and Right. Rows 4 and 5 are built hidden and are left out of
 * that ring.
 */
#include "UI/DialogSGC.h"

#include "CommunicationModule/RequestData.h"
#include "UI/Kit/GlobalStyle.h"
#include "UI/Widgets/PushButtonConnect.h"
#include "UI/Widgets/PushButtonSwitch.h"
#include "config/GlobalXMLConfiguration.h"

#include <QDebug>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QSlider>

#include <cmath>

// Const and default-constructed, so every opening of the dialog starts its switches and rows from
// the same values.
const SGCParams g_sgcParams;
const float g_sgcDirectVolume = 0.0f;
// Spin boxes in Left/Right order. Each DialogSGC constructor refills it, and only a destructor
// whose own boxes are still listed empties it.
QList<DoubleSpinBox*> g_sgcFocusRing;

namespace {

// "QLabelSGC" filled with the text style of an XML widget; empty when there is no such sheet.
QString captionStyle(const QString& widgetName)
{
    const QString tmpl = globalStyle(QStringLiteral("QLabelSGC"));
    if (tmpl.isEmpty())
        return QString();
    const UIWidgetAttributes attr = GlobalXMLConfiguration::GetUIWidgetAttributes(widgetName);
    return tmpl.arg(attr.qss.value(QStringLiteral("fontSize")), attr.qss.value(QStringLiteral("color")),
        attr.qss.value(QStringLiteral("fontWeight")));
}

// Converts dB to the slider's tenths, truncated toward zero: -12.35 dB gives -123.5, which becomes
// -123.
int dbSteps(float db)
{
    return static_cast<int>(std::trunc(db * 10.0f));
}

} // namespace

DoubleSpinBox::DoubleSpinBox(QWidget* parent)
    : QDoubleSpinBox(parent)
{
}

void DoubleSpinBox::keyPressEvent(QKeyEvent* event)
{
    qDebug() << "DoubleSpinBox::keyPressEvent";
    const int key = event->key();
    if (key != Qt::Key_Right && key != Qt::Key_Left) {
        QDoubleSpinBox::keyPressEvent(event);
        return;
    }
    // The event is accepted so the base spin box does not also move its text cursor. With an empty
    // ring the key does nothing.
    event->accept();
    const int n = g_sgcFocusRing.size();
    if (n == 0)
        return;
    int p = 0;
    for (int i = 0; i < n; ++i) {
        if (g_sgcFocusRing.at(i)->m_index == m_index) {
            p = i;
            break;
        }
    }
    // Focus wraps at both ends. With 8 boxes at position 0, Left gives (0+7)%8 = 7, the last box.
    // A box not found in the ring counts as position 0.
    const int next = key == Qt::Key_Right ? (p + 1) % n : (p + n - 1) % n;
    g_sgcFocusRing.at(next)->setFocus(Qt::OtherFocusReason);
}

WidgetSGC::WidgetSGC(QWidget* parent)
    : QWidget(parent)
{
    resize(182, 50);
    m_label = new QLabel(this);
    // As high as the spin box beside it, so that the caption's glyphs are not cut.
    m_label->setGeometry(0, 0, 91, 20);
    m_label->setStyleSheet(captionStyle(QStringLiteral("WidgetSGCQLabelDirections")));
    m_spinBox = new DoubleSpinBox(this);
    m_spinBox->setGeometry(91, 0, 91, 20);
    m_spinBox->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_spinBox->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_spinBox->setStyleSheet(globalStyle(QStringLiteral("QDoubleSpinBox")));
    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setGeometry(0, 20, 182, 30);
    m_slider->setStyleSheet(globalStyle(QStringLiteral("QSlider")));
}

void WidgetSGC::init(int id, int kind, int min, int max, int value, QString unit, QString caption)
{
    m_id = id;
    m_kind = kind;
    m_spinBox->setSuffix(unit);
    if (unit == QLatin1String("dB")) {
        m_spinBox->setDecimals(1);
        // dB rows keep the slider in tenths and show dB in the spin box: a range of -600..0
        // becomes -60.0..0.0 dB. Other units use the same numbers in both controls.
        m_spinBox->setRange(min / 10.0, max / 10.0);
        m_spinBox->setSingleStep(0.1);
    } else {
        m_spinBox->setDecimals(0);
        m_spinBox->setRange(min, max);
        m_spinBox->setSingleStep(1);
    }
    m_slider->setRange(min, max);
    m_slider->setValue(value);
    setSpinBoxValue(value); // direct: shows the value, sends nothing
    m_label->setText(caption);
    // The connections are made only after the initial value is shown, so setting up a row sends
    // nothing.
    connect(m_spinBox, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, &WidgetSGC::setSliderValue);
    connect(m_slider, &QSlider::valueChanged, this, &WidgetSGC::setSpinBoxValue);
}

void WidgetSGC::setSpinBoxValue(int val)
{
    const bool db = m_spinBox->suffix() == QLatin1String("dB");
    const double shown = db ? double(float(val) / 10.0f) : double(val);
    m_spinBox->setValue(shown);
    // A spin box edit reaches this point too. valueChanged calls setSliderValue, the slider's own
    // valueChanged then calls here with the slider as sender, and the write goes out. A direct
    // call has no sender and returns here after updating the display.
    if (sender() != m_slider)
        return;
    // Payload by row: dB rows send a float in dB (-123 becomes -12.3), kind 2 rows send one
    // unsigned byte, and all other rows send a 16-bit integer.
    auto* data = RequestData::write(m_kind, m_id);
    if (db)
        data->setF32(0, float(val) / 10.0f);
    else if (m_kind == 2)
        data->setU8(0, static_cast<uint8_t>(val));
    else
        data->setI16(0, static_cast<int16_t>(val));
    emit dataChanged(data); // the receiver owns the record
}

void WidgetSGC::setSliderValue(double val)
{
    qDebug() << "setSliderValue" << val;
    const bool db = m_spinBox->suffix() == QLatin1String("dB");
    // Truncates the spin box value back to slider steps: -12.3 dB becomes -123.
    m_slider->setValue(static_cast<int>(std::trunc(db ? val * 10.0 : val)));
}

DialogSGC::DialogSGC(QWidget* parent)
    : Dialog(parent)
{
    resize(970, 360);
    initTitleBar();
    setTitle(tr("   唱盒"));
    // Drops any entries left by an earlier dialog before this dialog's boxes are added at the end
    // of the constructor.
    g_sgcFocusRing.clear();

    const QString sectionStyle = captionStyle(QStringLiteral("DialogSGCQLabel"));
    m_echoLabel = new QLabel(tr("回声:"), this);
    m_echoLabel->setGeometry(20, 70, 180, 17);
    m_reverbLabel = new QLabel(tr("混响:"), this);
    m_reverbLabel->setGeometry(280, 70, 180, 17);
    m_directLabel = new QLabel(tr("直达声:"), this);
    m_directLabel->setGeometry(770, 70, 180, 17);
    for (QLabel* l : { m_echoLabel, m_reverbLabel, m_directLabel })
        l->setStyleSheet(sectionStyle);

    const QString rowStyle = captionStyle(QStringLiteral("WidgetSGCQLabelDirections"));
    m_versionCaption = new QLabel(tr("固件版本号:"), this);
    m_versionCaption->setGeometry(770, 200, 182, 17);
    m_versionCaption->setStyleSheet(rowStyle);
    m_versionLabel = new QLabel(g_sgcLabelText, this);
    m_versionLabel->setGeometry(770, 217, 182, 17);
    m_versionLabel->setStyleSheet(rowStyle);

    m_echoSwitch = new PushButtonSwitch(this);
    SwitchParamInfo echo;
    echo.state = g_sgcParams.echoSwitch != 0 ? 1 : 0;
    echo.id = 742;
    echo.kind = 2;
    PushButtonSwitch::init(m_echoSwitch, QString(), 80, 60, 55, 38,
        globalStyle(QStringLiteral("PushButtonSwitchSGC_on")), globalStyle(QStringLiteral("PushButtonSwitchSGC_off")),
        1, 0, echo);
    m_reverbSwitch = new PushButtonSwitch(this);
    SwitchParamInfo reverb;
    reverb.state = g_sgcParams.reverbSwitch != 0 ? 1 : 0;
    reverb.id = 746;
    reverb.kind = 2;
    PushButtonSwitch::init(m_reverbSwitch, QString(), 340, 60, 55, 38,
        globalStyle(QStringLiteral("PushButtonSwitchSGC_on")), globalStyle(QStringLiteral("PushButtonSwitchSGC_off")),
        1, 0, reverb);
    connect(m_echoSwitch, &PushButtonSwitch::evt_valueChanged, this, &DialogSGC::PushButtonSwitchEnable);
    connect(m_reverbSwitch, &PushButtonSwitch::evt_valueChanged, this, &DialogSGC::PushButtonSwitchEnable);

    auto makeRow = [this](int index, int x, int y, int id, int kind, int min, int max, int value, const QString& unit,
                       const QString& caption) {
        auto* row = new WidgetSGC(this);
        row->move(x, y);
        row->init(id, kind, min, max, value, unit, caption);
        m_rows[index] = row;
    };
    auto attach = [this](int index) {
        m_rows[index]->spinBox()->m_index = index;
        connect(m_rows[index], &WidgetSGC::dataChanged, this, &DialogSGC::dataChanged);
    };

    makeRow(0, 20, 120, 743, 3, -600, 0, dbSteps(g_sgcParams.echoVolume), QStringLiteral("dB"), tr("回声音量"));
    attach(0);
    makeRow(1, 20, 200, 744, 5, 0, 240, g_sgcParams.echoDelay, QStringLiteral("ms"), tr("回声延时"));
    attach(1);
    makeRow(2, 20, 280, 745, 2, 0, 100, g_sgcParams.repeatRatio, QStringLiteral("%"), tr("重复比率"));
    attach(2);

    const int lineX[2] = { 240, 730 };
    for (int i = 0; i < 2; ++i) {
        auto* line = new QFrame(this);
        line->setFrameShape(QFrame::VLine);
        line->setFrameShadow(QFrame::Sunken);
        line->setStyleSheet(globalStyle(QStringLiteral("QFrameLine")));
        line->setGeometry(lineX[i], 120, 1, 217);
        m_lines[i] = line;
    }

    // Row indexes do not follow build order. Rows 6..8 fill the column at x 280 and rows 3..5 the
    // column at x 510.
    makeRow(6, 280, 120, 750, 2, 0, 3, g_sgcParams.reverbTime, QString(), tr("混响时间"));
    makeRow(7, 280, 200, 751, 2, 0, 2, g_sgcParams.reverbBrightness, QString(), tr("混响明亮度"));
    makeRow(8, 280, 280, 752, 2, 0, 2, g_sgcParams.bassReverb, QString(), tr("低音混响度"));
    makeRow(3, 510, 120, 747, 3, -600, 0, dbSteps(g_sgcParams.reverbVolume), QStringLiteral("dB"), tr("混响音量"));
    makeRow(4, 510, 200, 748, 2, 0, 200, g_sgcParams.dryRatio, QStringLiteral("%"), tr("干度比例"));
    // Rows 4 and 5 are hidden, yet the loop below still gives them an index and forwards their
    // writes.
    m_rows[4]->hide();
    makeRow(5, 510, 280, 749, 5, 0, 300, g_sgcParams.wetRatio, QStringLiteral("%"), tr("湿度比例"));
    m_rows[5]->hide();
    for (int i = 3; i <= 8; ++i)
        attach(i);

    makeRow(9, 770, 120, 753, 3, -600, 0, dbSteps(g_sgcDirectVolume), QStringLiteral("dB"), tr("直达声音量"));
    attach(9);

    // Rows 0..2 follow the echo switch and rows 3..8 the reverb switch. Row 9 belongs to neither
    // group and stays enabled.
    setRowsEnabled(0, 2, m_echoSwitch->getValue() != 0);
    setRowsEnabled(3, 8, m_reverbSwitch->getValue() != 0);

    for (int index : { 0, 6, 3, 9, 1, 7, 2, 8 })
        g_sgcFocusRing.append(m_rows[index]->spinBox());
}

DialogSGC::~DialogSGC()
{
    // Runs before the child spin boxes are deleted. It clears the ring only while it still points
    // into this dialog, so a ring filled by a newer dialog is kept.
    for (WidgetSGC* row : m_rows) {
        if (row && g_sgcFocusRing.contains(row->spinBox())) {
            g_sgcFocusRing.clear();
            break;
        }
    }
}

WidgetSGC* DialogSGC::row(int index) const
{
    return index >= 0 && index < 10 ? m_rows[index] : nullptr;
}

void DialogSGC::setRowsEnabled(int first, int last, bool enabled)
{
    // Both bounds are inclusive and are not checked; callers pass 0..2 or 3..8.
    for (int i = first; i <= last; ++i)
        m_rows[i]->setEnabled(enabled);
}

void DialogSGC::PushButtonSwitchEnable()
{
    auto* button = qobject_cast<PushButtonSwitch*>(sender());
    if (!button)
        return;
    const int value = button->getValue();
    auto* data = RequestData::write(2, button->getId());
    data->setU8(0, static_cast<uint8_t>(value));
    emit dataChanged(data); // the receiver owns the record
    // Only id 742 (the echo switch) drives rows 0..2. Any other switch id, here the reverb switch,
    // drives rows 3..8, including the hidden rows 4 and 5.
    if (button->getId() == 742)
        setRowsEnabled(0, 2, value != 0);
    else
        setRowsEnabled(3, 8, value != 0);
}
