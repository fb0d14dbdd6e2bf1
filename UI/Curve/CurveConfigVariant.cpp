/*
 * Builds and drives the shared parts of two fixed-band PEQ panels. build makes one
 * WidgetCurveConfigItem per band and registers each as an EQ point of the channel's CurveData,
 * creating that curve if the manager has none. It also adds each band to the focus group, then
 * places the pass switch, reset button and captions. The loaders decode packed band records and
 * convert their gain and Q codes. loadBand pushes each band into CurveDataManager and lets its
 * item redraw. askReset runs a modal question, and passWrite builds the one-byte pass request.
 */
#include "UI/Curve/CurveConfigVariant.h"

#include "CommunicationModule/RequestData.h"
#include "UI/Curve/CurveData.h"
#include "UI/Curve/CurveDataManager.h"
#include "UI/Curve/WidgetCurveConfigItem.h"
#include "UI/Kit/Dialog.h"
#include "UI/Kit/GlobalStyle.h"
#include "UI/Kit/UIFocusGroups.h"
#include "UI/Kit/Widget.h"
#include "UI/Model/EQBandRecords.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/PushButton.h"
#include "UI/Widgets/PushButtonSwitch.h"
#include "VirtualDeviceModule/ModeFile.h"
#include "config/GlobalXMLConfiguration.h"

#include <QCoreApplication>
#include <QDebug>

