/*
 * Microphone input page: decoration, a scrollable band equaliser with its curve, and a right-hand
 * column of high-pass, limiter and feedback controls. Each user change is sent as one word through
 * sendWord under an InputRules id. set_Mic_Data decodes a record and shows it. It disconnects the
 * feedback combo and the three list sliders while their values are set, then applies the 15 bands.
 * get_Mic_Data reads the same controls back. resizeEvent rescales the scroll area, its content and
 * the combo from the design geometry saved in the constructor. readRecord and applyRecord serve
 * block transfer under MicBlock.
 */
#include "UI/WidgetMic.h"

#include "UI/Curve/WidgetCurve.h"
#include "UI/Curve/WidgetCurveConfig.h"
#include "UI/Curve/WidgetOnPainting.h"
#include "UI/Curve/WidgetPass_2.h"
#include "UI/Kit/GlobalStyle.h"
#include "UI/Model/InputPageRules.h"
#include "UI/Model/LimiterTexts.h"
#include "UI/Model/PageRecords.h"
#include "UI/Model/RecordClamp.h"
#include "UI/RecordShow.h"
#include "UI/Widgets/Combobox.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/LineEditHlFreq.h"
#include "UI/Widgets/LineEditNum.h"
#include "UI/Widgets/ScrollArea.h"
#include "UI/Widgets/Slider.h"
#include "UI/Widgets/mSlider.h"

#include <QDebug>
#include <QPalette>
#include <QResizeEvent>
#include <QScrollBar>


namespace {

const char kNumStyle[] = "LineEditNum{color:#FFFFFF;background-color:transparent;border:none;}";
const char kHlStyle[] = "LineEditHLFreq{color:#FFFFFF;background-color:transparent;border:none;}";
// Every slider in the right column starts at x 840, and every read-out at x 970.
constexpr int kSliderX = 840;
constexpr int kReadoutX = 970;

// A read-out only shows: no typing, no focus, no clicks.
void makeReadout(QLineEdit* edit)
{
    // Read-only, no focus and transparent to the mouse, so the read-out can change only through
    // code.
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    edit->setAttribute(Qt::WA_TransparentForMouseEvents);
}

} // namespace

WidgetMic::WidgetMic(QWidget* parent)
    : InputPage(parent)
{
    resize(1190, 680);
    move(140, 42);
    buildDecoration();
    buildEqualiser();
    buildControls();

    // The scroll area's geometry and the content size are saved once everything is built;
    // resizeEvent scales from these design values.
    m_scrollArea->move(18, 0);
    m_scrollArea->recordGeometry();
    m_curveConfig->move(0, 0);
    m_scrollDesign = m_scrollArea->geometry();
    m_contentDesign = m_content->size();

    PageScaler::Rules rules;
    // Combos are left out of the scaler's rules, and resizeEvent sizes and styles m_fbeCombo
    // itself.
    rules.styleCombos = rules.restyleCombos = rules.scaleCombos = false;
    recordChildren(rules);
    // The editor's own picture (Mic_tran.png) would last only until the first rescaling,
    // which the page's first show brings: it is never seen and not set.

    m_curveConfig->m_ready = false;
    m_curveConfig->setGeometry(m_content->rect());
    m_curveConfig->initItems(2);
    m_curveConfig->m_referenceRect = m_curveConfig->geometry();
    m_curveConfig->m_ready = true;
}

void WidgetMic::buildDecoration()
{
    auto* back = new Label(this);
    Label::init(back, QString(), 798, 0, 268, 325,
        QStringLiteral("Label{background:transparent;border-image:url(:/res/img/T450_PC/Mic_back_img4.png);}"));
    // Ten stripes alternate between two images, chosen by whether the index is even or odd.
    const int stripeY[10] = { 55, 81, 109, 133, 159, 185, 211, 237, 263, 289 };
    for (int i = 0; i < 10; ++i) {
        auto* stripe = new Label(this);
        Label::init(stripe, QString(), 814, stripeY[i], 234, 26,
            QStringLiteral("Label{background:transparent;border-image:url(:/res/img/T450_PC/labelbg%1.png);}")
                .arg(i % 2 == 0 ? 1 : 2));
    }
    auto* frame = new Label(this);
    Label::init(frame, QString(), 814, 14, 234, 301,
        QStringLiteral("Label{background:transparent;border: 1px solid #777B7B;}"));
}

