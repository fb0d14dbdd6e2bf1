/*
 * Builds and runs the band panel of one channel. The constructor adds each band's point to the
 * curve model, builds editors only for the bands shown at start and queues a PendingBand for the
 * rest. It then adds the pass, reset and caption widgets, registers the built editors' focus edits
 * and records the layout for scaling. A waiting band's editor is built on first request through
 * item, which replays what reached it meanwhile. Resizes rescale the recorded layout and apply the
 * background picture once, and a 100 ms timer turns a flagged curve move into one change on the
 * current editor.
 */
#include "UI/Curve/WidgetCurveConfig.h"

#include "CommunicationModule/RequestData.h"
#include "CommunicationModule/SystemData.h"
#include "UI/Curve/CurveData.h"
#include "UI/Curve/CurveDataManager.h"
#include "UI/Curve/WidgetCurveConfigItem.h"
#include "UI/Kit/GlobalStyle.h"
#include "UI/Kit/SharedSheet.h"
#include "UI/Kit/UIFocusGroups.h"
#include "UI/Model/PEQBandRules.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/PushButton.h"
#include "UI/Widgets/PushButtonSwitch.h"
#include "VirtualDeviceModule/DeviceFlags.h"
#include "config/GlobalXMLConfiguration.h"

#include <QDebug>
#include <QPalette>
#include <QResizeEvent>
#include <QTimer>

#include <cmath>

namespace {

const char kBandEditStyle[] = "LineEditNum{ color:#FFFFFF;border:none;background:transparent;"
                              "background-color:#000000;border-radius:5px ;\r\nborder: 1px solid #626160;}";
const char kColumnEditStyle[] = "LineEditNum{ color:#FFFFFF;border:none;background:transparent;"
                                "background-color:#000000;color:rgba(255,255,255,1);border-radius:5px ;\r\n"
                                "border: 1px solid #626160;}";
const char kCaptionStyle[] = "Label{background:transparent;color:rgba(255,255,255,1);}";
constexpr int kBandX = 38;
constexpr int kBandPitch = 101;

// Channel 2's sheet here is replaced in the constructor whenever it has bands; channels outside 1
// to 7 get an empty sheet.
QString backgroundStyle(int channel)
{
    switch (channel) {
    case 1:
        return QStringLiteral(
            "Label{border-background:transparent;border-image:url(:/res/img/T450_PC/Music_tran.png);}");
    case 2:
        return QStringLiteral("Label{background:transparent;border-image:url(:/res/img/T450_PC/mic_tran.png);}");
    case 3:
    case 5:
    case 6:
    case 7:
        return QStringLiteral("Label{background:transparent;border-image:url(:/res/img/T450_PC/Echo_tran.png);}");
    case 4:
        return QStringLiteral("Label{background:transparent;border-image:url(:/res/img/T450_PC/Main_tran.png);}");
    default:
        return QString();
    }
}

// Size a channel page's panel takes once its bands are set up; empty: it keeps its size.
QSize pageSize(int channel)
{
    switch (channel) {
    case 1:
        return QSize(747, 325);
    case 3:
    case 5:
    case 6:
    case 7:
        return QSize(347, 325);
    case 4:
        return QSize(547, 325);
    default:
        return QSize();
    }
}

} // namespace

float WidgetCurveConfig::defaultBandQ()
{
    // A zero or negative configured value falls back as well.
    const float q = GlobalXMLConfiguration::GetUIConfigureAttributes(QStringLiteral("450")).Q31;
    // Without a configuration the bands take the configured default of 1.0.
    return q > 0.0f ? q : 1.0f;
}

