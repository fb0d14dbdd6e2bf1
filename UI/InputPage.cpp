/*
 * Shared code of the curve pages: writes built as RequestData and handed over, the signal web
 * among crossover panel, band editor and curve, conversion between band-editor items and
 * ParamsConfig_PEQBand records, and page rescaling through m_scaler. wireCurve must run before
 * relabel, addEditorBackdrop and the band helpers, because they use m_curveConfig and m_curve
 * without a null check. Band-1 selection and focus parking run on single-shot timers, so they
 * happen after the current event is done. resizeEvent rescales after every base-class resize.
 */
#include "UI/InputPage.h"

#include "CommunicationModule/RequestData.h"
#include "CommunicationModule/SystemData.h"
#include "UI/Curve/PushButtonEQ.h"
#include "UI/Curve/WidgetCurve.h"
#include "UI/Curve/WidgetCurveConfig.h"
#include "UI/Curve/WidgetCurveConfigItem.h"
#include "UI/Curve/WidgetOnPainting.h"
#include "UI/Curve/WidgetPass_2.h"
#include "UI/Kit/UserFocus.h"
#include "UI/Model/DR43EQInfo.h"
#include "UI/Model/EQScales.h"
#include "UI/Model/PEQBandRules.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/PushButtonSwitch.h"

#include <QCoreApplication>
#include <QDebug>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPointer>
#include <QTimer>

#include <algorithm>

InputPage::InputPage(QWidget* parent)
    : Page(parent)
{
}

QString InputPage::sliderStyle(const char* groove, const char* handle, int handleWidth)
{
    // The same rules are written for the Slider and the QSlider selectors, so each sheet reaches
    // both kinds of slider. The first arg fills %1 and %2 and the second fills %3, so ("g.png",
    // "h.png", 20) gives a handle of width:20px with the picture :/res/img/T450_PC/h.png.
    return QStringLiteral("Slider::groove:horizontal{border-image:url(:/res/img/T450_PC/%1);}"
                          "Slider::handle:horizontal{width:%3px;image:url(:/res/img/T450_PC/%2);}"
                          "QSlider::groove:horizontal{border-image:url(:/res/img/T450_PC/%1);}"
                          "QSlider::handle:horizontal{width:%3px;image:url(:/res/img/T450_PC/%2);}")
        .arg(QLatin1String(groove), QLatin1String(handle))
        .arg(handleWidth);
}

void InputPage::relabel(int lang, std::initializer_list<Caption> captions)
{
    relabelCaptions(lang, captions);
    // The band editor receives the language even when it is neither 0 nor 1.
    m_curveConfig->setLanguage(lang);
}

void InputPage::resizeEvent(QResizeEvent* event)
{
    Page::resizeEvent(event);
    // This runs after the base relayout, so the scaled rectangles are the last ones placed.
    applyRelayout();
}

void InputPage::sendWord(int id, int value)
{
    auto* data = RequestData::write(5, id);
    // The value is narrowed to 16 bits, so anything outside -32768..32767 wraps; 40000 is sent as
    // -25536.
    data->setI16(0, static_cast<int16_t>(value));
    handOver(data);
}

void InputPage::sendByte(int id, int value)
{
    auto* data = RequestData::write(2, id);
    // Only the low byte is kept: 256 is sent as 0, and -1 as 255.
    data->setU8(0, static_cast<uint8_t>(value));
    handOver(data);
}

