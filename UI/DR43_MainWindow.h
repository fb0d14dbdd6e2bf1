#pragma once

#include "CommunicationModule/CommunicationWorker.h"
#include "CommunicationModule/HidBackend.h"
#include "UI/Kit/Widget.h"
#include "UI/LanguageNum.h"
#include "UI/Model/PortScanReport.h"
#include "UI/Page.h"
#include "UI/PageScaler.h"
#include "VirtualDeviceModule/ModeFile.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QIODevice>
#include <QList>
#include <QMap>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <array>
#include <functional>
#include <cstdint>
#include <memory>
#include <optional>

class ChannelFace;
class DialogReset;
class InputPage;
class Label;
class LineEditNum;
class PushButtonSwitch;
class PushButtonSwitchText;
class QLabel;
class QPushButton;
class QTimer;
class Slider;
class DeviceChangeNotifier;
class WidgetBottom_2;
class OutputPage;
class WidgetCurveConfig;
class WidgetCenter;
class WidgetEffect;
class WidgetMainOutPut;
class WidgetMic;
class WidgetMusic;
class WidgetRouteSetting;
class WidgetScroll2;
class WidgetSound;
class WidgetSub;
class WidgetSurround;
class WidgetSystem;
class WidgetTitle_2;
class WidgetTitle_3;
class WidgetTop_2;
class WidgetWireless;
struct DR41ModeFilePFInfo;
struct RequestData;
struct SystemData;

// The application's one top-level window (frameless, 1200 x 730): caption and title
// bars, one equaliser area per channel, the bottom bar, the channel buttons, the
// navigation column with the volume strip, the pages, the work-mode and equaliser
// buttons and the transfer boxes. It relays every child's request to the device layer,
// dispatches the unit's values to the part that shows them and shows results in dialogs.
//
// The pages of the input, output and system subsystems are placed by their own code
// (DR43_MainWindowPages.cpp); while a page is not built its hooks do nothing.
class DR43_MainWindow : public Widget
{
    Q_OBJECT
public:
    static constexpr int DesignWidth = 1200;
    static constexpr int DesignHeight = 730;
    static constexpr int ChannelCount = 17;
    static constexpr int PageCount = 10;
    static constexpr int WirelessPageIndex = 9;
    static constexpr int InputCacheSize = 3577;
    static constexpr int OutputCacheSize = 4053;
    static constexpr int LoadingCloseMs = 2000;
    static constexpr int ModeFileLoadingMs = 9000;
    static constexpr int PagesHideMs = 400;
    // This long after the window's first paint the pages not built yet are built while
    // it idles; while the link waits for the unit the builder looks again every
    // IdleRetryMs. A read-all is taken as over at the latest ReadAllWaitMs after it began.
    static constexpr int IdleBuildMs = 1500;
    static constexpr int IdleRetryMs = 250;
    static constexpr int ReadAllWaitMs = 15000;
    // Every page slot, its page built while idling if it is built on first use, and the
    // routing view (RoutingIdleStep), each drawn once while hidden; then the bottom bar
    // built (BottomBarIdleStep).
    static constexpr int IdlePageCount = PageCount + 2;
    static constexpr int RoutingIdleStep = 100;
    static constexpr int BottomBarIdleStep = 101;
    static constexpr int LinkEnableMs = 5000;
    static constexpr int TipShowMs = 7250;
    static constexpr int BankLockMs = 2000;
    static constexpr int ViewSwitchNoticeMs = 2000;
    static constexpr int SendAllNoticeMs = 5050;
    // Magic of a mode file.
    static constexpr char ModeFileMagic[] = "KT506";
    // One colour per channel button.
    static const std::array<const char*, ChannelCount> ChannelColours;

    explicit DR43_MainWindow(Widget* parent = nullptr);
    ~DR43_MainWindow() override;

