/*
 * Builds the title bar's controls, menus and timers, lays the connect and disconnect texts over
 * their buttons, and keeps the children scaled to the bar's size. The constructor needs its order:
 * controls, then menus, then the input/output button, before anything touches those pointers.
 * nameChildren and Init_UI1 come last because they walk the finished set. A single-shot timer
 * starts the first port scan, whose results come back through PortProbe's signals. The first
 * resize records the design rectangle and each later one rescales from it, while children's
 * resizes pass through the bar's event filter to keep the maximize button current.
 */
#include "UI/WidgetTitle_2.h"

#include "CommunicationModule/RequestData.h"
#include "CommunicationModule/SystemData.h"
#include "UI/DialogMode.h"
#include "UI/Kit/GlobalStyle.h"
#include "UI/Model/PortProbe.h"
#include "UI/Widgets/Combobox.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/PushButton.h"
#include "UI/Widgets/PushButtonConnect.h"
#include "UI/Widgets/PushButtonSwitch.h"
#include "config/GlobalXMLConfiguration.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <QResizeEvent>
#include <QTimer>

#include <cmath>
#include <utility>

namespace {

// Language switches, on and off.
const char* const kSheetA
    = "PushButtonSwitch {color:rgba(255,255,255,1);border-image:url(:/res/img/T450_PC/Lan_On.png);}";
const char* const kSheetB = "PushButtonSwitch {color:rgba(255,255,255,1);border-image:url(:/res/img/T450_PC/"
                            "Lan_But.png);}PushButtonSwitch:hover {border-image:url(:/res/img/T450_PC/btn_off.png);}";
// Connect and disconnect buttons.
const char* const kSheetC = "PushButtonTitle { background: transparent;border-image:url(:/res/img/T450_PC/"
                            "no_but1.png);color:rgba(255,255,255,1);font-size:14px;font-weight:400;font-family:"
                            "\"Microsoft YaHei\";color:rgba(255,255,255,1);}";
// The labels over them.
const char* const kSheetD
    = "Label {\r\n  padding: 0;margin: 0;  color:rgba(255,255,255,1); \r\n background:transparent;  }";
const char* const kUnlinkHoverSheet = "PushButtonTitle {border-image:url(:/res/img/T450_PC/no_but1.png);}"
                                      "PushButtonTitle:hover {border-image:url(:/res/img/T450_PC/btn_off.png);}";

} // namespace