namespace CurveConfigVariant {

namespace {

// Translates under the owner's runtime class name, so the text resolves in the translation context
// of whichever panel class the owner is.
QString tr(const QObject* owner, const char* text)
{
    return QCoreApplication::translate(owner->metaObject()->className(), text);
}

// Writes the band as filter type 0 with gain in dB and plain Q. The pass flag keeps what the
// band's item currently shows, or 0 when the band has no item; the redraw runs only when the item
// exists.
void loadBand(int channel, const Controls& controls, int band, float hz, float gain, float q)
{
    WidgetCurveConfigItem* item = controls.items.value(band, nullptr);
    EQPointParam p;
    p.filterType = 0;
    p.Q = q;
    p.gain = gain;
    p.freq = hz;
    p.pass = item && item->getPassValue() != 0 ? 1 : 0;
    CurveDataManager::getInstance()->setEQParam(channel, band, p);
    if (item)
        item->on_CurveChanged(false);
}

} // namespace

Controls build(Widget* owner, int firstIndex, int channel, const Layout& layout)
{
    Controls c;
    // The panel has a fixed size; the band slider height of 168 passed below matches it.
    owner->resize(998, 168);
    CurveDataManager* manager = CurveDataManager::getInstance();
    CurveData* curve = manager->getCurveData(channel);
    // Creating the curve on demand guarantees a model for the band points added below.
    if (!curve)
        curve = manager->addCurveData(channel);
    UIFocusGroups* ui = UIFocusGroups::getInstance();
    const QString slider = globalStyle(QStringLiteral("Slider_vertical"));
    const QString edit = globalStyle(QStringLiteral("LineEditSystemPass"));
    const QString sliderOn = globalStyle(QStringLiteral("Slider_vertical_on"));
    // Bands are numbered from 1, so band b gets item index firstIndex + b - 1 and reads entry b -
    // 1 of freqs and xs. Both arrays must hold at least layout.bands entries.
    for (int b = 1; b <= layout.bands; ++b) {
        auto* item = new WidgetCurveConfigItem(firstIndex + b - 1, channel, owner);
        c.items.insert(b, item);
        // addEQPoint returns the existing point for a repeated id, so rebuilding a panel reuses
        // the channel's points.
        curve->addEQPoint(b, EQ_KIND_BAND);
        WidgetCurveConfigItem::initItem(
            item, b, layout.freqs[b - 1], 2.3f, layout.xs[b - 1], 0, 30, 168, slider, edit, sliderOn);
        ui->addFocusItem(*item->getFocusEdits(), b == layout.bands);
    }
    // Only the last band closes the focus group, which is then saved under the channel id.
    ui->saveFocusGroup(channel);
    qDebug() << "界面ID " << channel;

    c.passSwitch = new PushButtonSwitch(owner);
    // The switch's parameter info names id firstIndex + 2, the same id passWrite writes.
    PushButtonSwitch::init(c.passSwitch, tr(owner, "直通"), 1, 69, 37, 25,
        globalStyle(QStringLiteral("PushButtonCurve_on")), globalStyle(QStringLiteral("PushButtonCurve_off")), 1, 0,
        SwitchParamInfo { 0, uint16_t(firstIndex + 2), 2 });
    c.resetButton = new PushButtonSystem(owner);
    PushButtonSystem::init(
        c.resetButton, tr(owner, "重置"), 1, 101, 37, 25, globalStyle(QStringLiteral("PushButtonChannelReset")));
    // The captions sit at x 6 in one column, at the rows of the band controls: number, Q, gain,
    // frequency.
    static const char* const texts[4] = { "标号", "Q值", "增益", "频率" };
    static const int ys[4] = { 0, 19, 43, 148 };
    static const int ws[4] = { 26, 26, 24, 24 };
    for (int i = 0; i < 4; ++i) {
        c.captions[i] = new Label(owner);
        Label::init(c.captions[i], tr(owner, texts[i]), 6, ys[i], ws[i], 14, layout.captionStyle);
    }
    return c;
}

QString xmlCaptionStyle()
{
    const UIWidgetAttributes a
        = GlobalXMLConfiguration::GetUIWidgetAttributes(QStringLiteral("WidgetCurveConfig2LabelNQGF"));
    const QString sheet = globalStyle(QStringLiteral("Label"));
    // A template without a %3 placeholder is returned unfilled. Otherwise %1, %2 and %3 take the
    // XML font size, colour and weight.
    if (!sheet.contains(QLatin1String("%3")))
        return sheet;
    return sheet.arg(a.qss.value(QStringLiteral("fontSize")), a.qss.value(QStringLiteral("color")),
        a.qss.value(QStringLiteral("fontWeight")));
}

bool askReset(QWidget* owner, const QString& labelStyleName)
{
    qDebug() << "重置";
    auto* dialog = new DialogReset(owner);
    DialogReset::init(dialog, QStringLiteral("  提示"), 0, 0, 315, 194);
    auto* label = new Label(dialog);
    // The question is centred across the whole 315-pixel dialog width.
    Label::init(label, tr(owner, "重置所有或当前均衡"), 0, 90, dialog->width(), 15, globalStyle(labelStyleName));
    label->setAlignment(Qt::AlignCenter);
    const QString style = globalStyle(QStringLiteral("PushButtonDialog"));
    auto* all = new PushButtonSystem(dialog);
    auto* current = new PushButtonSystem(dialog);
    auto* cancel = new PushButtonSystem(dialog);
    PushButtonSystem::init(all, tr(owner, "所有"), 28, 130, 84, 26, style);
    PushButtonSystem::init(current, tr(owner, "当前"), 115, 130, 84, 26, style);
    PushButtonSystem::init(cancel, tr(owner, "取消"), 202, 130, 84, 26, style);
    // The older panels name slots (on_resetAll, on_resetCurrent) that they do not have:
    // both buttons only accept.
    QObject::connect(all, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(current, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    // exec blocks until a button or close ends the dialog; the caller learns only accept or
    // reject, not which scope was picked.
    const bool accepted = dialog->exec() == QDialog::Accepted;
    qDebug() << (accepted ? "确定" : "取消");
    // deleteLater frees the dialog and its child buttons once control is back in the event loop.
    dialog->deleteLater();
    return accepted;
}

void loadRecords14(int channel, const Controls& controls, const unsigned char* records, int count)
{
    // A null records pointer loads nothing. Record n starts at FloatBandRecord::Size * (n - 1),
    // and its band number n must match a built band.
    for (int n = 1; records && n <= count; ++n) {
        const FloatBandRecord r = FloatBandRecord::decode(records + FloatBandRecord::Size * (n - 1));
        // Example: gain code 150 becomes (150 - 120) / 10 = 3 dB, and Q code 7 becomes 0.7.
        loadBand(channel, controls, n, r.frequency, (r.gain - 120.0f) / 10.0f, r.q / 10.0f);
    }
}

void loadRecords6(int channel, const Controls& controls, const unsigned char* records, int count)
{
    // Record n is decoded at offset ModeFile::Band::Size * (n - 1); a null pointer loads nothing.
    for (int n = 1; records && n <= count; ++n) {
        const ModeFile::Band r
            = ModeFile::Band::decode(RecordView(records, ModeFile::Band::Size * n), ModeFile::Band::Size * (n - 1));
        // Example: byte gain 100 becomes (100 - 120) / 10 = -2 dB, and byte Q 14 becomes 1.4.
        loadBand(channel, controls, n, r.frequency, (float(r.gain) - 120.0f) / 10.0f, float(r.q) / 10.0f);
    }
}

RequestData* passWrite(int firstIndex, int value)
{
    // Targets id firstIndex + 2, the id the pass switch built in build carries.
    auto* data = RequestData::write(2, firstIndex + 2);
    // Only the low 8 bits of value are sent.
    data->setU8(0, uint8_t(value));
    return data;
}

} // namespace CurveConfigVariant