    // The language of a language file's bytes: 0 English only for a first byte 0;
    // any other byte, an empty or a missing file mean Chinese (1).
    static int languageOfFileBytes(const QByteArray& bytes);
    // Number of channel buttons for a configured count: at most one per colour.
    static int channelButtonCount(int configured);
    // The picture of a "WidgetMain" sheet made only of the window's border-image rule;
    // empty for any other sheet (which is then set on the window as it is).
    static QString borderImageOf(const QString& sheet);
    // Channel name table: "1".."17" -> {"0": input-view name, "1": output-view name}.
    static QVariantMap channelTextMap();
    // The port report's text: what the search did, port by port, then the TCP probe.
    static QString portReportText(const PortScanReport& report, bool chinese);

    void readTextFile(const QString& path);
    void writeBinaryFile(const QString& path);
    void m_SaveModeFile_Init();
    void collectScaleChildren();
    void initNavigation();

    // Read-only views for the start-up code and the tests.
    WidgetTitle_2* titleBar() const { return m_titleBar; }
    WidgetTitle_3* captionBar() const { return m_captionBar; }
    // The bottom bar, built on first use (DR43_MainWindowBar.cpp); isBottomBarBuilt asks
    // without building.
    WidgetBottom_2* bottomBar();
    bool isBottomBarBuilt() const { return m_bottomBar != nullptr; }
    WidgetMainOutPut* mainOutPut() const;
    // The area of a channel once it is built (null before); channelArea builds it on
    // first use (DR43_MainWindowAreas.cpp).
    WidgetTop_2* channelTop(int channel) const
    {
        return channel >= 1 && channel <= ChannelCount ? m_areas[size_t(channel - 1)].area : nullptr;
    }
    WidgetTop_2* channelArea(int channel);
    bool isChannelAreaBuilt(int channel) const { return channelTop(channel) != nullptr; }
    // The band editor's EQ pass of the channel's area for the current bank.
    int channelEQPass(int channel) const;
    // Its band pass mask as the band editor holds it (or will, once built).
    uint32_t channelPassMask(int channel) const;
    // A mode file's channel record as far as the channel's equaliser fills it (crossover,
    // EQ pass, bands); the strip's and the seat page's fields stay zero.
    ModeFile::ChannelRecord channelEqualiserRecord(int channel) const;
    // Orders for every channel area, remembered for the areas built later.
    void setAreasBalance(bool flag);
    void setAreasInputAndOutput(bool flag);
    // Built first if it is not yet.
    WidgetWireless* wirelessPage();
    QWidget* currentWidget() const { return m_currentWidget; }
    int currentChannel() const { return m_currentChannel; }
    int currentPage() const { return m_currentPage; }
    int previousPage() const { return m_previousPage; }
    int language() const { return m_language; }
    const QList<PushButtonSwitch*>& channelButtons() const { return m_channelButtons; }
    const QList<PushButtonSwitch*>& pageButtons() const { return m_pageButtons; }
    const QList<Label*>& pageLabels() const { return m_pageLabels; }
    const QList<Label*>& volumeLabels() const { return m_volumeLabels; }
    const QList<Label*>& modeLabels() const { return m_modeLabels; }
    Slider* volumeSlider(int source) const;
    LineEditNum* volumeEdit(int source) const;
    int volumeLimit(int source) const;
    DialogReset* loadingDialog() const { return m_loadingDialog.get(); }
    DialogReset* viewLoadingDialog() const { return m_viewLoadingDialog.get(); }
    Label* loadingLabel() const { return m_loadingLabel; }
    Label* viewLoadingLabel() const { return m_viewLoadingLabel; }
    Label* dspSwitchLabel() const { return m_dspSwitchLabel; }
    PushButtonSwitchText* dspSwitch() const { return m_dspSwitch; }
    QTimer* closeButtonTimer() const { return m_closeButtonTimer; }
    QTimer* startTimer() const { return m_startTimer; }
    WidgetScroll2* channelScroll() const { return m_channelScroll; }
    QWidget* channelColumn() const { return m_channelColumn; }
    QPushButton* scrollUpButton() const { return m_scrollUpButton; }
    QPushButton* scrollDownButton() const { return m_scrollDownButton; }
    PushButtonSwitch* modeButton(int index) const; // 0 Manual, 1 Auto, 2 Sing, 3 Disco, 4 EQ reset, 5 EQ pass
    const std::array<uint32_t, 16>& passWords() const { return m_passWords; }
    const std::array<uint32_t, 24>& inputPassWords() const { return m_inputPassWords; }
    const QByteArray& inputCache() const { return m_inputCache; }
    const QByteArray& outputCache() const { return m_outputCache; }
    bool inputCacheFilled() const { return m_inputCacheFilled; }
    bool outputCacheFilled() const { return m_outputCacheFilled; }
    // The 6,593 bytes of a mode file built from both caches and both views' pass masks.
    QByteArray modeFileContent() const;
    QTimer* bankLockTimer() const { return m_bankLockTimer; }
    bool isSendingAll() const { return m_sendAllRunning; }
    DeviceChangeNotifier* deviceNotifier() const { return m_deviceNotifier; }
    // Built first if it is not yet.
    WidgetSystem* systemPage();
    Label* backgroundLabel(int index) const { return m_backgroundLabels.at(static_cast<size_t>(index)); }
    // A page by navigation index (null while not built), built first if it is built on first
    // use; isPageBuilt asks without building. And the routing page.
    Widget* page(int index);
    // The navigation index of the page that shows a record block (-1 for none).
    static int pageOfBlock(int block);
    bool isPageBuilt(int index) const { return index >= 0 && index < PageCount && m_slots[size_t(index)].page; }
    // Whether the pages built on first use are also built while the shown window idles
    // (on by default).
    void setPagesBuiltWhenIdle(bool enabled) { m_pagesBuiltWhenIdle = enabled; }
    // Whether every page built while the window idles is built and drawn off screen.
    bool idlePagesReady() const { return m_pagesWarmed.size() == IdlePageCount; }
    // A probe, the read-all or a transfer waits for the unit: no long work on this
    // thread may hold its answer up.
    bool isLinkWaiting() const;
    WidgetRouteSetting* routeSetting() const { return m_routeSetting; }

