#include "UI/DR43_MainWindow.h"

#include "CommunicationModule/DeviceChangeNotifier.h"
#include "CommunicationModule/RequestData.h"
#include "CommunicationModule/SystemData.h"
#include "UI/Kit/DeferredSheet.h"
#include "UI/Kit/Dialog.h"
#include "UI/Kit/GlobalStyle.h"
#include "UI/Kit/SheetPolish.h"
#include "UI/Kit/SkinPicture.h"
#include "UI/Kit/UIFocusGroups.h"
#include "UI/WidgetBottom_2.h"
#include "UI/WidgetRouteSetting.h"
#include "UI/WidgetScroll.h"
#include "UI/WidgetTitle_2.h"
#include "UI/WidgetTitle_3.h"
#include "UI/WidgetTop_2.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/PushButton.h"
#include "UI/Widgets/PushButtonSwitch.h"
#include "config/GlobalXMLConfiguration.h"
#include "config/UIGlobalConfig.h"

#include <QDebug>
#include <QImageReader>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

namespace {

// Normal and pressed pictures for the two scroll arrows of the channel column.
const char* const kScrollUpStyle = "QPushButton {border-image:url(:/res/img/T450_PC/upper.png);}QPushButton:pressed{"
                                   "border-image:url(:/res/img/T450_PC/upper_click.png);}";
const char* const kScrollDownStyle = "QPushButton {border-image:url(:/res/img/T450_PC/under.png);}QPushButton:pressed{"
                                     "border-image:url(:/res/img/T450_PC/under_click.png);}";
// %1 takes the channel's colour for both the background and the border. The off style below uses
// one fixed colour for every channel.
const char* const kChannelOnStyle
    = "PushButtonSwitch{font-size:12px;color:#FFFFFF;background-color:%1;border:1px solid %1;}"
      "PushButtonSwitch:disabled{color:rgb(117,121,125);background:rgb(25,32,39);}";
const char* const kChannelOffStyle
    = "PushButtonSwitch{font-size:12px;color:#FFFFFF;background-color:#232C36;border:1px solid #232C36;}"
      "PushButtonSwitch:disabled{color:rgb(117,121,125);background:rgb(25,32,39);}";
const char* const kDspCaptionStyle
    = "font-size:12px;font-family:Microsoft YaHei;font-weight:400;color:rgb(255,255,255);";

// px sets the font size, and image is a file name under the T450_PC folder.
QString handleStyle(const char* image, int px)
{
    return QStringLiteral("PushButtonEQ{font-size:%1px;font-family:Arial;font-weight:400;color:rgba(255,255,255,1);"
                          "border-image:url(:/res/img/T450_PC/%2);}")
        .arg(px)
        .arg(QLatin1String(image));
}

} // namespace

// Indexed by channel number minus one. channelButtonCount caps the button count at ChannelCount,
// so that index stays in range.
const std::array<const char*, DR43_MainWindow::ChannelCount> DR43_MainWindow::ChannelColours
    = { "#DCAE4C", "#5FC900", "#10A595", "#2E64E0", "#A32EE0", "#D22874", "#6F65F5", "#18D8DB", "#FF8400", "#44AAFA",
          "#178320", "#6B270D", "#F18420", "#443A4A", "#175360", "#67278D", "#6B9701" };