void WidgetMic::buildEqualiser()
{
    // The pass widget stays hidden, yet the page still feeds it frequencies and takes its
    // high/low-pass data.
    auto* pass = new WidgetPass_2(2, 2, this);
    pass->move(1025, 0);
    pass->hide();
    auto* curve = new WidgetCurve(2, this);
    curve->move(43, 340);

    m_scrollArea = new ScrollArea(this);
    m_scrollArea->setWidgetResizable(false);
    // The 780-pixel view shows part of the 1550-pixel content. The scrollbars are off, and the
    // page's own slider and buttons scroll it.
    m_scrollArea->setGeometry(18, 0, 780, 325);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // The content joins the scroller while it is empty: a subtree moved under a styled
    // parent is restyled whole, an empty one costs nothing.
    m_content = new QWidget();
    // Flat colours of the content and of the band editor (and what is inside them), set
    // before any child exists.
    m_content->setStyleSheet(QStringLiteral("QWidget{background-color:#444545;}"
                                            "WidgetCurveConfig, WidgetCurveConfig QWidget{background-color:#404140;}"));
    m_scrollArea->setWidget(m_content);
    // A fixed size keeps the content from following the view while setWidgetResizable is false;
    // resizeEvent changes this fixed size.
    m_content->setGeometry(0, 0, 1550, 325);
    m_content->setFixedSize(1550, 325);
    auto* contentBack = new Label(m_content);
    Label::init(contentBack, QString(), 0, 0, 1550, 325,
        QStringLiteral("Label{border-image:url(:/res/img/T450_PC/mic_tran.png);}"));
    auto* config = new WidgetCurveConfig(1, 2, 31, m_content);
    config->move(0, 0);
    config->m_ready = false;
    config->setGeometry(0, 0, 1550, 325);
    config->background()->setGeometry(0, 0, 1550, 325);

    m_scrollArea->setSlider(100, 310, 400, 11,
        QStringLiteral("QSlider::groove:horizontal{border-image:url(:/res/img/T450_PC/Music_HPF_slider2.png);}"
                       "QSlider::handle:horizontal{width:145px;border-image:url(:/res/img/T450_PC/mic_slider_bg.png);}"));
    m_scrollArea->setLeftButton(86, 310, 9, 11, globalStyle(QStringLiteral("WidgetTopButtonQL")));
    m_scrollArea->setRightButton(507, 310, 9, 11, globalStyle(QStringLiteral("WidgetTopButtonQR")));
    m_scrollArea->setStyleSheet(QStringLiteral(
        "ScrollArea{background:transparent;border-image:url(:/res/img/T450_PC/mic_tran1.png);}"));

    wireCurve(pass, config, curve);
    connect(m_passWidget, &WidgetPass_2::evt_H_L_PF_Data, this, &WidgetMic::on_H_L_PF_Data);
}

// The range runs from 0 to maximum with unit steps, so each position is an index into a text list;
// the slider starts at 0.
mSlider* WidgetMic::makeListSlider(int y, int maximum)
{
    auto* slider = new mSlider(this);
    slider->setGeometry(kSliderX, y, 186, 22);
    const QString style = sliderStyle("Music_HPF_slider1.png", "261.png", 16);
    slider->setStyleSheet(style);
    slider->setScaledStyleSheet(style);
    slider->setOrientation(Qt::Horizontal);
    slider->setRange(0, maximum);
    slider->setSingleStep(1);
    slider->setPageStep(1);
    slider->setValue(0);
    return slider;
}

// Only geometry is set, with no value attributes; the text is written directly and input handling
// is off.
LineEditNum* WidgetMic::makeListReadout(int y, const QString& text)
{
    auto* edit = new LineEditNum(this);
    LineEditNum::initGeometry(edit, kReadoutX, y, 56, 22, QLatin1String(kNumStyle));
    edit->setText(text);
    makeReadout(edit);
    edit->m_handleInput = false;
    return edit;
}