WidgetTitle_2::WidgetTitle_2(QWidget* parent)
    : Widget(parent)
{
    // Registering the type lets PortScanReport travel through queued signal connections such as
    // evt_DisConTips.
    qRegisterMetaType<PortScanReport>("PortScanReport");
    // No parent: the unique_ptr owns the dialog and deletes it with the bar.
    m_modeDialog = std::make_unique<DialogMode>(nullptr);
    connect(m_modeDialog.get(), &DialogMode::evt_click, this, &WidgetTitle_2::on_CallClick);
    connect(m_modeDialog.get(), &DialogMode::evt_modeClick, this, &WidgetTitle_2::on_CallModeClick);
    // Connected after the bar's own slots, so Qt runs those first and only then rejects the
    // dialog. A pick of either kind both reaches the bar and closes the dialog.
    connect(m_modeDialog.get(), &DialogMode::evt_click, m_modeDialog.get(), &QDialog::reject);
    connect(m_modeDialog.get(), &DialogMode::evt_modeClick, m_modeDialog.get(), &QDialog::reject);

    setWindowFlags(Qt::FramelessWindowHint);
    buildControls();
    buildMenus();
    // Sets the 1200 × 55 design size before the input/output button is built and the scaler takes
    // its record.
    resize(DesignWidth, DesignHeight);
    buildInputOutputButton();

    m_noiseMuteState = 3;
    // Must follow buildMenus: buildControls does not create this action.
    m_noiseGateThresholdAction->setEnabled(true);

    // These stay built, named and scaled, but out of view. The connect button and port combo are
    // hidden again further down.
    for (QWidget* w : std::initializer_list<QWidget*> { m_saveButton, m_callButton, m_optionsButton, m_routeButton,
             m_connectButton, m_portCombo, m_maximizeButton, m_lowSourceLabel, m_highSourceLabel, m_lowSourceCombo,
             m_highSourceCombo, m_lowSourceLamp, m_highSourceLamp, m_inputOutputButton })
        w->hide();

    // A child of the bar, so it is destroyed with it; each scan outcome arrives as one of these
    // three signals.
    m_probe = new PortProbe(this);
    connect(m_probe, &PortProbe::evt_serialFound, this, &WidgetTitle_2::on_serialFound);
    connect(m_probe, &PortProbe::evt_serialNotFound, this, &WidgetTitle_2::on_serialNotFound);
    connect(m_probe, &PortProbe::evt_tcpDone, this, &WidgetTitle_2::on_tcpDone);

    // One automatic scan: a single shot, stopped as soon as any scan starts.
    m_scanTimer = new QTimer(this);
    m_scanTimer->setSingleShot(true);
    // 2500 ms after construction, unless a scan has stopped the timer earlier.
    m_scanTimer->setInterval(ScanStartMs);
    connect(m_scanTimer, &QTimer::timeout, this, &WidgetTitle_2::on_timeout_sacnCom);
    m_scanTimer->start();

    m_connectTimer = new QTimer(this);
    // Not single-shot: while running it fires every 10 s.
    m_connectTimer->setInterval(10000);
    connect(m_connectTimer, &QTimer::timeout, this, &WidgetTitle_2::on_connect_timer);

    m_pressTimer = new QTimer(this);
    m_pressTimer->setSingleShot(true);
    // A precise timer, so the 200 ms and 800 ms press delays are not stretched by Qt's coarse
    // timer tolerance.
    m_pressTimer->setTimerType(Qt::PreciseTimer);
    connect(m_pressTimer, &QTimer::timeout, this, &WidgetTitle_2::pressConnectButton);

    m_tipTimer = new QTimer(this);
    m_tipTimer->setSingleShot(true);
    // String-based connection, checked only at run time: on_timeoutTips must stay declared as a
    // slot.
    connect(m_tipTimer, SIGNAL(timeout()), this, SLOT(on_timeoutTips()));

    m_connectButton->hide();
    m_portCombo->hide();
    // Last, because both walk objects built above. A null pointer in nameChildren's table would
    // crash, and Init_UI1 filters only the children that exist at this point.
    nameChildren();
    Init_UI1();
}

// Object names after the members, for style rules and for finding the controls.
void WidgetTitle_2::nameChildren()
{
    // Every pointer here is dereferenced unchecked, so this must run after buildControls,
    // buildMenus, buildInputOutputButton and the creation of the scan timer.
    const std::pair<QObject*, const char*> names[] = { { m_chineseSwitch, "m_chineseSwitch" },
        { m_englishSwitch, "m_englishSwitch" }, { m_bridgeButton, "m_bridgeButton" }, { m_saveButton, "m_saveButton" },
        { m_callButton, "m_callButton" }, { m_optionsButton, "m_optionsButton" }, { m_routeButton, "m_routeButton" },
        { m_connectButton, "m_connectButton" }, { m_portCombo, "m_portCombo" }, { m_logoLabel, "m_logoLabel" },
        { m_minimizeButton, "m_minimizeButton" }, { m_maximizeButton, "m_maximizeButton" },
        { m_closeButton, "m_closeButton" }, { m_PushbuttLink, "m_PushbuttLink" }, { m_linkLabel, "m_linkLabel" },
        { m_unlinkButton, "m_unlinkButton" }, { m_unlinkLabel, "m_unlinkLabel" }, { m_versionLabel, "m_versionLabel" },
        { m_imageLogoLabel, "m_imageLogoLabel" }, { m_lowSourceLabel, "m_lowSourceLabel" },
        { m_highSourceLabel, "m_highSourceLabel" }, { m_lowSourceCombo, "m_lowSourceCombo" },
        { m_highSourceCombo, "m_highSourceCombo" }, { m_lowSourceLamp, "m_lowSourceLamp" },
        { m_highSourceLamp, "m_highSourceLamp" }, { m_dspSwitch, "m_dspSwitch" }, { m_dspLabel, "m_dspLabel" },
        { m_tipLabel, "m_tipLabel" }, { m_inputOutputButton, "m_inputOutputButton" },
        { m_languageAction, "m_languageAction" }, { m_factoryResetAction, "m_factoryResetAction" },
        { m_firmwareVersionAction, "m_firmwareVersionAction" }, { m_softwareVersionAction, "m_softwareVersionAction" },
        { m_firmwareUpgradeAction, "m_firmwareUpgradeAction" }, { m_sgcAction, "m_sgcAction" },
        { m_noiseGateThresholdAction, "m_noiseGateThresholdAction" }, { m_noiseMuteAction, "m_noiseMuteAction" },
        { m_englishAction, "m_englishAction" }, { m_chineseAction, "m_chineseAction" },
        { m_callAction, "m_callAction" }, { m_saveAction, "m_saveAction" }, { m_importAction, "m_importAction" },
        { m_exportAction, "m_exportAction" }, { m_scanTimer, "m_scanTimer" } };
    for (const auto& entry : names)
        entry.first->setObjectName(QLatin1String(entry.second));
    for (int i = 0; i < 6; ++i) {
        // Numbered from 1: array index 0 becomes m_callSlotAction1 and m_saveSlotAction1.
        m_callSlotActions[i]->setObjectName(QStringLiteral("m_callSlotAction%1").arg(i + 1));
        m_saveSlotActions[i]->setObjectName(QStringLiteral("m_saveSlotAction%1").arg(i + 1));
    }
}