DR43_MainWindow::DR43_MainWindow(Widget* parent)
    : Widget(parent)
{
    // Installed before any child below is created.
    SheetPolish::install();
    // 1. Handle styles for the resize handler.
    m_handleStyles = { handleStyle("11_b.png", 15), handleStyle("11_b.png", 19), handleStyle("10_10.png", 15),
        handleStyle("10_10.png", 19) };

    // 2. Title, frame, size and look.
    setWindowTitleFor(true);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    qDebug() << " this->resize(1200,730);";
    // DesignWidth by DesignHeight is the reference size: paintEvent scales the skin picture from
    // it and the scaler takes it as its design.
    resize(DesignWidth, DesignHeight);
    applyWindowStyle();

    // 3. Background pictures, hidden.
    struct Picture
    {
        const char* image;
        QRect rect;
    };
    // Rectangles are in design coordinates.
    const Picture pictures[5] = { { "view1_widget_effect_111.png", QRect(0, 200, 1200, 230) },
        { "main_widget_view5.png", QRect(0, 436, 1200, 264) }, { "bar2.png", QRect(20, 80, 1000, 60) },
        { "bar2.png", QRect(20, 150, 1000, 46) }, { "pic2222.png", QRect(120, 448, 1000, 249) } };
    // Their pictures are large; each takes its sheet when it is first shown.
    for (int i = 0; i < 5; ++i) {
        auto* label = new Label(this);
        Label::initRect(label, QString(), pictures[i].rect, QString());
        DeferredSheet::set(
            label, QStringLiteral("Label{border-image:url(:/res/img/Images/%1);}").arg(QLatin1String(pictures[i].image)));
        label->hide();
        m_backgroundLabels[static_cast<size_t>(i)] = label;
    }

    buildBars(); // 4 to 9
    // 10.
    UIGlobalConfig::getInstance()->setInitFinished(true);
    // The connect button stays disabled from here on during construction.
    m_titleBar->setConnectButtonEnabled(false);
    initChildRatios();

    buildChannelColumn(); // 11, 12
    // 13. Once after construction: the logo and the curve backgrounds.
    m_startTimer = new QTimer(this);
    m_startTimer->setInterval(100);
    connect(m_startTimer, &QTimer::timeout, this, &DR43_MainWindow::on_timeout);
    m_startTimer->start();

    buildTransferBoxes(); // 14, 15, 17
    hideOrShowChannel(); // 16
    // 18. Mode-file caches.
    m_inputCache = QByteArray(InputCacheSize, '\0');
    m_outputCache = QByteArray(OutputCacheSize, '\0');

    // 19. Pure-processor switch.
    m_dspSwitchLabel = new Label(this);
    Label::init(m_dspSwitchLabel, tr("纯处理器开关："), 880, 5, 150, 17, QLatin1String(kDspCaptionStyle));
    m_dspSwitchLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The switch reports changes to on_buttonDSPSwitch_clicked; it and its caption are hidden a
    // few lines below.
    m_dspSwitch = new PushButtonSwitchText(this);
    PushButtonSwitchText::init(m_dspSwitch, tr("  OFF"), tr("ON  "), 1035, 5, 44, 17,
        globalStyle(QStringLiteral("WidgetDlgNoise_ON")), globalStyle(QStringLiteral("WidgetDlgNoise_OFF")), 1, 0,
        SwitchParamInfo { 0, 49, 2 });
    connect(m_dspSwitch, &PushButtonSwitchText::evt_valueChanged, this, &DR43_MainWindow::on_buttonDSPSwitch_clicked);

    // 20.
    m_dspSwitchLabel->hide();
    m_dspSwitch->hide();
    m_channelColumn->hide();

    initNavigation(); // 21
    buildPages(); // 22
    buildModeButtons(); // 23 to 25
    connectPages(); // 26

    finishConstruction(); // 27 to 35
    // The device notifier is attached last, once every page and control exists.
    setDeviceNotifier(DeviceChangeNotifier::create());
}

DR43_MainWindow::~DR43_MainWindow()
{
    // The focus groups hold the editors of the channel areas, which go with us.
    UIFocusGroups* ui = UIFocusGroups::getInstance();
    // Drops the builder first, because it captures this window and must not run after it is gone.
    // Then every channel's focus group is removed and group 1 is made current.
    ui->dropStandInBuilder(this);
    for (int n = 1; n <= ChannelCount; ++n)
        ui->removeFocusGroup(n);
    ui->switchFocusGroup(1);
}