void WidgetMic::buildControls()
{
    // The high-pass attributes set no minimum; minText shows that end as "OFF". The level runs
    // from -34 to 0 dBu and starts at -34.
    ValueAttributes hpf;
    hpf.unit = QStringLiteral("Hz");
    hpf.maximum = InputRules::MusicHpfMax;
    hpf.step = 1;
    hpf.decimals = 1;
    hpf.factor = 1;
    hpf.spareFlag = 1;
    hpf.minText = QStringLiteral("OFF");
    ValueAttributes level;
    level.unit = QStringLiteral("dBu");
    level.maximum = 0;
    level.minimum = -34;
    level.defaultValue = -34;
    level.step = 1;
    level.factor = 1;
    level.spareFlag = 1;

    const QString sheet = sliderStyle("Music_HPF_slider1.png", "261.png", 16);
    m_hpfSlider = new Slider(this);
    Slider::init(m_hpfSlider, kSliderX, 85, 186, 22, sheet, hpf, QStringLiteral(" "));
    m_hpfReadout = new LineEditHLFreq(this);
    LineEditHLFreq::init(m_hpfReadout, kReadoutX, 58, 56, 22, QLatin1String(kHlStyle), hpf);
    makeReadout(m_hpfReadout);
    m_hpfReadout->m_handleInput = false;
    connect(m_hpfSlider, &Slider::evt_valueChanged, this, &WidgetMic::on_Mic_HPF);

    m_levelSlider = new Slider(this);
    Slider::init(m_levelSlider, kSliderX, 136, 186, 22, sheet, level, QStringLiteral(" "));
    m_levelReadout = new LineEditNum(this);
    LineEditNum::init(m_levelReadout, kReadoutX, 110, 56, 22, QLatin1String(kNumStyle), level);
    makeReadout(m_levelReadout);
    m_levelReadout->m_handleInput = false;
    connect(m_levelSlider, &Slider::evt_valueChanged, this, &WidgetMic::on_Limit_Level_Changed);

    // The maximum is the list size minus one, so every position has a text. Each read-out starts
    // at the first text, matching the slider's 0.
    m_attackSlider = makeListSlider(187, LimiterTexts::attack().size() - 1);
    m_attackReadout = makeListReadout(161, LimiterTexts::attack().first());
    m_releaseSlider = makeListSlider(240, LimiterTexts::release().size() - 1);
    m_releaseReadout = makeListReadout(212, LimiterTexts::release().first());
    m_ratioSlider = makeListSlider(291, LimiterTexts::ratio().size() - 1);
    m_ratioReadout = makeListReadout(265, LimiterTexts::ratio().first());
    // The list sliders are connected only after setValue(0), so building the page sends nothing
    // through them.
    setListSlidersConnected(true);

    // All five sliders are set horizontal, including the two made by Slider::init.
    for (QSlider* s : { static_cast<QSlider*>(m_hpfSlider), static_cast<QSlider*>(m_levelSlider),
             static_cast<QSlider*>(m_attackSlider), static_cast<QSlider*>(m_releaseSlider),
             static_cast<QSlider*>(m_ratioSlider) })
        s->setOrientation(Qt::Horizontal);
    // A page step of 0 makes page steps on these two sliders move nothing.
    m_hpfSlider->setPageStep(0);
    m_levelSlider->setPageStep(0);

    const QString captionStyle = globalStyle(QStringLiteral("WidgetNQGFLabel"));
    const char* const texts[6] = { "Mic FBE模式 :", "麦克风高通 :", "压限启动电平 :", "压限启动时间 :", "压限释放时间 :",
        "压缩比例 :" };
    const int ys[6] = { 20, 55, 108, 159, 211, 263 };
    for (int i = 0; i < 6; ++i) {
        auto* label = new Label(this);
        // The first caption is 90×30 and the others 95×26. From the third caption on, labels let
        // mouse events pass through.
        Label::init(label, tr(texts[i]), kSliderX, ys[i], i == 0 ? 90 : 95, i == 0 ? 30 : 26, captionStyle);
        if (i >= 2)
            label->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_captions[static_cast<size_t>(i)] = label;
    }

    // Indices 0 to 3 are what on_FBE_Changed sends; the spaces only pad the shown text.
    m_fbeItems = QStringList { "    OFF", "     1", "     2", "     3" };
    m_fbeCombo = new Combobox(this);
    Combobox::init(m_fbeCombo, QString(), 950, 22, 70, 25, QString(), m_fbeItems);
    // This string-based connect is undone and redone in the same form by set_Mic_Data.
    connect(m_fbeCombo, SIGNAL(evt_indexChanged(int)), this, SLOT(on_FBE_Changed(int)));
    m_fbeCombo->setDesignStyle(globalStyle(QStringLiteral("QComboBoxUniversal3")));
}

void WidgetMic::setListSlidersConnected(bool connected)
{
    if (connected) {
        connect(m_attackSlider, &QSlider::valueChanged, this, &WidgetMic::on_Attack_Time_Changed);
        connect(m_releaseSlider, &QSlider::valueChanged, this, &WidgetMic::on_Release_Time_Changed);
        connect(m_ratioSlider, &QSlider::valueChanged, this, &WidgetMic::on_Ratio_Changed);
    } else {
        disconnect(m_attackSlider, &QSlider::valueChanged, this, &WidgetMic::on_Attack_Time_Changed);
        disconnect(m_releaseSlider, &QSlider::valueChanged, this, &WidgetMic::on_Release_Time_Changed);
        disconnect(m_ratioSlider, &QSlider::valueChanged, this, &WidgetMic::on_Ratio_Changed);
    }
}