WidgetTitle_2::~WidgetTitle_2()
{
    // The translator is removed from the application before the member that holds it is destroyed.
    if (m_translatorInstalled)
        QCoreApplication::removeTranslator(&m_translator);
    // The menus have no parent, so they are deleted here, submenus before m_mainMenu.
    delete m_languageMenu;
    delete m_callMenu;
    delete m_saveMenu;
    delete m_modeMenu;
    delete m_mainMenu;
}

void WidgetTitle_2::buildControls()
{
    SwitchParamInfo chinese;
    // Only the Chinese switch is set on here; the English one keeps the value init gives it.
    chinese.id = 11;
    chinese.kind = 2;
    m_chineseSwitch = new PushButtonSwitch(this);
    // Placed at (10, 10), and the English one at (88, 10), each 70 × 26, with kSheetA for the on
    // look and kSheetB for the off look.
    PushButtonSwitch::init(m_chineseSwitch, tr(" 中文"), 10, 10, 70, 26, kSheetA, kSheetB, 1, 0, chinese);
    m_chineseSwitch->setValue(1);
    // Each language switch first forwards its change as the language signal and then runs
    // on_SwitchLangue, in connection order.
    connect(m_chineseSwitch, &PushButtonSwitch::evt_valueChanged, this, &WidgetTitle_2::evt_languageChangChinese);
    connect(m_chineseSwitch, &PushButtonSwitch::evt_valueChanged, this, &WidgetTitle_2::on_SwitchLangue);

    SwitchParamInfo english;
    english.id = 12;
    english.kind = 2;
    m_englishSwitch = new PushButtonSwitch(this);
    PushButtonSwitch::init(m_englishSwitch, tr(" English"), 88, 10, 70, 26, kSheetA, kSheetB, 1, 0, english);
    connect(m_englishSwitch, &PushButtonSwitch::evt_valueChanged, this, &WidgetTitle_2::evt_languageChangEnglish);
    connect(m_englishSwitch, &PushButtonSwitch::evt_valueChanged, this, &WidgetTitle_2::on_SwitchLangue);

    const QString titleButton = globalStyle(QStringLiteral("WidgetTitleButton"));
    m_bridgeButton = new PushButtonSystem(this);
    PushButtonSystem::init(m_bridgeButton, tr("桥接"), 1036, 28, 49, 24, titleButton);
    m_bridgeButton->hide();
    connect(m_bridgeButton, &QPushButton::clicked, this, &WidgetTitle_2::on_pushbuttonBridgeClick);
    m_saveButton = new PushButtonSystem(this);
    PushButtonSystem::init(m_saveButton, tr("保存"), 1094, 29, 47, 22, titleButton);
    connect(m_saveButton, &QPushButton::clicked, this, &WidgetTitle_2::on_pushbuttonSaveClick);
    m_callButton = new PushButtonSystem(this);
    PushButtonSystem::init(m_callButton, tr("调用"), 1145, 29, 47, 22, titleButton);
    connect(m_callButton, &QPushButton::clicked, this, &WidgetTitle_2::on_pushbuttonCallClick);

    m_optionsButton = new PushButtonTitle(this);
    PushButtonTitle::init(
        m_optionsButton, tr(" 选项"), 1038, 29, 52, 22, globalStyle(QStringLiteral("WidgetTitleMenu")));

    SwitchParamInfo route;
    route.kind = 2;
    m_routeButton = new PushButtonSwitch(this);
    PushButtonSwitch::init(m_routeButton, tr("路由设置"), 968, 29, 66, 22,
        globalStyle(QStringLiteral("WidgetTitleRoute_ON")), globalStyle(QStringLiteral("WidgetTitleRoute_OFF")), 1, 0,
        route);
    connect(m_routeButton, &QPushButton::clicked, this, &WidgetTitle_2::on_pushbuttonRouteClick);

    m_connectButton = new PushButtonConnect(this);
    // Hidden connect button: its data and system-function requests are forwarded unchanged as the
    // bar's own Widget signals.
    PushButtonConnect::init(m_connectButton, tr(""), 183, 10, 127, 26);
    m_connectButton->setDisconnected(globalStyle(QStringLiteral("WidgetTitleDisconnect")));
    connect(m_connectButton, &PushButton::evt_dataChanged, this, &Widget::evt_dataChanged);
    connect(m_connectButton, &PushButton::evt_systemFunc, this, &Widget::evt_systemFunc);

    m_portCombo = new Combobox(this);
    Combobox::init(m_portCombo, QString(), 318, 12, 98, 23, QStringLiteral("QComboBoxUniversal"), QStringList());
    m_portCombo->setEnabled(false);

    m_logoLabel = new Label(this);
    // The logo's rectangle comes from the XML configuration's "logo" entry rather than fixed
    // numbers, and the label starts hidden.
    Label::initRect(m_logoLabel, QString(), GlobalXMLConfiguration::GetUIWidgetAttributes(QStringLiteral("logo")).rect,
        globalStyle(QStringLiteral("WidgetTitleLogo")));
    m_logoLabel->hide();

    m_minimizeButton = new PushButtonTitle(this);
    PushButtonTitle::init(m_minimizeButton, tr(""), 1101, 4, 27, 22, globalStyle(QStringLiteral("WidgetTitleSmall")));
    // All three window buttons share onClicked through string-based connections.
    connect(m_minimizeButton, SIGNAL(clicked(bool)), this, SLOT(onClicked()));
    m_maximizeButton = new PushButtonTitle(this);
    PushButtonTitle::init(m_maximizeButton, tr(""), 1131, 4, 27, 22, globalStyle(QStringLiteral("WidgetTitleBig")));
    connect(m_maximizeButton, SIGNAL(clicked(bool)), this, SLOT(onClicked()));
    m_closeButton = new PushButtonTitle(this);
    PushButtonTitle::init(m_closeButton, tr(""), 1161, 4, 27, 22, globalStyle(QStringLiteral("WidgetTitleClose")));
    connect(m_closeButton, SIGNAL(clicked(bool)), this, SLOT(onClicked()));

    buildLinkButtons();

    m_versionLabel = new Label(this);
    // m_firmwareVersion is still empty here, so the label starts blank.
    Label::init(m_versionLabel, m_firmwareVersion, 10, 30, 200, 29,
        QStringLiteral("Label{font-family:Microsoft YaHei;font-size:10px;color:#1A1A1A;}"));
    m_versionLabel->hide();
    m_imageLogoLabel = new Label(this);
    Label::init(m_imageLogoLabel, QString(), 452, 5, 300, 50, QString());

    const QString sourceLabel = globalStyle(QStringLiteral("WidgetTitleLabel"));
    m_lowSourceLabel = new Label(this);
    Label::init(m_lowSourceLabel, tr("低优先级音源"), 682, 33, 80, 16, sourceLabel);
    m_highSourceLabel = new Label(this);
    Label::init(m_highSourceLabel, tr("高优先级音源"), 465, 33, 80, 16, sourceLabel);

    m_lowSourceCombo = new Combobox(this);
    // The item order fixes the index handed to on_coboboxIndex: 0 to 3 here, and 0 to 1 for the
    // high-priority combo below.
    Combobox::init(m_lowSourceCombo, QString(), 762, 30, 88, 22, QStringLiteral("QComboBoxUniversal"),
        { tr(" 高电平"), tr(" 低电平"), tr(" 光纤"), tr(" USB声卡") });
    connect(m_lowSourceCombo, SIGNAL(evt_indexChanged(int)), this, SLOT(on_coboboxIndex(int)));
    m_highSourceCombo = new Combobox(this);
    Combobox::init(m_highSourceCombo, QString(), 544, 30, 88, 22, QStringLiteral("QComboBoxUniversal"),
        { tr(" 蓝牙"), tr(" U盘") });
    connect(m_highSourceCombo, SIGNAL(evt_indexChanged(int)), this, SLOT(on_coboboxHighIndex(int)));

    m_lowSourceLamp = new Label(this);
    // The low-priority lamp starts with the ON style and the high-priority lamp with OFF.
    Label::init(m_lowSourceLamp, tr(""), 655, 32, 20, 20, globalStyle(QStringLiteral("WidgetTitleLabel_ON")));
    m_highSourceLamp = new Label(this);
    Label::init(m_highSourceLamp, tr(""), 438, 32, 20, 20, globalStyle(QStringLiteral("WidgetTitleLabel_OFF")));

    SwitchParamInfo dsp;
    // The DSP switch starts in state 1 under id 39 and is hidden, as are its label and the tip
    // label.
    dsp.state = 1;
    dsp.id = 39;
    dsp.kind = 2;
    m_dspSwitch = new PushButtonSwitch(this);
    PushButtonSwitch::init(m_dspSwitch, tr(""), 925, 3, 70, 23, globalStyle(QStringLiteral("PushButtonDSP_on")),
        globalStyle(QStringLiteral("PushButtonDSP_off")), 1, 0, dsp);
    m_dspSwitch->hide();
    connect(m_dspSwitch, &PushButtonSwitch::evt_valueChanged, this, &WidgetTitle_2::on_SwitchChanged_DSP);

    m_dspLabel = new Label(this);
    Label::init(m_dspLabel, QStringLiteral("DSP:"), 895, 10, 40, 12, globalStyle(QStringLiteral("LabelText")));
    m_dspLabel->hide();
    m_tipLabel = new Label(this);
    Label::init(m_tipLabel, QStringLiteral("DSP:"), 1000, 10, 100, 12, globalStyle(QStringLiteral("styleLabelWarn")));
    m_tipLabel->hide();
}