void InputPage::wireCurve(WidgetPass_2* pass, WidgetCurveConfig* config, WidgetCurve* curve)
{
    m_passWidget = pass;
    m_curveConfig = config;
    m_curve = curve;
    // Pass and editor changes redraw the curve, and curve edits feed back to the editor. Each call
    // adds these connections again, so a second call doubles every signal.
    connect(pass, &WidgetPass_2::evt_drawOnPainting, curve, &WidgetCurve::on_drawOnPainting);
    // The editor's writes and system requests leave through the page's handOver. Because the page
    // is the context object, these lambdas are dropped when the page is destroyed.
    connect(config, &Widget::evt_dataChanged, this, [this](RequestData* d) { handOver(d); });
    connect(config, &WidgetCurveConfig::evt_drawOnPainting, curve, &WidgetCurve::on_drawOnPainting);
    connect(curve, &WidgetCurve::evt_CurveChanged, config, &WidgetCurveConfig::on_CurveChanged);
    connect(curve, &WidgetCurve::evt_EQButtonClick, config, &WidgetCurveConfig::on_EQButtonClick);
    connect(curve, &WidgetCurve::evt_EQButtonQ_Move, config, &WidgetCurveConfig::on_EQButtonQMove);
    connect(curve, &WidgetCurve::evt_CurvePFChanged, pass, &WidgetPass_2::on_CurvePFChanged);
    connect(config, &WidgetCurveConfig::evt_ConfigChanged, curve, &WidgetCurve::evt_ConfigChanged);
    connect(config, &WidgetCurveConfig::evt_bandsReloading, curve, &WidgetCurve::evt_bandsReloading);
    connect(config, &WidgetCurveConfig::evt_ConfigLightChanged, curve, &WidgetCurve::evt_ConfigLightChanged);
    connect(config, &WidgetCurveConfig::evt_PEQPASSChanged, curve, &WidgetCurve::evt_PEQPASSChanged);
    connect(pass, &WidgetPass_2::evt_ConfigPFChanged, curve, &WidgetCurve::evt_ConfigPFChanged);
    connect(pass, &WidgetPass_2::evt_ConfigLightChanged, curve, &WidgetCurve::evt_ConfigLightChanged);
    connect(config, &Widget::evt_systemFunc, this, [this](SystemData* d, bool e) { handOver(d, e); });
    connect(config, &WidgetCurveConfig::evt_Tips, this, &InputPage::evt_Tips);
}

void InputPage::addEditorBackdrop(const QString& picture)
{
    auto* backdrop = new Label(this);
    backdrop->setObjectName(QStringLiteral("editorBackdrop"));
    backdrop->setStyleSheet(QStringLiteral("Label{border-image:url(%1);}").arg(picture));
    // The editor's geometry is copied once, so this call belongs after the editor has been placed.
    backdrop->setGeometry(m_curveConfig->geometry());
    // Clicks pass through the backdrop, and stackUnder keeps it drawn beneath the editor.
    backdrop->setAttribute(Qt::WA_TransparentForMouseEvents);
    backdrop->stackUnder(m_curveConfig);
}

void InputPage::selectBandOneLater(const char* foundLog)
{
    // The lambda keeps foundLog only as a pointer, so the text must still be valid 30 ms later, as
    // a string literal is. With the page as context, the timer is dropped if the page dies first.
    QTimer::singleShot(30, this, [this, foundLog] {
        m_curveConfig->on_EQButtonClick(1);
        // The handle's label is matched against "1" translated in this class's context, so a
        // translated label still matches.
        const QString one = QCoreApplication::translate(metaObject()->className(), "1");
        const auto& handles = m_curve->m_painting->buttons();
        for (auto it = handles.cbegin(); it != handles.cend(); ++it) {
            // Null handles are skipped, and only the first handle labelled "1" is clicked. The
            // curve is redrawn whether or not one was found.
            if (it.value() && it.value()->text() == one) {
                if (foundLog)
                    qDebug() << foundLog;
                it.value()->emitClicked();
                break;
            }
        }
        m_curve->on_drawOnPainting();
    });
}

void InputPage::resetPassDisplay()
{
    // The signal is emitted on the editor itself, so it reaches the curve through the connection
    // made in wireCurve.
    emit m_curveConfig->evt_PEQPASSChanged(0);
    m_curveConfig->passSwitch()->setOffStyle();
}

void InputPage::collectBands(ParamsConfig_PEQBand* bands, int count) const
{
    for (int b = 1; b <= count; ++b) {
        ParamsConfig_PEQBand& out = bands[b - 1];
        // Each band is zeroed first, so a band with no editor item is returned as all zeros.
        out = ParamsConfig_PEQBand {};
        const WidgetCurveConfigItem* item = m_curveConfig->item(b);
        if (!item)
            continue;
        // Every editor value is narrowed to int16_t.
        out.nEQType = static_cast<int16_t>(item->getType());
        out.nEQFreq = static_cast<int16_t>(item->getFreqIndex());
        out.nEQGain = static_cast<int16_t>(item->getGainCode());
        out.nEQPEQ = static_cast<int16_t>(item->getPeakQIndex());
        out.nEQShelfQ = static_cast<int16_t>(item->getShelfQIndex());
    }
}