void WidgetMic::on_FBE_Changed(int num)
{
    sendWord(InputRules::Id::MicFeedback, num);
}

void WidgetMic::on_Attack_Time_Changed(int value)
{
    m_attackReadout->setText(LimiterTexts::at(LimiterTexts::attack(), value));
    sendWord(InputRules::Id::MicAttack, value);
}

void WidgetMic::on_Release_Time_Changed(int value)
{
    m_releaseReadout->setText(LimiterTexts::at(LimiterTexts::release(), value));
    sendWord(InputRules::Id::MicRelease, value);
}

void WidgetMic::on_Ratio_Changed(int value)
{
    m_ratioReadout->setText(LimiterTexts::at(LimiterTexts::ratio(), value));
    sendWord(InputRules::Id::MicRatio, value);
}

void WidgetMic::on_Limit_Level_Changed(float value)
{
    // The readout shows code − 34, and the record stores the code itself. For example, code 20
    // shows -14 dBu.
    const int code = InputRules::micLevelCode(value);
    m_levelReadout->on_updateUi(static_cast<float>(code - 34));
    sendWord(InputRules::Id::MicLimitLevel, code);
}

void WidgetMic::on_Mic_HPF(float value)
{
    // The slider value becomes a position and the read-out takes it. The slider is then set from
    // the read-out's value so the two agree, and that value is sent and passed to the curve as a
    // crossover frequency.
    const int p = InputRules::sliderPosition(value);
    m_hpfReadout->on_updateUi(static_cast<float>(p));
    m_hpfSlider->on_updateUi(m_hpfReadout->getValue());
    sendWord(InputRules::Id::MicHighPass, InputRules::sentPosition(m_hpfReadout->getValue()));
    m_passWidget->on_HzChanged_1(InputRules::crossoverHz(m_hpfReadout->getFreq()));
}

void WidgetMic::on_H_L_PF_Data(bool fals, float value)
{
    // Only a true flag is handled. The frequency is turned into a slider position and goes through
    // the same path as a slider move.
    if (!fals)
        return;
    on_Mic_HPF(static_cast<float>(InputRules::hzToPosition(value)));
}

void WidgetMic::set_Mic_Data(const void* record)
{
    if (!record)
        return;
    // The decode reads ParamsConfig_Mic::Size bytes from the pointer, so the caller must supply
    // that many.
    const ParamsConfig_Mic r = ParamsConfig_Mic::decode(RecordView(record, ParamsConfig_Mic::Size));
    RecordClamp clamp("microphone record");

    disconnect(m_fbeCombo, SIGNAL(evt_indexChanged(int)), this, SLOT(on_FBE_Changed(int)));
    setListSlidersConnected(false);
    resetPassDisplay();
    // The feedback index is clamped to the combo's item count.
    m_fbeCombo->updateCurrentIndex(clamp.index("feedback", r.nMicFBE, m_fbeCombo->count()));
    const float hpf = RecordShow::inSliderRange(clamp, "high-pass", m_hpfSlider, float(r.nMicHPF));
    m_hpfSlider->on_updateUi(hpf);
    m_hpfReadout->on_updateUi(hpf);
    m_passWidget->on_HzChanged_1(m_hpfReadout->getFreq());
    // The stored level is 34 above the slider value. For example, 20 shows as -14, the inverse of
    // on_Limit_Level_Changed.
    const float level = RecordShow::inSliderRange(clamp, "limit level", m_levelSlider, float(r.nMicLimitLevel - 34));
    m_levelSlider->on_updateUi(level);
    m_levelReadout->on_updateUi(level);
    RecordShow::showListIndex(clamp, "attack", m_attackSlider, m_attackReadout, LimiterTexts::attack(), r.nMicAttack);
    RecordShow::showListIndex(
        clamp, "release", m_releaseSlider, m_releaseReadout, LimiterTexts::release(), r.nMicRelease);
    RecordShow::showListIndex(clamp, "ratio", m_ratioSlider, m_ratioReadout, LimiterTexts::ratio(), r.nMicRatio);
    connect(m_fbeCombo, SIGNAL(evt_indexChanged(int)), this, SLOT(on_FBE_Changed(int)));
    setListSlidersConnected(true);

    // The bands are applied after every handler is reconnected.
    applyBands(r.nMicEQ, 15, r.nMicPEQPass);
    selectBandOneLater("Mic find num is one Button---------------");
}