void WidgetTitle_2::buildLinkButtons()
{
    m_PushbuttLink = new PushButtonTitle(this);
    PushButtonTitle::init(m_PushbuttLink, QString(), 203, 10, 100, 26, QLatin1String(kSheetC));
    m_PushbuttLink->setText(tr("联机"));
    m_PushbuttLink->setEnabled(true);
    connect(m_PushbuttLink, &QPushButton::clicked, this, &WidgetTitle_2::on_PBlinke);
    m_linkLabel = new Label(this);
    // Cleared so that only the label shows the text. The label copies the button's geometry, so it
    // must come after init has placed the button.
    m_PushbuttLink->setText(QString());
    m_linkLabel->setGeometry(m_PushbuttLink->geometry());
    m_linkLabel->setStyleSheet(QLatin1String(kSheetD));
    m_linkLabel->setText(tr("联机"));

    m_unlinkButton = new PushButtonTitle(this);
    PushButtonTitle::init(m_unlinkButton, QString(), 318, 10, 100, 26, QLatin1String(kUnlinkHoverSheet));
    m_unlinkButton->setText(tr("断开"));
    m_unlinkButton->setStyleSheet(QLatin1String(kSheetC));
    m_unlinkButton->setEnabled(true);
    connect(m_unlinkButton, &QPushButton::clicked, this, &WidgetTitle_2::on_PBlinke);
    m_unlinkLabel = new Label(this);
    m_unlinkButton->setText(QString());
    m_unlinkLabel->setGeometry(m_unlinkButton->geometry());
    m_unlinkLabel->setStyleSheet(QLatin1String(kSheetD));
    m_unlinkLabel->setText(tr("断开"));

    // The texts lie over the buttons; clicks go through to the buttons below.
    for (Label* label : { m_linkLabel, m_unlinkLabel }) {
        label->raise();
        label->setAlignment(Qt::AlignCenter);
        label->setAttribute(Qt::WA_TransparentForMouseEvents, true);
        label->setStyleSheet(QLatin1String(kSheetD));
        label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        // A fixed 12-point Arial for now; resizeEvent later replaces it with a size scaled from
        // the bar's width.
        label->setFont(QFont(QStringLiteral("Arial"), 12));
    }
}