QString DR43_MainWindow::borderImageOf(const QString& sheet)
{
    // Matches a sheet that holds nothing but a DR43_MainWindow rule with one border-image url. For
    // example, "DR43_MainWindow{border-image:url(:/a.png);}" yields ":/a.png". Any other property
    // or rule gives an empty string.
    static const QRegularExpression rule(
        QStringLiteral("^\\s*DR43_MainWindow\\s*\\{\\s*border-image\\s*:\\s*url\\(([^)]+)\\)\\s*;?\\s*\\}\\s*$"));
    const QRegularExpressionMatch m = rule.match(sheet);
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

void DR43_MainWindow::applyWindowStyle()
{
    const QString sheet = globalStyle(QStringLiteral("WidgetMain"));
    const QString image = borderImageOf(sheet);
    // Only a readable picture takes the paint path. If the sheet has more in it, or the picture
    // cannot be read, the sheet is applied unchanged.
    if (!image.isEmpty() && QImageReader(image).canRead()) {
        m_backgroundFile = image;
        return;
    }
    setStyleSheet(sheet);
}

// The window draws no focus mark, so its focus coming or going repaints nothing (the
// base class would repaint the whole window, every page control on it included).
void DR43_MainWindow::focusInEvent(QFocusEvent*) { }

void DR43_MainWindow::focusOutEvent(QFocusEvent*) { }

void DR43_MainWindow::paintEvent(QPaintEvent* event)
{
    startIdleBuild();
    if (m_backgroundFile.isEmpty()) {
        Widget::paintEvent(event);
        return;
    }
    // The skin's picture, once, at the design size for the screen's pixel ratio; stretched
    // over the window when it is resized.
    const qreal ratio = devicePixelRatioF();
    // The picture is read again when none exists yet or the screen's pixel ratio has changed. For
    // example, ratio 2 reads it at twice the design size.
    if (m_background.isNull() || !qFuzzyCompare(m_background.devicePixelRatio(), ratio))
        m_background = SkinPicture::read(m_backgroundFile, QSize(DesignWidth, DesignHeight) * ratio, ratio);
    QPainter painter(this);
    // Smoothing is turned on only when the picture has to be stretched.
    if (size() != QSize(DesignWidth, DesignHeight))
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(rect(), m_background);
}

void DR43_MainWindow::buildBars()
{
    // 4. Title bar and caption bar.
    m_titleBar = new WidgetTitle_2(this);
    m_captionBar = new WidgetTitle_3(this);
    m_captionBar->move(0, 0);
    m_titleBar->move(0, 680);
    m_titleBar->resize(600, 55);
    connectTitleBar();

    // 5. One equaliser area per channel, 31 bands each.
    buildChannelAreas();

    // 6. The routing page.
    buildRoutePage();

    // 7. The bottom bar is built on first use (bottomBar()); a bridge change needs it.
    connect(m_titleBar, &WidgetTitle_2::evt_bridgeChanged, this, [this] { emit bottomBar()->evt_bridgeChanged(); });
    m_channelFaces = { nullptr, m_routeSetting };

    // 8. Keyboard focus: the bar's edits follow every channel's editors; a stand-in keeps
    // their place until the bar is built.
    UIFocusGroups* ui = UIFocusGroups::getInstance();
    ui->setStandInBuilder(this, [this] { bottomBar(); });
    ui->appendToAllFocusGroups(UIFocusGroups::standIn());
    ui->switchFocusGroup(1);
    // Matches focus group 1 made current just above.
    m_currentChannel = 1;
    // 9. Speaker types meet the areas when the bar is built; channel 1's pass switch
    // builds it when it changes first.
    linkPassSwitch(1);
}

void DR43_MainWindow::buildChannelAreas()
{
    // Channel 1's area is on show at start, built whole; the others are built on first
    // use and meanwhile only their channels' models exist (DR43_MainWindowAreas.cpp).
    WidgetTop_2* first = makeChannelArea(1);
    // Only channel 1 gets its editors now; the other channels get models alone through
    // initChannelModels.
    first->buildEditors();
    m_currentWidget = first;
    initChannelModels();
    m_currentWidget->show();
}

void DR43_MainWindow::connectTitleBar()
{
    WidgetTitle_2* t = m_titleBar;
    // The title bar's data and system requests pass through the two relays rather than straight to
    // handOver.
    connect(t, &Widget::evt_dataChanged, this, &DR43_MainWindow::relayDataChanged);
    connect(t, &Widget::evt_systemFunc, this, &DR43_MainWindow::relaySystemFunc);
    connect(t, &WidgetTitle_2::evt_CommunicationMode, this, &DR43_MainWindow::evt_CommunicationMode);
    connect(t, &WidgetTitle_2::evt_Tip_Show, this, &DR43_MainWindow::on_Tip_Show);
    connect(t, &WidgetTitle_2::evt_DisConTips, this, &DR43_MainWindow::on_DisConTips);
    connect(t, &WidgetTitle_2::evt_languageChanged, this, &DR43_MainWindow::on_languageChanged);
    connect(t, &Widget::evt_saveModeFile, this, &DR43_MainWindow::on_saveModeFile2);
    connect(t, &WidgetTitle_2::evt_loadModeFile, this, &DR43_MainWindow::on_loadModeFile);
    connect(t, &WidgetTitle_2::evt_DSPSwitch, this, &DR43_MainWindow::on_DSPSwitch);
    connect(t, &WidgetTitle_2::evt_routeSwitch, this, &DR43_MainWindow::on_routeSwitch);
    connect(t, &WidgetTitle_2::evt_routeDisabled, this, &DR43_MainWindow::on_routeDisabled);
    connect(t, &WidgetTitle_2::evt_resetUI, this, &DR43_MainWindow::on_resetUI);
    connect(t, &WidgetTitle_2::evt_tUI, this, &DR43_MainWindow::on_systemResult);
    connect(t, &WidgetTitle_2::evt_soundSourceChanged, this, &DR43_MainWindow::on_soundSourceChanged);
    connect(t, &WidgetTitle_2::evt_inputAndOutputClicked, this, &DR43_MainWindow::on_inputAndOutputClicked);
    connect(t, &WidgetTitle_2::evt_languageChangChinese, this, &DR43_MainWindow::on_languageChangChinese);
    connect(t, &WidgetTitle_2::evt_languageChangEnglish, this, &DR43_MainWindow::on_languageChangEnglish);
}

void DR43_MainWindow::buildChannelColumn()
{
    // 11. The column that holds the channel buttons, and its arrows.
    // Kept hidden, as its arrows are: each is polished if it is ever shown.
    m_channelScroll = new WidgetScroll2(this);
    SheetPolish::polishWhenShown(m_channelScroll);
    m_channelScroll->setGeometry(985, 67, 35, 170);
    m_channelColumn = m_channelScroll;
    m_scrollUpButton = new QPushButton(this);
    SheetPolish::polishWhenShown(m_scrollUpButton);
    m_scrollUpButton->setGeometry(985, 66, 35, 13);
    m_scrollUpButton->setStyleSheet(QLatin1String(kScrollUpStyle));
    m_scrollUpButton->hide();
    m_scrollDownButton = new QPushButton(this);
    SheetPolish::polishWhenShown(m_scrollDownButton);
    m_scrollDownButton->setGeometry(985, 235, 35, 13);
    m_scrollDownButton->setStyleSheet(QLatin1String(kScrollDownStyle));
    m_scrollDownButton->hide();
    connect(m_scrollUpButton, &QAbstractButton::clicked, this, &DR43_MainWindow::On_ScrollChanged);
    connect(m_scrollDownButton, &QAbstractButton::clicked, this, &DR43_MainWindow::On_ScrollChanged);

    // 12. One button per configured channel, at most one per colour.
    const int count = channelButtonCount(static_cast<int>(GlobalXMLConfiguration::GetDevAttributes("450").Channels));
    for (int n = 1; n <= count; ++n) {
        auto* button = new PushButtonSwitch(m_channelScroll->content());
        const QString colour = QLatin1String(ChannelColours[static_cast<size_t>(n - 1)]);
        // Buttons are 13 px high on a 14 px pitch in the scroll content, so button CHn sits at y
        // 14 × (n − 1). For example, CH3 is at y 28.
        PushButtonSwitch::init(button, QStringLiteral("CH%1").arg(n), 0, 14 * (n - 1), 35, 13,
            QString::fromLatin1(kChannelOnStyle).arg(colour), QLatin1String(kChannelOffStyle), 1, 0,
            SwitchParamInfo { 0, static_cast<uint16_t>(n), 2 });
        m_channelButtons.append(button);
        connect(button, &PushButtonSwitch::evt_valueChanged, this, &DR43_MainWindow::On_chButsChanged);
        m_channelScroll->addButton(n, button);
    }
}

// Zero or fewer gives no buttons. A count above ChannelCount is cut to ChannelCount with a logged
// warning. Any count in between is used as given.
int DR43_MainWindow::channelButtonCount(int configured)
{
    if (configured <= 0)
        return 0;
    if (configured > ChannelCount) {
        qWarning() << "通道数" << configured << "超过" << ChannelCount << ", 只建" << ChannelCount << "个通道按钮";
        return ChannelCount;
    }
    return configured;
}

DialogReset* DR43_MainWindow::makeTransferBox(Label** label, bool closeButtonHidden)
{
    // Created without a parent; the caller's pointer owns it through reset. It starts hidden, its
    // label is centred, and it is modal, with its close button hidden only when asked and when
    // there is one.
    auto* box = new DialogReset(nullptr);
    box->hide();
    *label = new Label(box);
    (*label)->setAlignment(Qt::AlignCenter);
    Label::init(*label, tr("数据传输中..."), 1, 72, 315, 20, globalStyle(QStringLiteral("WidgetDlgResetLabel")));
    DialogReset::init(box, tr("  提示"), 0, 0, 315, 130);
    if (closeButtonHidden && box->getCloseButton())
        box->getCloseButton()->hide();
    box->setModal(true);
    return box;
}

void DR43_MainWindow::buildTransferBoxes()
{
    // 14. The loading box, 15. its close-button timer, 17. the view box.
    m_loadingDialog.reset(makeTransferBox(&m_loadingLabel, true));
    m_closeButtonTimer = new QTimer(this);
    m_closeButtonTimer->setInterval(LoadingCloseMs);
    connect(m_closeButtonTimer, &QTimer::timeout, this, &DR43_MainWindow::on_timeout1);
    // The view box keeps its close button.
    m_viewLoadingDialog.reset(makeTransferBox(&m_viewLoadingLabel, false));
    m_viewLoadingDialog->hide();
}

void DR43_MainWindow::buildModeButtons()
{
    const QString modeSwitch = QStringLiteral(
        "PushButtonSwitch {color:rgba(255,255,255,1);border-image:url(:/res/img/T450_PC/Mode_Switch.png);}");
    const QString lanBut
        = QStringLiteral("PushButtonSwitch {color:rgba(255,255,255,1);border-image:url(:/res/img/T450_PC/Lan_But.png);}"
                         "PushButtonSwitch:hover {border-image:url(:/res/img/T450_PC/btn_off.png);}");
    const QString eqPanel = QStringLiteral(
        "PushButtonSwitch {color:rgba(255,255,255,1);border-image:url(:/res/img/Images/EQPanelBtn_Normal.png);}"
        "PushButtonSwitch:hover {border-image:url(:/res/img/Images/EQPanelBtn_Normal1.png);}");
    struct Def
    {
        PushButtonSwitch** button;
        int x;
        const QString* on;
        const QString* off;
        QString caption;
    };
    // The first four entries follow modeButton's order, 0 to 3. The caption labels are separate
    // widgets laid over each button's geometry.
    const Def defs[6] = { { &m_btnManual, 695, &modeSwitch, &lanBut, tr("手动") },
        { &m_btnAuto, 610, &modeSwitch, &lanBut, tr("自动") }, { &m_btnSing, 795, &modeSwitch, &lanBut, tr("唱歌") },
        { &m_btnDisco, 880, &modeSwitch, &lanBut, tr("热舞") },
        { &m_btnEQReset, 980, &eqPanel, &eqPanel, tr("EQ 重置") },
        { &m_btnEQPass, 1065, &modeSwitch, &eqPanel, tr("EQ PASS") } };
    const QString captionStyle = QStringLiteral(
        "Label{background-color:transparent;}Label{color:#FFFFFF;}Label:disabled{color:rgba(135,134,134,255);}");
    for (const Def& d : defs) {
        auto* button = new PushButtonSwitch(this);
        PushButtonSwitch::init(button, QString(), d.x, 692, 80, 25, *d.on, *d.off, 1, 0, SwitchParamInfo { 0, 1, 2 });
        *d.button = button;
    }
    // Made after all six buttons, the labels sit above them in stacking order. They let mouse
    // events through, so clicks still reach the buttons.
    for (const Def& d : defs) {
        auto* label = new Label(this);
        Label::initRect(label, d.caption, (*d.button)->geometry(), captionStyle);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->setAlignment(Qt::AlignCenter);
        m_modeLabels.append(label);
    }
    // EQ reset and EQ pass act on clicks; the four mode buttons act on value changes.
    connect(m_btnEQReset, &QAbstractButton::clicked, this, &DR43_MainWindow::on_PEQ_REST);
    connect(m_btnEQPass, &QAbstractButton::clicked, this, &DR43_MainWindow::on_PEQ_PASS);
    connect(m_btnSing, &PushButtonSwitch::evt_valueChanged, this, &DR43_MainWindow::on_Sing_Disco);
    connect(m_btnDisco, &PushButtonSwitch::evt_valueChanged, this, &DR43_MainWindow::on_Sing_Disco);
    connect(m_btnManual, &PushButtonSwitch::evt_valueChanged, this, &DR43_MainWindow::on_Auto_Change);
    connect(m_btnAuto, &PushButtonSwitch::evt_valueChanged, this, &DR43_MainWindow::on_Auto_Change);
    // Single-shot: each start runs updateBankButtons once after BankLockMs. Nothing here starts
    // it.
    m_bankLockTimer = new QTimer(this);
    m_bankLockTimer->setSingleShot(true);
    m_bankLockTimer->setInterval(BankLockMs);
    connect(m_bankLockTimer, &QTimer::timeout, this, &DR43_MainWindow::updateBankButtons);

    // 25. Auto and Sing on; the work-mode row hidden until an output page is shown.
    m_btnAuto->setValue(1);
    m_btnSing->setValue(1);
    m_btnSing->setEnabled(false);
    m_btnAuto->setEnabled(false);
    m_btnDisco->setEnabled(false);
    for (int i = 0; i < 4; ++i) {
        modeButton(i)->hide();
        m_modeLabels.at(i)->hide();
    }
    // Labels 2 and 3 are the Sing and Disco captions, disabled along with their buttons.
    m_modeLabels.at(2)->setEnabled(false);
    m_modeLabels.at(3)->setEnabled(false);
}

// Same order as the defs table in buildModeButtons. Any other index gives null.
PushButtonSwitch* DR43_MainWindow::modeButton(int index) const
{
    switch (index) {
    case 0:
        return m_btnManual;
    case 1:
        return m_btnAuto;
    case 2:
        return m_btnSing;
    case 3:
        return m_btnDisco;
    case 4:
        return m_btnEQReset;
    case 5:
        return m_btnEQPass;
    default:
        return nullptr;
    }
}

void DR43_MainWindow::finishConstruction()
{
    // 27. Manual, as a user's click would; its write is dropped: nothing listens yet.
    emit m_btnManual->clicked(false);
    // 28.
    m_SaveModeFile_Init();
    // 29.
    m_titleBar->raise();
    m_captionBar->raise();
    // When page 0 has not been built, m_currentWidget stays on channel 1's area.
    if (QWidget* music = builtPage(0)) {
        m_currentWidget = music;
        m_musicRect = music->geometry();
    }
    m_windowRect = geometry();
    // 30.
    collectScaleChildren();
    // 31. The six pages are shown once so that they lay themselves out.
    const QList<int> shownOnce = { 4, 5, 6, 3, 1, 2 };
    for (int index : shownOnce)
        if (QWidget* page = builtPage(index))
            page->show();
    // The design geometry is taken after the pages are shown, and scaling is marked ready only
    // after that.
    m_scaler.setDesign(geometry());
    m_scaleReady = true;
    // 32.
    readTextFile(QStringLiteral("./config.bin"));
    // A language value of 0 read from the file switches the text to English.
    if (m_language == 0)
        on_languageChangEnglish();
    // 33.
    qDebug() << "Init_UI1 ";
    // 34, 35.
    QTimer::singleShot(PagesHideMs, this, [this, shownOnce] {
        for (int index : shownOnce)
            if (QWidget* page = builtPage(index))
                page->hide();
    });
    // The bar's own connection button refuses presses for the first 5 s (not once the
    // link is up: the bar keeps it disabled while connected).
    m_titleBar->raise();
    m_titleBar->setLinkButtonEnabled(false);
    QTimer::singleShot(LinkEnableMs, this, [this] {
        // Re-enabled only when no link is up at that moment.
        if (!m_titleBar->isConnected())
            m_titleBar->setLinkButtonEnabled(true);
    });
    setUpKeyboard();
}

void DR43_MainWindow::relayDataChanged(RequestData* data)
{
    // Drops requests only while the sound field is muted and only when they come from page 7. The
    // relay owns the request, so a dropped one is deleted here after its id is logged.
    if (m_soundFieldMuted && data && sender() && sender() == builtPage(7)) {
        qDebug() << "声场页只显示延时, 不再发送" << data->id;
        delete data;
        return;
    }
    sendRequest(data);
}

void DR43_MainWindow::sendRequest(RequestData* data)
{
    // A null request is ignored.
    if (data)
        handOver(data);
}

void DR43_MainWindow::relaySystemFunc(SystemData* data, bool isEmit)
{
    if (data)
        handOver(data, isEmit);
}

// Empty slot: calling it does nothing, as with the two below.
void DR43_MainWindow::on_Combobox_refresh() { }

void DR43_MainWindow::on_PushButtonConnectclick() { }

void DR43_MainWindow::on_timeout_Music() { }