ParamsConfig_Mic WidgetMic::get_Mic_Data() const
{
    // The record is zero-initialised, so any field not set below stays 0.
    ParamsConfig_Mic r {};
    r.nMicFBE = static_cast<int16_t>(m_fbeCombo->getCurrentIndex());
    // Adding 34 turns the shown dBu back into the stored code. For example, -14 gives 20.
    r.nMicLimitLevel = static_cast<int16_t>(static_cast<int>(m_levelReadout->getValue()) + 34);
    r.nMicAttack = static_cast<int16_t>(m_attackSlider->value());
    r.nMicRelease = static_cast<int16_t>(m_releaseSlider->value());
    r.nMicRatio = static_cast<int16_t>(m_ratioSlider->value());
    r.nMicPEQPass = static_cast<int16_t>(m_curveConfig->getSingEQPass());
    // 0.3 is added before truncating, so a value just under a whole number rounds up. For example,
    // 79.8 gives 80, while 79.6 gives 79.
    r.nMicHPF = static_cast<int16_t>(static_cast<int>(m_hpfReadout->getValue() + 0.3f));
    collectBands(r.nMicEQ, 15);
    return r;
}

void WidgetMic::setLanguage(int lang)
{
    relabel(lang,
        { { m_captions[0], QT_TR_NOOP("MIC FBE模式 :"), QT_TR_NOOP("MIC FBE :") },
            { m_captions[1], QT_TR_NOOP("麦克风高通 :"), QT_TR_NOOP("MIC HPF :") },
            { m_captions[2], QT_TR_NOOP("压限启动电平 :"), QT_TR_NOOP("Limit Level :") },
            { m_captions[3], QT_TR_NOOP("压限启动时间 :"), QT_TR_NOOP("Attack Time :") },
            { m_captions[4], QT_TR_NOOP("压限释放时间 :"), QT_TR_NOOP("Release Time :") },
            { m_captions[5], QT_TR_NOOP("压限比例 :"), QT_TR_NOOP("Limit Ratio :") } });
}

void WidgetMic::refreshPEQView()
{
    showBandOneInfo(m_captions[5]);
}

void WidgetMic::resizeEvent(QResizeEvent* event)
{
    Widget::resizeEvent(event);
    // Every resize resets the horizontal scroll to the start.
    m_scrollArea->horizontalScrollBar()->setValue(0);
    m_scrollArea->update();
    // Geometry is scaled only once relayoutReady allows. For example, fx 1.5 moves the scroll
    // area's x from 18 to 27 and widens it from 780 to 1170. The font size never falls below 1.
    if (relayoutReady()) {
        float fx = 1.0f;
        float fy = 1.0f;
        relayoutRatios(&fx, &fy);
        const QRect& s = m_scrollDesign;
        m_scrollArea->setGeometry(static_cast<int>(s.x() * fx), static_cast<int>(s.y() * fy),
            static_cast<int>(s.width() * fx), static_cast<int>(s.height() * fy));
        m_content->setFixedSize(static_cast<int>(m_contentDesign.width() * fx),
            static_cast<int>(m_contentDesign.height() * fy));
        QFont font(QStringLiteral("Arial"));
        font.setPointSize(qMax(1, static_cast<int>(10 * fx)));
        m_fbeCombo->resize(static_cast<int>(70 * fx), static_cast<int>(25 * fy));
        m_fbeCombo->move(static_cast<int>(950 * fx), static_cast<int>(22 * fy));
        m_fbeCombo->setFont(font);
        QPalette palette = m_fbeCombo->palette();
        // The combo's text is kept white in every palette group.
        palette.setBrush(QPalette::All, QPalette::Text, QBrush(Qt::white));
        m_fbeCombo->setPalette(palette);
        applyRelayout();
        m_curve->m_painting->updateCoordinate();
    }
    // The band editor fills the content on every resize, whether or not the relayout ran.
    m_curveConfig->setGeometry(m_content->rect());
}

bool WidgetMic::readRecord(int block, uint8_t* record, int size)
{
    // A wrong block fails; size checking and copying are left to copyRecord.
    if (block != PageRecordTransfer::MicBlock)
        return false;
    return copyRecord(get_Mic_Data(), record, size);
}

bool WidgetMic::applyRecord(int block, const uint8_t* record, int length)
{
    if (block != PageRecordTransfer::MicBlock)
        return false;
    // A record shorter than MicSize is accepted for the block but not shown.
    if (length < PageRecords::MicSize)
        return true;
    // Shown for the call when another page is on show.
    if (isHidden()) {
        // The page is shown only for the call and hidden again, so its visibility ends as it was.
        show();
        set_Mic_Data(record);
        hide();
    } else {
        set_Mic_Data(record);
    }
    return true;
}