void WidgetTitle_2::buildInputOutputButton()
{
    m_inputOutputButton = new QPushButton(this);
    m_inputOutputButton->setText(tr("输出设置"));
    m_inputOutputButton->setGeometry(898, 29, 66, 22);
    m_inputOutputButton->setStyleSheet(globalStyle(QStringLiteral("WidgetTitleInputAndOutputButton")));
    // Checkable and unchecked at start; the click reaches
    // on_pushbuttonInputAndOutputSettingClicked through a string-based connection.
    m_inputOutputButton->setCheckable(true);
    m_inputOutputButton->setChecked(false);
    connect(m_inputOutputButton, SIGNAL(clicked(bool)), this, SLOT(on_pushbuttonInputAndOutputSettingClicked()));
}

void WidgetTitle_2::Init_UI1()
{
    // Every child present now, timers and the probe included, gets the bar as its event filter;
    // children added later are not filtered.
    for (QObject* object : children())
        object->installEventFilter(this);
    // Edits and combo boxes take the face from the first rescale on; the design is the
    // bar's size at its first resize.
    PageScaler::Rules rules;
    rules.extra = { { "QSlider", PageScaler::Sliders } };
    rules.align = PageScaler::Rules::NoEdits;
    rules.styleCombos = rules.styleEdits = rules.containers = false;
    rules.restyleAlways = true;
    // The scaler takes its record of the children now, and rescale in resizeEvent works from that
    // record.
    m_scaler.record(this, rules);
}