    // Places a page in its slot (buildPages; tests put their own).
    void setPage(int index, Page* page);
    // What shows a channel's fields beside its area: the bottom bar (the strip fields of
    // its record) and the routing page (its route row); tests put their own.
    enum class ChannelPart { Strip, Route };
    void setChannelFace(ChannelPart part, ChannelFace* face) { m_channelFaces[size_t(part)] = face; }

signals:
    void evt_CommunicationMode(CommunicationMode mode);
    // evt_dataChanged and evt_systemFunc (Widget's) carry every request to the device layer.
    void evt_RealData();

public slots:
    // The port report of a search that found no unit.
    void on_DisConTips(const PortScanReport& report);
    void on_Combobox_refresh();
    void on_Switch_Language();
    void on_PushButtonConnectclick();
    void on_timeout_Music();
    void on_Tips(int num);
    void on_Change_Delay(int num, int val);
    void on_Sound_Delay(int num, int val);
    void on_Auto_Change();
    void on_work_mode(int num);
    void on_work_Select(int num);
    void on_Sing_Disco();
    void on_Music_Volume_Max(int val);
    void on_Mic_Volume(int val);
    void on_languageChangChinese();
    void on_languageChangEnglish();
    void on_Echo_Volume(int val);
    void on_EQPass(int num, int val);
    void on_top_music(float value);
    void on_top_mic(float value);
    void on_top_echo(float value);
    void on_Switch_Widget();
    void on_saveFile(QString strPath);
    void on_loadFile(QString strPath);
    void on_PC_Send_Data();
    void on_ClearFocus();
    void on_Tip_Show();
    void on_updateUi(RequestData* data);
    void on_systemResult(SystemData* data);
    void on_languageChanged(LANGUAGE_NUM language);
    void on_channelChecked(int num);
    void on_saveModeFile(QString str);
    void on_saveModeFile2(QString str);
    void on_cacheModeFile();
    void on_loadModeFile(QString str);
    void on_balanceClicked(bool flag);
    void on_DSPSwitch(int value);
    void on_routeSwitch(bool value);
    void on_routeDisabled(bool value);
    void on_resetUI();
    void on_soundSourceChanged(int value);
    void On_chButsChanged();
    void on_inputAndOutputClicked(bool flag);
    void On_ScrollChanged();
    void on_widgetTopShowLoadingDialog(bool value);
    void on_buttonDSPSwitch_clicked();
    void on_timeout();
    void on_PEQ_REST();
    void on_PEQ_PASS();
    void on_timeout1();
    void hideOrShowChannel();
    QVariantMap initChannelTextMap();