void InputPage::applyBands(const ParamsConfig_PEQBand* bands, int count, int16_t pass)
{
    DR43EQInfo info {};
    // qBound limits the copy to 0..15 bands: a count of 20 copies 15, and -3 copies none. Bands
    // not copied stay zeroed.
    std::copy(bands, bands + qBound(0, count, 15), info.bands);
    m_curveConfig->m_singPass = pass;
    // The information box goes once, to where the last band puts it.
    const InfoBoxHold hold(m_curve->m_painting);
    // Only the low byte of pass sets the flag: 0x0100 gives false and 0x0001 gives true.
    // m_singPass keeps all 16 bits.
    m_curveConfig->updateModuleInfo(&info, (pass & 0xFF) != 0);
}

void InputPage::showBandOneInfo(QWidget* focusTarget)
{
    m_curve->m_painting->on_Move_ShowInfoTips();
    // A QPointer is used because the target may be deleted within the 100 ms. In that case the
    // timer does nothing.
    const QPointer<QWidget> target(focusTarget);
    QTimer::singleShot(100, this, [target] {
        if (target)
            UserFocus::giveByProgram(target);
    });
}

void InputPage::clearAllFocus()
{
    clearGroupFocus();
}

void InputPage::clearGroupFocus()
{
    for (QWidget* edit : m_scaler.group(PageScaler::Edits))
        edit->clearFocus();
    for (QWidget* panel : m_scaler.group(PageScaler::Containers))
        if (QLatin1String(panel->metaObject()->className()) == QLatin1String("WidgetCurveConfig"))
            panel->clearFocus();
}

void InputPage::recordChildren(const PageScaler::Rules& rules)
{
    m_scaler.record(this, rules);
}

void InputPage::relayoutRatios(float* sx, float* sy) const
{
    *sx = 1.0f;
    *sy = 1.0f;
    const QRect design = m_scaler.design();
    // The ratios stay at 1 at the design geometry, and also when the design rectangle is empty,
    // which prevents a division by zero. A page 1600 wide against a design 800 wide gives sx = 2.
    if (geometry() == design || design.width() <= 0 || design.height() <= 0)
        return;
    *sx = static_cast<float>(width()) / static_cast<float>(design.width());
    *sy = static_cast<float>(height()) / static_cast<float>(design.height());
}

void InputPage::applyRelayout()
{
    m_scaler.rescale(this);
}

QByteArray InputPage::newPageRecord(int block)
{
    // A new band editor: peaks at the channel's default frequencies, 0 dB, Q index 16.
    auto bands = [](ParamsConfig_PEQBand* out, int count, int channel) {
        for (int b = 1; b <= count; ++b) {
            ParamsConfig_PEQBand& band = out[b - 1];
            band = ParamsConfig_PEQBand {};
            band.nEQFreq = static_cast<int16_t>(freqToPosition(PEQBandRules::defaultFreq(channel, b)));
            band.nEQGain = static_cast<int16_t>(gainToCode(0.0f));
            band.nEQPEQ = 16;
        }
    };
    // The record's raw memory is copied, sizeof record bytes, in the struct's own layout.
    auto bytes = [](const auto& record) { return QByteArray(reinterpret_cast<const char*>(&record), sizeof record); };
    // Block 1 gives the microphone its 15 bands on channel 2, block 3 gives echo its 3 bands on
    // channel 3, and block 4 gives reverb no bands. Any other block, 2 for example, gives an empty
    // array.
    if (block == 1) {
        ParamsConfig_Mic mic {};
        bands(mic.nMicEQ, 15, 2);
        return bytes(mic);
    }
    if (block == 3) {
        ParamsConfig_Echo echo {};
        echo.nEchoLevelPhase = 1;
        echo.nDirectLevelPhase = 1;
        echo.nEchoLPF = 361;
        bands(echo.nEchoEQ, 3, 3);
        return bytes(echo);
    }
    if (block == 4) {
        ParamsConfig_Reverb reverb {};
        reverb.nReverbLevelPhase = 1;
        reverb.nReverbDirectPhase = 1;
        reverb.nReverbHPF = 1;
        reverb.nReverbLPF = 361;
        return bytes(reverb);
    }
    return QByteArray();
}