QRect WidgetTitle_2::scaledRect(const QRect& design, float sx, float sy)
{
    // Each edge is scaled, then truncated toward zero: design (1036, 28, 49, 24) with sx 1.5 and
    // sy 2 gives (1554, 56, 73, 48), since 49 × 1.5 = 73.5 drops to 73.
    return QRect(static_cast<int>(std::trunc(design.x() * sx)), static_cast<int>(std::trunc(design.y() * sy)),
        static_cast<int>(std::trunc(design.width() * sx)), static_cast<int>(std::trunc(design.height() * sy)));
}

void WidgetTitle_2::resizeEvent(QResizeEvent* event)
{
    Widget::resizeEvent(event);
    // geometry() is in the parent's coordinates, so the design keeps the bar's position as well as
    // its size.
    const QRect now = geometry();
    // The first resize only records the current geometry as the design and rescales nothing.
    if (!m_designRectSet) {
        m_scaler.setDesign(now);
        m_designRectSet = true;
        return;
    }
    const QRect design = m_scaler.design();
    // Guards the division below against a zero-sized design.
    if (design.width() <= 0 || design.height() <= 0)
        return;
    const float sx = float(now.width()) / float(design.width());
    QFont font(QStringLiteral("Arial"));
    // The font follows the width ratio alone. Design width 1200 shown at 1800 gives sx 1.5 and 15
    // points; at 90 wide, 0.75 truncates to 0 and qMax lifts it to 1.
    font.setPointSize(qMax(1, static_cast<int>(std::trunc(10.0f * sx))));
    m_scaler.rescale(this);

    // After rescale has moved the buttons, the labels are laid back over them, and the scaled font
    // is the last one set on them.
    m_linkLabel->setGeometry(m_PushbuttLink->geometry());
    m_unlinkLabel->setGeometry(m_unlinkButton->geometry());
    for (Label* label : { m_linkLabel, m_unlinkLabel }) {
        label->setFont(font);
        label->setPalette(whiteText(label->palette()));
    }
}

bool WidgetTitle_2::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true consumes the event: the watched child never handles its own resize or
    // window-state change, and the bar refreshes the maximize button instead.
    if (event->type() == QEvent::Resize || event->type() == QEvent::WindowStateChange) {
        updateMaximize();
        return true;
    }
    return Widget::eventFilter(watched, event);
}

void WidgetTitle_2::mousePressEvent(QMouseEvent* event)
{
    // Only the left button counts; its global position is kept as x, then y in m_pressPos.
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        const QPoint global = event->globalPos();
        m_pressPos[0] = global.x();
        m_pressPos[1] = global.y();
    }
}

void WidgetTitle_2::mouseReleaseEvent(QMouseEvent* event)
{
    // Any other button's release leaves m_pressed as it was.
    if (event->button() == Qt::LeftButton)
        m_pressed = false;
}

// The title bar never moves the window: the caption bar does.
void WidgetTitle_2::mouseDoubleClickEvent(QMouseEvent* event)
{
    Q_UNUSED(event)
}

void WidgetTitle_2::mouseMoveEvent(QMouseEvent* event)
{
    // Ignored whatever m_pressed holds, so dragging over the bar does nothing.
    Q_UNUSED(event)
}