    // Relays of the children's requests: passed on while the device layer listens,
    // deleted otherwise (nobody else would own them).
    void relayDataChanged(RequestData* data);
    void relaySystemFunc(SystemData* data, bool isEmit);

    // USB devices arriving and leaving, as the device notifier reports them (logged).
    void on_deviceArrived(const QString& name, quint16 vid, quint16 pid);
    void on_deviceRemoved(const QString& name, quint16 vid, quint16 pid);

public:
    // The notifier whose USB arrivals and removals the window logs; the window owns it
    // (the constructor installs the platform's).
    void setDeviceNotifier(DeviceChangeNotifier* notifier);
    // Nothing calls it: on Windows it registers the window for HID interface
    // notifications; elsewhere it checks that the notifier watches.
    void RegisterDevice();
    // Nothing calls these: the unit's USB HID interfaces (vendor 0x6666, product 0x1234)
    // that can be opened, counted and handed to the title bar's port list ("USB1"...).
    static constexpr quint16 UsbVendorId = 0x6666;
    static constexpr quint16 UsbProductId = 0x1234;
    int scanPorts();
    // Opens the interface the scan stands at, checks its ids and closes it again.
    bool open(QIODevice::OpenMode mode);
    bool isUsbDeviceFound() const { return m_usbDeviceFound; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
#ifdef Q_OS_WIN
    // Device-change messages: logged, and interface arrivals and removals handed to the
    // notifier; never taken from the default handling.
    bool nativeEvent(const QByteArray& eventType, void* message, long* result) override;
    bool winEvent(void* message, long* result);
#endif

private:
    // Where the pages meet the window (DR43_MainWindowPages.cpp), through their slots.
    //
    // Page records by block (0 music, 1 microphone, 3 echo, 4 reverb, 5 main output,
    // 6 centre, 7 subwoofer, 8 surround): the page's get-data record (a page not built
    // yet answers by its class's rules); and its set-data function (shows, sends nothing;
    // kept for a page not built yet).
    bool readPageRecord(int block, uint8_t* record, int size);
    void applyPageRecord(int block, const uint8_t* record, int length);
    // A page not built yet: its slot keeps the record, and answers by its class's rule.
    void keepRecord(int block, const uint8_t* record, int length);
    bool readKeptRecord(int block, uint8_t* record, int size);
    // The band editor of equaliser page index 0..6, null for other pages.
    WidgetCurveConfig* pageCurveConfig(int index) const;
    // The four output pages: enabled in Manual, greyed in Auto.
    void setOutputPagesEnabled(bool enabled);
    // Focus of the output pages after a work-mode change (afterWorkMode) or a bank switch.
    void clearOutputPagesFocus(bool afterWorkMode);
    // Records the proportions of a page built after start: against the present size when
    // it was placed for it, else against the design size, where it then is placed anew.
    void recordLatePage(QWidget* page, bool placedForPresentSize);

    // Construction steps (DR43_MainWindow.cpp).
    void buildBars();
    void buildChannelAreas();

    // Channel areas built on first use (DR43_MainWindowAreas.cpp).
    void initChannelModels();
    WidgetTop_2* makeChannelArea(int channel);
    WidgetTop_2* buildChannelArea(int channel);
    void buildAreaEditors(WidgetTop_2* top);
    void applyAreaState(WidgetTop_2* top);
    void reloadAreaBands(WidgetTop_2* top, int eqPass);
    void retranslateArea(WidgetTop_2* top);
    static void applyAreaInputAndOutput(WidgetTop_2* top, bool flag);
    void retranslateAreas();
    void loadAreaBackgrounds();
    void setAreaPassMask(int channel, uint32_t mask);
    void applyAreaBands(int channel, const uint8_t* bands, int pass);
    void applyAreaCrossover(int channel, DR41ModeFilePFInfo* crossover);
    void on_areaFreqTypeChanged(int index, int value);
    void buildChannelColumn();
    void buildTransferBoxes();
    void buildModeButtons();
    void connectTitleBar();
    void finishConstruction();
    DialogReset* makeTransferBox(Label** label, bool closeButtonHidden);

    // Device data (DR43_MainWindowDispatch.cpp).
    void showVolume(int source, float value);
    void applyVolumeLimit(int source, int value);
    void showLinkTimeout();
    void applyChannelRecord(int channel, const QByteArray& record, bool inputView);
    void applyInputPassMasks(const RequestData& data);
    void applyLinkRecord(const uint8_t* record, int length);
    void applyModuleReport(const RequestData& data);

    // Results (DR43_MainWindowResults.cpp).
    void showTransferFailed(int code, const QString& path, int id = 0, int block = 0);
    void showConnectResult(int value);

    // Language (DR43_MainWindowLanguage.cpp).
    void applyLanguage(int language);
    void applyCaptionTable(bool chinese);
    void setWindowTitleFor(bool chinese);

    // Notices (DR43_MainWindowNotices.cpp).
    DialogReset* makeMessageDialog(const QString& text);
    // The text's label sized for its lines and centred where one line sits; the box
    // grows when they need more room.
    static void placeMessageText(DialogReset* dialog, QLabel* label);
    void runMessageDialog(DialogReset* dialog);
    // The self-closing "data transfer" notice, a child of the window or a window of its own.
    void showSelfClosingNotice(int ms, bool ownWindow = false);
    // A message dialog with text (modal, deleted when it closes). While one is open,
    // a new text is added under the ones it shows (each text once).
    void showMessage(const QString& text);
    void showBackupSaved(const QString& path);

    // Work mode (DR43_MainWindowWorkMode.cpp).
    void enterWorkMode(bool manual);
    void updateBankButtons();
    void switchOutputBanks(bool toDisco);
    void syncEQPassButton();
    int currentEqualiserPage() const;

    // Page records (DR43_MainWindowRecords.cpp).
    void showPageRecord(int block, const uint8_t* record, int length);
    bool storePageBlock(int block);
    // Stores the bank (Disco when discoBank) of an output page's record into its slot.
    bool storeOutputBank(int block, bool discoBank);
    void sendAllRow(int row, const QByteArray& store);
    void sendHeartbeatSwitch(int value);

    // Mode-file cache (DR43_MainWindowModeFile.cpp).
    QByteArray channelRecord(int channel, bool outputView);
    void cacheView(bool inputView);

    // Sends a write the window builds itself.
    void sendRequest(RequestData* data);

    // Page hooks (DR43_MainWindowPages.cpp): each page's own code fills them in.
    // The page at a navigation index once built (null before).
    Page* builtPage(int index) const;
    // The navigation index of a page, -1 for any other widget.
    int pageIndexOf(const QWidget* widget) const;
    void buildPages();
    void connectPages();
    bool isEqualiserPage(QWidget* widget) const;
    void storeLeftPage(int previousPage);
    void refreshPageView(int index);
    void setPagesLanguage(int language);
    void setPagesWindowState(bool maximized);
    void syncPageGeometry();
    void restylePageHandles(bool maximized);
    void showSystemValue(int id, const RequestData& data);
    void clearPageFocus();
    void fillPageRecords();
    void showRoutePage(bool visible);

    // The bottom bar built after start (DR43_MainWindowBar.cpp): as at start, then what the
    // window told it before replayed. Until then one stand-in holds the place of its fields
    // in the focus groups, and a read of its strip builds it.
    void buildBottomBar();
    QList<QWidget*> barFocusWidgets();
    ChannelFace* channelFace(ChannelPart part);
    void setBarEnabled(bool enabled);
    // Output strip and seat delays (the bottom bar's channel strip and seat page).
    void linkPassSwitches();
    // Strip item n takes the pass switch of channel n's area once its editors exist.
    void linkPassSwitch(int channel);
    // A report for a page that shows values rather than records (system, wireless): the
    // parameter, its function byte, its payload and, for a start volume, the limit it was
    // shown under.
    struct KeptValue
    {
        int id = 0;
        int function = 0;
        QByteArray payload;
        int limit = 0;
    };
    static KeptValue keptValueOf(const RequestData& data, int limit = 0);
    // Shown on page index now, or kept in its slot, in order, until it is built.
    void showPageValue(int index, const KeptValue& value);
    void applyPageValue(Page* page, const KeptValue& value);
    // The system page (DR43_MainWindowPagesSystem.cpp), built on first use.
    Page* buildSystemPage();
    // What the system page does at start while it is not built yet: the unit's access
    // point, and the backups listed then.
    void keepSystemPageStart();
    void showSystemPageValue(int id, const RequestData& data);
    void applySystemValue(WidgetSystem* page, const KeptValue& value);
    void systemPageShown();
    void retranslateStrip(LANGUAGE_NUM language);
    void retranslateRouting();
    // Input pages: music, microphone, echo/reverb, sound field, routing (DR43_MainWindowPagesInput.cpp).
    void buildInputPages();
    void buildRoutePage();
    void connectInputPages();
    void showInputSystemValue(int id, const RequestData& data);
    // The microphone (1), effect (2) and sound-field (7) pages are built on first use.
    Page* buildInputPage(int index);
    // A page built on first use: its slot's class built as at start, then what the slot
    // kept replayed, then its signals connected.
    Page* buildSlotPage(int index);
    void replayKept(int index);
    void connectPage(Page* page);
    void syncEqualiserPage(QWidget* page, const QRect& pageRect, const QRect& curveRect);
    // Builds a page as at start-up (focus groups, texts, curve model).
    void constructAsAtStart(const std::function<void()>& construct);
    // Builds and draws the pages built on first use while the shown window idles.
    void buildPagesWhenIdle();
    // Starts the idle page building once, from the first paint.
    void startIdleBuild();
    void restyleEqualiserPage(int index, bool maximized);
    // The four output pages' share of the window (DR43_MainWindowPagesOutput.cpp): the
    // main output page (index 3) and the surround, centre and subwoofer pages (4, 5, 6).
    void buildOutputPages();
    // The surround, centre and subwoofer pages are built on first use (page(index)).
    Page* buildOutputPage(int index);
    // Stacks a page with a higher index than the main output page's where it stood when
    // every page was built at start, its controls in the Tab order there (before next's).
    void stackAsAtStart(Page* page, int index);
    void chainBefore(QWidget* page, QWidget* next);
    // The wireless microphone page (DR43_MainWindowWireless.cpp), built on first use.
    Page* buildWirelessPage();
    void applyWirelessValue(WidgetWireless* page, const KeptValue& value);
    void requestWirelessChannels();
    void showWirelessReport(const RequestData& data);

    // Keyboard and layout.
    void rescaleChildren();
    // The window's own focus at start, the rule for the focus and the application-wide
    // Control+F1 (DR43_MainWindowKeyboard.cpp).
    void setUpKeyboard();
    // The Tab stops in the order Tab walks them; also placed there if it is no stop.
    QList<QWidget*> tabOrder(QWidget* also = nullptr);
    // The part of the window a stop lies in, in Tab order.
    int tabSection(const QWidget* control) const;
    void openLogWindow();

    // Applies the "WidgetMain" look. Its one rule, a border-image of the window, is
    // painted here: a sheet on the window itself would put every descendant of all 17
    // channel areas under style-sheet styling. Other sheets are set as they are.
    void applyWindowStyle();

    // Handle styles for the resize handler: 15 px, 19 px, selected 15 px, selected 19 px.
    std::array<QString, 4> m_handleStyles;
    std::array<Label*, 5> m_backgroundLabels {};

    // Navigation column and volume strip (initNavigation).
    QList<Label*> m_volumeLabels;
    Slider* m_musicVolumeSlider = nullptr;
    Slider* m_micVolumeSlider = nullptr;
    Slider* m_echoVolumeSlider = nullptr;
    LineEditNum* m_musicVolumeEdit = nullptr;
    LineEditNum* m_micVolumeEdit = nullptr;
    LineEditNum* m_echoVolumeEdit = nullptr;
    QList<PushButtonSwitch*> m_pageButtons;
    QList<Label*> m_pageLabels;
    PushButtonSwitch* m_btnChinese = nullptr;
    PushButtonSwitch* m_btnEnglish = nullptr;

    // Layout captured for the resize handler.
    QRect m_musicRect;
    QRect m_windowRect;
    bool m_firstResizeSeen = false;
    bool m_scaleReady = false;
    PageScaler m_scaler;

    // One slot per page, in navigation order: how a page built on first use is built, the
    // page once built (null before), and what reached it before, replayed when it is
    // built: the last record of each of its blocks as the store holds it (none: none
    // came) and the bank it came in, for an output page each bank's pass as shown (once
    // a record came) and its delay memories, for the sound field its speakers' delays; and the window's
    // last language, enabling and handle style (-1: none yet) and whether a resize
    // placed the equaliser pages.
    struct PageSlot
    {
        std::function<Page*()> build;
        Page* page = nullptr;
        QMap<int, QByteArray> records;
        bool disco = false;
        std::array<int16_t, 2> pass {};
        bool passKept = false;
        std::array<int, 2> delays {};
        std::array<float, 6> speakerDelays {};
        std::array<bool, 6> speakerDelaySet {};
        int language = -1;
        int enabled = -1;
        int handles = -1;
        bool placed = false;
        // The system and wireless pages: the unit's reports in the order they came, and
        // the backups the system page lists (listed once, at start).
        QList<KeptValue> values;
        std::optional<QStringList> backupNames;
    };
    std::array<PageSlot, PageCount> m_slots;
    // The page of a slot as its own class (null while not built, or another class).
    template <typename P> P* pageAt(int index) const
    {
        return qobject_cast<P*>(m_slots[size_t(index)].page);
    }

    // Bottom row.
    PushButtonSwitch* m_btnManual = nullptr;
    PushButtonSwitch* m_btnAuto = nullptr;
    PushButtonSwitch* m_btnSing = nullptr;
    PushButtonSwitch* m_btnDisco = nullptr;
    PushButtonSwitch* m_btnEQReset = nullptr;
    PushButtonSwitch* m_btnEQPass = nullptr;
    QList<Label*> m_modeLabels;

    WidgetTitle_3* m_captionBar = nullptr;
    WidgetTitle_2* m_titleBar = nullptr;
    int m_currentChannel = 1;
    QWidget* m_currentWidget = nullptr;
    WidgetBottom_2* m_bottomBar = nullptr;
    // What the window told the bar before it was built: its last language and enabling
    // (-1: none yet).
    struct BarKept
    {
        int language = -1;
        int enabled = -1;
    };
    BarKept m_barKept;
    WidgetRouteSetting* m_routeSetting = nullptr;
    std::array<ChannelFace*, 2> m_channelFaces {};
    // One slot per channel area (channel n at n - 1), in the shape of the page slots: how
    // the area is built, the area once built (null before), and what reached the channel
    // before the area's editors were built, replayed when they are: the last band pass
    // mask, whether a channel record loaded its bands (with its EQ pass, which becomes the
    // pass of the bank then in force) and which of the two came last, and whether its
    // crossover points were loaded.
    struct AreaSlot
    {
        std::function<WidgetTop_2*()> build;
        WidgetTop_2* area = nullptr;
        uint32_t bandPass = 0;
        bool bandPassSet = false;
        int eqPass = 0;
        int singPass = 0;
        int discoPass = 0;
        bool bandsLoaded = false;
        bool maskAfterBands = false;
        bool crossoverLoaded = false;
    };
    std::array<AreaSlot, ChannelCount> m_areas;
    // Orders given to every area: -1 never, else the last flag; which came last.
    int m_areasBalance = -1;
    int m_areasInput = -1;
    bool m_areasBalanceLast = false;
    bool m_areasRetranslated = false;
    bool m_areasBackgroundsLoaded = false;
    QList<PushButtonSwitch*> m_channelButtons;

    // Transfer boxes: windows of their own, owned here.
    std::unique_ptr<DialogReset> m_loadingDialog;
    // The message box on screen (showMessage), while it is open, and its texts.
    QPointer<DialogReset> m_openMessage;
    QStringList m_openMessageTexts;
    Label* m_loadingLabel = nullptr;
    std::unique_ptr<DialogReset> m_viewLoadingDialog;
    Label* m_viewLoadingLabel = nullptr;

    int m_musicVolumeLimit = 84;
    int m_micVolumeLimit = 84;
    int m_echoVolumeLimit = 84;
    int m_previousPage = 1;
    int m_currentPage = 1;
    int m_language = 1;
    std::array<uint32_t, 16> m_passWords {};
    std::array<uint32_t, 24> m_inputPassWords {};
    QTimer* m_startTimer = nullptr;

    // Channel column: the scroller and its content, until the scroll area lands.
    WidgetScroll2* m_channelScroll = nullptr;
    QWidget* m_channelColumn = nullptr;
    QPushButton* m_scrollUpButton = nullptr;
    QPushButton* m_scrollDownButton = nullptr;

    // Mode-file caches of the input and output view, filled when a view is left or a
    // mode file is saved.
    QByteArray m_inputCache;
    QByteArray m_outputCache;
    bool m_inputCacheFilled = false;
    bool m_outputCacheFilled = false;

    // The other bank button stays locked for 2 s after a bank switch; any later work-mode
    // change cancels the lock.
    QTimer* m_bankLockTimer = nullptr;
    bool m_sendAllRunning = false;
    // While set, the sound-field page's writes are dropped (a delay it only shows).
    bool m_soundFieldMuted = false;
    // Pages built and drawn off screen while the window idled.
    QSet<int> m_pagesWarmed;
    bool m_pagesBuiltWhenIdle = true;
    bool m_idleBuildStarted = false;
    // Since the read-all under way began (invalid: none).
    QElapsedTimer m_readAllSince;
    DeviceChangeNotifier* m_deviceNotifier = nullptr;
    HidInterfaceInfo m_usbInterface; // where scanPorts stands
    bool m_usbDeviceFound = false;

    Label* m_dspSwitchLabel = nullptr;
    PushButtonSwitchText* m_dspSwitch = nullptr;
    QTimer* m_closeButtonTimer = nullptr;
    QString m_backgroundFile;
    QPixmap m_background;
};