WidgetCurveConfig::WidgetCurveConfig(
    int firstIndex, int channel, int bandCount, QWidget* parent, Bands bands, const QString& sheet)
    : Widget(parent)
{
    resize(1006, 300);
    m_channel = channel;
    m_firstIndex = firstIndex;
    m_bandCount = bandCount;
    m_bandEditStyle = QString::fromUtf8(kBandEditStyle);
    m_sliderStyle = globalStyle(QStringLiteral("WidgetNQGFSlider"));
    m_sliderActiveStyle = globalStyle(QStringLiteral("WidgetNQGFSlider_ON"));
    // The panel's own sheet (none in the skin) comes before its children, so that setting
    // it never restyles them. The band editors' many equal controls take their sheets
    // from it: each parsed once. The microphone's editors have a sheet of their own,
    // which keeps theirs apart.
    const QString own = sheet.isEmpty() ? globalStyle(QStringLiteral("WidgetCurveConfig")) : sheet;
    // Channels 1 to 7, except 2, share their sheet through SharedSheet; channel 2 and any other
    // channel set the sheet on the panel directly.
    if (m_channel >= 1 && m_channel <= 7 && m_channel != 2)
        SharedSheet::hold(this, own, WidgetCurveConfigItem::sheets(m_sliderStyle, m_bandEditStyle));
    else
        setStyleSheet(own);

    m_background = new Label(this);
    m_backgroundStyle = backgroundStyle(channel);

    // Started before the bands, so an editor built late is armed by the time measured from here
    // (see buildPendingBand).
    m_sinceBuilt.start();
    m_bandQ = defaultBandQ();
    // With Bands::Shown, bands up to the channel's visible count are built now and the rest wait;
    // with any other value every band waits.
    for (int b = 1; b <= m_bandCount; ++b)
        buildBand(b, bands == Bands::Shown && b <= PEQBandRules::visibleBands(m_channel));
    if (m_bandCount > 0) {
        // The background lies over the whole panel, one pixel taller; the microphone's is
        // wider than its panel. Its picture is applied at the first layout (see resizeEvent).
        if (m_channel == 2) {
            m_backgroundStyle = QStringLiteral(
                "Label{background:transparent;border-image:url(:/res/img/T450_PC/Mic_tran_new55.png);}");
            m_background->setGeometry(0, 0, 1550, 326);
        } else {
            m_background->setGeometry(0, 0, width(), height() + 1);
        }
        m_backgroundPending = true;
        m_background->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    m_passSwitch = new PushButtonSwitch(this);
    PushButtonSwitch::init(m_passSwitch, tr("直通"), 1, 83, 37, 25, globalStyle(QStringLiteral("WidgetNQGFPass_ON")),
        globalStyle(QStringLiteral("WidgetNQGFPass_OFF")), 1, 0, SwitchParamInfo { 0, uint16_t(m_firstIndex + 6), 2 });
    m_resetButton = new PushButtonSystem(this);
    PushButtonSystem::init(m_resetButton, tr("重置"), 1, 120, 37, 25, globalStyle(QStringLiteral("WidgetNQGFReset")));
    connect(m_passSwitch, &PushButtonSwitch::evt_valueChanged, this, &WidgetCurveConfig::on_valuePEQPASSChanged);
    connect(m_resetButton, &QPushButton::clicked, this, &WidgetCurveConfig::on_valueReset);

    m_labelType = new Label(this);
    m_labelQ = new Label(this);
    m_labelGain = new Label(this);
    m_labelFreq = new Label(this);
    // The captions take their own sheet in place of the style map's one.
    const QString caption = QString::fromUtf8(kCaptionStyle);
    Label::init(m_labelType, tr("类型 :"), 6, 224, 39, 22, caption);
    Label::init(m_labelQ, tr("Q值 :"), 6, 287, 39, 22, caption);
    Label::init(m_labelGain, tr("增益 :"), 6, 9, 39, 22, caption);
    Label::init(m_labelFreq, tr("频率 :"), 6, 257, 39, 22, caption);

    m_resetButton2 = new PushButtonSystem(this);
    m_resetButton2->setProperty("isChecked", false);
    PushButtonSystem::init(m_resetButton2, tr("ON"), 1, 150, 37, 25, globalStyle(QStringLiteral("WidgetNQGFReset")));
    connect(m_resetButton2, &QPushButton::clicked, this, &WidgetCurveConfig::on_valueReset2);
    m_resetButton2->hide();

    for (Label* l : { m_labelType, m_labelQ, m_labelGain, m_labelFreq })
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // Only the editors built: a user never reaches the others' fields.
    UIFocusGroups* ui = UIFocusGroups::getInstance();
    // The second argument is true only for the highest-numbered band that was built.
    const int lastBuilt = m_items.isEmpty() ? 0 : m_items.lastKey();
    for (auto it = m_items.cbegin(); it != m_items.cend(); ++it)
        ui->addFocusItem(*it.value()->getFocusEdits(), it.key() == lastBuilt);
    ui->saveFocusGroup(m_channel);

    m_passSwitch->hide();
    m_resetButton->hide();

    // Taken after the bands have resized the panel, so this is the design that every later rescale
    // scales from.
    m_referenceRect = geometry();
    Init_UI1();
    // Set only after recording, so a resize during construction skips the rescale.
    m_ready = true;

    m_timer = new QTimer(this);
    // on_timeout polls m_curveMoved every 100 ms, so a burst of curve moves gives at most one
    // change per tick.
    m_timer->setInterval(100);
    connect(m_timer, &QTimer::timeout, this, &WidgetCurveConfig::on_timeout);
    m_timer->start();
}

WidgetCurveConfig::~WidgetCurveConfig()
{
    // Band editors losing focus while they go must not reach a half-destroyed panel.
    for (QObject* child : children())
        disconnect(child, nullptr, this, nullptr);
}

void WidgetCurveConfig::buildBand(int b, bool now)
{
    // Channels outside 1 to 7 get no model point and no set-up, though a waiting band of theirs
    // still gets a PendingBand.
    if (m_channel >= 1 && m_channel <= 7) {
        CurveDataManager* manager = CurveDataManager::getInstance();
        CurveData* curve = manager->getCurveData(m_channel);
        // A panel built on its own (before the main window's areas) makes the model it needs.
        if (!curve)
            curve = manager->addCurveData(m_channel);
        curve->addEQPoint(b, EQ_KIND_BAND);
        // The point a band editor's set-up writes.
        if (!now)
            manager->setEQParam(m_channel, b, setUpPoint(PEQBandRules::defaultFreq(m_channel, b), m_bandQ, 0, 0));
        const QSize size = pageSize(m_channel);
        // This is repeated for every band, but the size depends only on the channel, so every
        // resize gives the same size.
        if (size.isValid())
            resize(size);
    }
    if (!now) {
        m_pending.insert(b, PendingBand());
        return;
    }
    WidgetCurveConfigItem* item = makeItem(b);
    connectItem(item);
    m_items.insert(b, item);
}

WidgetCurveConfigItem* WidgetCurveConfig::makeItem(int b)
{
    // Editor numbers run on from the panel's first index: with a first index of 40, band 3 is
    // number 42. Band b sits at x = 38 + 101 (b - 1), so band 3 sits at 240.
    auto* item = new WidgetCurveConfigItem(m_firstIndex + b - 1, m_channel, this);
    if (m_channel >= 1 && m_channel <= 7) {
        if (m_channel == 2)
            item->setStyleSheet(QStringLiteral("WidgetCurveConfigItem{background:transparent}"));
        WidgetCurveConfigItem::initItem(item, b, PEQBandRules::defaultFreq(m_channel, b), m_bandQ,
            kBandX + kBandPitch * (b - 1), 8, 100, 300, m_sliderStyle, m_bandEditStyle, m_sliderActiveStyle);
        if (b > PEQBandRules::visibleBands(m_channel))
            item->hide();
        SharedSheet::adopt(this, item);
        // Channel 2 has no page size, so its editors are not finished here.
        if (pageSize(m_channel).isValid())
            item->finishItem();
    }
    return item;
}

void WidgetCurveConfig::connectItem(WidgetCurveConfigItem* item)
{
    connect(item, &WidgetCurveConfigItem::evt_drawOnPainting, this, &WidgetCurveConfig::evt_drawOnPainting);
    connect(item, &WidgetCurveConfigItem::evt_ConfigChanged, this, &WidgetCurveConfig::evt_ConfigChanged);
    connect(item, &WidgetCurveConfigItem::evt_ConfigLightChanged, this, &WidgetCurveConfig::evt_ConfigLightChanged);
    connect(item, &Widget::evt_dataChanged, this, qOverload<RequestData*>(&WidgetCurveConfig::handOver));
    connect(
        item, &WidgetCurveConfigItem::evt_checkSwitchValueChanged, this, &WidgetCurveConfig::onCheckSwitchValueChanged);
    connect(item, &WidgetCurveConfigItem::evt_Hide_L_R_Btn, this, &WidgetCurveConfig::evt_Hide_L_R_Btn);
    connect(item, &Widget::evt_systemFunc, this, qOverload<SystemData*, bool>(&WidgetCurveConfig::handOver));
}

WidgetCurveConfigItem* WidgetCurveConfig::item(int band)
{
    // A built editor is returned as it is. Otherwise a waiting band is built now and leaves the
    // pending map, and a band that is neither gives null.
    if (WidgetCurveConfigItem* built = m_items.value(band, nullptr))
        return built;
    const auto it = m_pending.find(band);
    if (it == m_pending.end())
        return nullptr;
    // Copied before erasing, since the erase invalidates the iterator the value sits behind.
    const PendingBand pending = it.value();
    m_pending.erase(it);
    return buildPendingBand(band, pending);
}

WidgetCurveConfigItem* WidgetCurveConfig::buildPendingBand(int band, const PendingBand& pending)
{
    WidgetCurveConfigItem* item = nullptr;
    {
        // Its set-up and what reached it write nothing: the model already holds it all.
        const CurveDataManager::ModelFreeze freeze(CurveDataManager::getInstance());
        item = makeItem(band);
        // Each Reinit in the list calls back into reinitItem for this band.
        pending.replay(item, [this, item, band] { reinitItem(item, band); });
    }
    connectItem(item);
    m_items.insert(band, item);
    // Where it would have been among its siblings, and in the relayout.
    item->stackUnder(m_passSwitch);
    const QRect design = item->geometry();
    m_scaler.add(item, PageScaler::Placed, design);
    // Once a rescale has run, the new editor is placed now, since no resize may come to place it.
    if (m_itemsScaled)
        item->setGeometry(m_scaler.scaled(this, design));
    // Arming waits until ArmDelayMs has passed since the panel was built: with 300 ms gone, the
    // editor is armed ArmDelayMs - 300 ms later. The single-shot is tied to the item, so it does
    // not fire once the item is gone.
    const qint64 left = WidgetCurveConfigItem::ArmDelayMs - m_sinceBuilt.elapsed();
    if (left <= 0)
        item->m_armed = true;
    else
        QTimer::singleShot(int(left), item, [item] { item->m_armed = true; });
    return item;
}

void WidgetCurveConfig::reinitItem(WidgetCurveConfigItem* item, int band)
{
    // Uses channel 2's default frequencies and the column edit style whatever the panel's channel,
    // then finishes the editor.
    WidgetCurveConfigItem::initItem(item, band, PEQBandRules::defaultFreq(2, band), m_bandQ,
        kBandX + kBandPitch * (band - 1), 8, 100, 300, m_sliderStyle, QString::fromUtf8(kColumnEditStyle),
        m_sliderActiveStyle);
    item->finishItem();
}

void WidgetCurveConfig::applyBackground()
{
    if (!m_backgroundPending)
        return;
    // Cleared first, so the picture is applied at most once.
    m_backgroundPending = false;
    m_background->setStyleSheet(m_backgroundStyle);
}

void WidgetCurveConfig::Init_UI1()
{
    // Labels and buttons take the face and white text now, edits, combo boxes and spin
    // boxes at each relayout too; the band editors are only placed.
    static const PageScaler::Rules rules = [] {
        PageScaler::Rules r;
        r.extra = { { "QSlider", PageScaler::Sliders }, { "QSpinBox", PageScaler::Edits },
            { "WidgetCurveConfigItem", PageScaler::Placed } };
        r.align = PageScaler::Rules::NoEdits;
        r.styleEdits = false;
        r.styleCombos = false;
        r.ownPalettes = false;
        r.restyleAlways = true;
        return r;
    }();
    m_scaler.record(this, rules);
    qDebug() << "WidgetCurveConfig::Init_UI1 Item:" << m_scaler.group(PageScaler::Placed).size();
}

void WidgetCurveConfig::resizeEvent(QResizeEvent* event)
{
    Widget::resizeEvent(event);
    // A hidden panel gets its first resize when it is shown (or rendered): only then is its
    // large background picture loaded, so building the 17 hidden areas decodes none of them.
    applyBackground();
    if (m_ready) {
        // From the reference its host may have set anew.
        m_scaler.setDesign(m_referenceRect);
        m_scaler.rescale(this);
        m_itemsScaled = true;
    }
    // Each resize schedules refreshBands 2 ms later instead of running it inside the resize.
    QTimer::singleShot(2, this, &WidgetCurveConfig::refreshBands);
}

void WidgetCurveConfig::initItems(int channel)
{
    // The placed group is rebuilt from the editors that exist here; a waiting band joins it later
    // through buildPendingBand.
    m_scaler.clear(PageScaler::Placed);
    CurveDataManager* manager = CurveDataManager::getInstance();
    CurveData* curve = manager->getCurveData(channel);
    if (!curve)
        curve = manager->addCurveData(channel);
    // Only the bands the panel holds (31 on its one caller).
    for (int b = 1; b <= PEQBandRules::MaxBands; ++b) {
        WidgetCurveConfigItem* item = m_items.value(b, nullptr);
        const auto pending = m_pending.find(b);
        // Bands the panel neither built nor queued are skipped.
        if (!item && pending == m_pending.end())
            continue;
        curve->addEQPoint(b, EQ_KIND_BAND);
        if (!item) {
            // What the set-up writes and announces, for the editor built later.
            manager->setEQParam(m_channel, b,
                setUpPoint(PEQBandRules::defaultFreq(2, b), m_bandQ, pending->curveType(), pending->pass()));
            emit evt_ConfigChanged(b);
            emit evt_drawOnPainting();
            PendingBand::Op reinit;
            reinit.kind = PendingBand::Reinit;
            pending->add(reinit);
            continue;
        }
        reinitItem(item, b);
        m_scaler.add(item, PageScaler::Placed, item->geometry());
    }
    // The background is stretched to the panel's current geometry.
    m_background->setGeometry(geometry());
}

void WidgetCurveConfig::setBalance(bool flag)
{
    m_balance = flag;
    // With flag set, every band gets FreqQDisabled with 1. With flag clear outside the input view,
    // every band gets 0. With flag clear in the input view, only bands 1 to 10 get 0 and the rest
    // keep their state.
    const bool all = flag || !g_isInputView;
    for (int b = 1; b <= m_bandCount; ++b) {
        if (all || b <= 10)
            toBand(b, PendingBand::FreqQDisabled, all && flag ? 1 : 0);
    }
}

void WidgetCurveConfig::setInputAndOutput(bool flag)
{
    // Only bands from 11 up are touched. With balance off or flag set, they get ControlsDisabled
    // with flag as 1 or 0; with balance on and flag clear, they get BalanceControlsDisabled with 0
    // instead.
    for (int b = 11; b <= m_bandCount; ++b) {
        if (!m_balance || flag)
            toBand(b, PendingBand::ControlsDisabled, flag ? 1 : 0);
        else
            toBand(b, PendingBand::BalanceControlsDisabled, 0);
    }
}

void WidgetCurveConfig::setLanguage(int language)
{
    // Language 1 takes the Chinese captions with a colon and 0 the English ones; any other value
    // changes nothing.
    if (language == 1) {
        m_passSwitch->setText(tr("直通 :"));
        m_resetButton->setText(tr("重置 :"));
        m_labelType->setText(tr("类型 :"));
        m_labelQ->setText(tr("Q值 :"));
        m_labelGain->setText(tr("增益 :"));
        m_labelFreq->setText(tr("频率 :"));
    } else if (language == 0) {
        m_passSwitch->setText(tr("Pass :"));
        m_resetButton->setText(tr("Reset :"));
        m_labelType->setText(tr("Type :"));
        m_labelQ->setText(tr("Q :"));
        m_labelGain->setText(tr("Gain :"));
        m_labelFreq->setText(tr("Freq :"));
    }
}

void WidgetCurveConfig::retranslateUi()
{
    // Sets the captions again through tr, without the trailing colon.
    m_passSwitch->setText(tr("直通"));
    m_resetButton->setText(tr("重置"));
    m_labelType->setText(tr("标号"));
    m_labelQ->setText(tr("Q值"));
    m_labelGain->setText(tr("增益"));
    m_labelFreq->setText(tr("频率"));
}

void WidgetCurveConfig::on_timeout()
{
    // m_curveMoved is cleared before the change goes out, and with no current editor the flagged
    // move is dropped.
    if (!m_curveMoved)
        return;
    m_curveMoved = false;
    if (m_currentItem) {
        m_currentItem->m_sendEnabled = true;
        m_currentItem->on_CurveChanged(true);
    }
}

float WidgetCurveConfig::snapToNeighbourStep(float Hz)
{
    // Rounds to one decimal through text, then finds index a on the grid f(p) = 19.7 ·
    // 10^(0.008361944323999 p). int truncates, so the +0.4 pushes an index fraction of .6 or more
    // up to the next step.
    const double rounded = QString::number(double(Hz), 'f', 1).toDouble();
    const int a = int(std::log10((rounded + 0.1) / 19.7) / 0.008361944323999 + 0.4);
    auto f = [](int p) { return float(19.7 * std::pow(10.0, 0.008361944323999 * p)); };
    const double below = std::fabs(rounded - double(f(a - 1)));
    const double above = std::fabs(double(f(a + 1)) - rounded);
    // Returns the nearer of a's two neighbours, and f(a) only on a tie. For 19.7 Hz, a is 0, f(-1)
    // is about 19.32 and f(1) about 20.08, so below (about 0.376) is less than above (about 0.383)
    // and 19.32 is returned.
    if (above > below)
        return f(a - 1);
    if (above < below)
        return f(a + 1);
    return f(a);
}
