/*
 * Checks the style sheets and pictures compiled into the program's resources. initTestCase loads
 * every sheet under kStyleRoot once, sub-folders before the top folder, into two maps keyed by
 * base name, so a later file with the same base name replaces an earlier one; every test then
 * reads those maps rather than the resources. A small brace parser, a url() extractor and a
 * whitespace stripper serve the checks: listed names resolve to their folders, some names have no
 * sheet, folder counts are fixed, sheets parse and name existing pictures, given texts and
 * templates match, resizable sheets use plain pixel sizes, on and off looks differ, and pictures
 * are large enough.
 */
#include "config/Resources.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>
#include <QtEndian>
#include <QtTest>

// The skin as the program finds it: every style sheet under ":/res/qss/T450_PC/"
// and every picture the sheets and the panels name, read back from the resources.
class TestStyleResources : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void everyStyleNameResolves_data();
    void everyStyleNameResolves();
    void namesWithoutFileStayEmpty_data();
    void namesWithoutFileStayEmpty();
    void folderLayout();
    void sheetsParseAndTheirPicturesExist();
    void givenTextsAreKept_data();
    void givenTextsAreKept();
    void templatesTakeTheirPlaceholders();
    void rescaledSheetsUsePlainSizes_data();
    void rescaledSheetsUsePlainSizes();
    void twoStateLooksDiffer_data();
    void twoStateLooksDiffer();
    void namedPicturesAreSharpPngs_data();
    void namedPicturesAreSharpPngs();
    void ownPicturesAreSvg();

private:
    QMap<QString, QString> m_sheets; // style name -> text, loaded as the style map loads them
    QMap<QString, QString> m_paths; // style name -> resource path
};

// Ends in a slash, so a folder and a file name can be appended directly when building paths.
static const QString kStyleRoot = QStringLiteral(":/res/qss/T450_PC/");

static QByteArray readResource(const QString& path)
{
    QFile file(path);
    // A resource that cannot be opened reads as empty, the same as an empty file; the checks treat
    // both as missing.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

static QString textOf(const QByteArray& bytes)
{
    // Text stops at the first zero byte and is decoded as UTF-8; the bytes 'a{b:c}', a zero, then
    // 'xx' give 'a{b:c}'.
    const int zero = bytes.indexOf('\0');
    return QString::fromUtf8(bytes.constData(), zero < 0 ? bytes.size() : zero);
}

static QString withoutBlanks(QString text)
{
    // Every whitespace character goes, also inside quoted font names, so both sides of a
    // comparison must be stripped alike; 'font-size: 14px;' becomes 'font-size:14px;'.
    return text.remove(QRegularExpression(QStringLiteral("\\s")));
}

// Splits a sheet into rules "selector { declarations }"; false on unbalanced or nested braces.
struct Rule
{
    // Text before the opening brace, trimmed; pseudo-states and sub-controls stay in it, as in
    // 'QScrollBar::handle:vertical'.
    QString selector;
    // Trimmed, non-empty pieces between semicolons, each with a property before its first colon
    // and a value after it.
    QStringList declarations;
};

// Walks the text one rule at a time from pos, finding the next opening and closing brace. Rules
// are appended to *rules, which is not cleared, and *error is set only on failure. Example:
// 'A{x:1;}B{y:2}' gives two rules; 'A{x:1;}}' fails, because after the first rule no opening brace
// is left but a closing one is.
static bool parseSheet(const QString& text, QList<Rule>* rules, QString* error)
{
    int pos = 0;
    while (true) {
        const int open = text.indexOf(QLatin1Char('{'), pos);
        const int close = text.indexOf(QLatin1Char('}'), pos);
        // No opening brace left: the rest must be blank and hold no closing brace, which is the
        // only way out with true.
        if (open < 0) {
            if (close >= 0 || !text.mid(pos).trimmed().isEmpty()) {
                *error = QStringLiteral("text outside a rule: ") + text.mid(pos).trimmed();
                return false;
            }
            return true;
        }
        // Also reached when no closing brace remains, since close is then -1 and below any opening
        // position.
        if (close < open) {
            *error = QStringLiteral("closing brace without an opening one");
            return false;
        }
        // Only a brace opened before this rule closes counts as nesting; one after the close
        // starts the next rule.
        const int nested = text.indexOf(QLatin1Char('{'), open + 1);
        if (nested >= 0 && nested < close) {
            *error = QStringLiteral("nested braces");
            return false;
        }
        Rule rule;
        rule.selector = text.mid(pos, open - pos).trimmed();
        // A rule must name what it styles; text such as '{x:1}' at the start fails here.
        if (rule.selector.isEmpty()) {
            *error = QStringLiteral("rule without selector");
            return false;
        }
        // The body is split on ';'; a trailing semicolon leaves an empty piece, which is skipped.
        const QStringList parts = text.mid(open + 1, close - open - 1).split(QLatin1Char(';'));
        for (const QString& part : parts) {
            const QString declaration = part.trimmed();
            if (declaration.isEmpty())
                continue;
            const int colon = declaration.indexOf(QLatin1Char(':'));
            // colon <= 0 refuses a missing colon (-1) and an empty property (colon at 0); the
            // value after the first colon must be non-blank, so 'border-image:url(:/res/x.png)'
            // passes with its later colons kept in the value.
            if (colon <= 0 || declaration.mid(colon + 1).trimmed().isEmpty()) {
                *error = QStringLiteral("bad declaration: ") + declaration;
                return false;
            }
            rule.declarations << declaration;
        }
        rules->append(rule);
        // Parsing resumes after this rule's closing brace.
        pos = close + 1;
    }
}

static QStringList urlsOf(const QString& text)
{
    QStringList urls;
    // Captures everything between 'url(' and the next ')', trimmed; quotes are not removed, so a
    // quoted url keeps them and fails the ':/res/img/' prefix check later.
    QRegularExpressionMatchIterator it = QRegularExpression(QStringLiteral("url\\(([^)]*)\\)")).globalMatch(text);
    while (it.hasNext())
        urls << it.next().captured(1).trimmed();
    return urls;
}

void TestStyleResources::initTestCase()
{
    // Called before the first resource path is opened.
    initV9Resources();
    // Sub-folders first, then the top folder, each in name order: the order of the style map.
    const QDir root(kStyleRoot);
    QVERIFY(root.exists());
    // Only one level of sub-folders is read; folderLayout fails if any deeper folder exists.
    const QFileInfoList folders
        = root.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name | QDir::IgnoreCase);
    QFileInfoList files;
    // Within each folder files come in case-insensitive name order, and folders themselves in the
    // same order.
    for (const QFileInfo& folder : folders)
        files += QDir(folder.filePath()).entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::Name | QDir::IgnoreCase);
    // Top-folder files come last, so they replace sub-folder files of the same base name.
    files += root.entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& file : files) {
        // The base name is the text before the first dot: 'WidgetMain.qss' gives 'WidgetMain', and
        // a blank before '.qss' stays part of the name.
        const QString name = file.fileName().section(QLatin1Char('.'), 0, 0);
        // QMap::insert replaces an existing key, so both maps describe the same, last loaded file
        // for each name.
        m_sheets.insert(name, textOf(readResource(file.filePath())));
        m_paths.insert(name, file.filePath());
    }
}

void TestStyleResources::everyStyleNameResolves_data()
{
    // An empty folder means the top folder; the others are sub-folder names under kStyleRoot.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("folder");
    // The only sheet expected directly in the top folder, matching the count of one in
    // folderLayout.
    QTest::newRow("WidgetMain") << QStringLiteral("WidgetMain") << QStringLiteral("");
    QTest::newRow("WidgetCarCircle_OFF") << QStringLiteral("WidgetCarCircle_OFF") << QStringLiteral("WidgetCar");
    QTest::newRow("WidgetCarCircle_ON") << QStringLiteral("WidgetCarCircle_ON") << QStringLiteral("WidgetCar");
    QTest::newRow("WidgetCarDelayPic") << QStringLiteral("WidgetCarDelayPic") << QStringLiteral("WidgetCar");
    QTest::newRow("WidgetCarDist_OFF") << QStringLiteral("WidgetCarDist_OFF") << QStringLiteral("WidgetCar");
    QTest::newRow("WidgetCarDist_ON") << QStringLiteral("WidgetCarDist_ON") << QStringLiteral("WidgetCar");
    QTest::newRow("WidgetCarLabelCar") << QStringLiteral("WidgetCarLabelCar") << QStringLiteral("WidgetCar");
    QTest::newRow("WidgetCarLabelText") << QStringLiteral("WidgetCarLabelText") << QStringLiteral("WidgetCar");
    QTest::newRow("WidgetCarLineEdit") << QStringLiteral("WidgetCarLineEdit") << QStringLiteral("WidgetCar");
    QTest::newRow("WidgetChannelButton") << QStringLiteral("WidgetChannelButton") << QStringLiteral("WidgetChannel");
    QTest::newRow("WidgetChannelButton_LINK")
        << QStringLiteral("WidgetChannelButton_LINK") << QStringLiteral("WidgetChannel");
    QTest::newRow("WidgetChannelButton_OFF")
        << QStringLiteral("WidgetChannelButton_OFF") << QStringLiteral("WidgetChannel");
    QTest::newRow("WidgetChannelButton_ON")
        << QStringLiteral("WidgetChannelButton_ON") << QStringLiteral("WidgetChannel");
    QTest::newRow("WidgetChannelButtondB_OFF")
        << QStringLiteral("WidgetChannelButtondB_OFF") << QStringLiteral("WidgetChannel");
    QTest::newRow("WidgetChannelButtondB_ON")
        << QStringLiteral("WidgetChannelButtondB_ON") << QStringLiteral("WidgetChannel");
    QTest::newRow("WidgetChannelLabelText")
        << QStringLiteral("WidgetChannelLabelText") << QStringLiteral("WidgetChannel");
    QTest::newRow("WidgetChannelLabelText2")
        << QStringLiteral("WidgetChannelLabelText2") << QStringLiteral("WidgetChannel");
    QTest::newRow("WidgetChannelLineEdit")
        << QStringLiteral("WidgetChannelLineEdit") << QStringLiteral("WidgetChannel");
    QTest::newRow("WidgetChannelLink_OFF")
        << QStringLiteral("WidgetChannelLink_OFF") << QStringLiteral("WidgetChannel");
    QTest::newRow("WidgetChannelLink_ON") << QStringLiteral("WidgetChannelLink_ON") << QStringLiteral("WidgetChannel");
    QTest::newRow("WidgetChannelMute") << QStringLiteral("WidgetChannelMute") << QStringLiteral("WidgetChannel");
    QTest::newRow("WidgetChannelMute_OFF")
        << QStringLiteral("WidgetChannelMute_OFF") << QStringLiteral("WidgetChannel");
    QTest::newRow("WidgetChannelSlider") << QStringLiteral("WidgetChannelSlider") << QStringLiteral("WidgetChannel");
    QTest::newRow("WidgetChannelSlider_ON")
        << QStringLiteral("WidgetChannelSlider_ON") << QStringLiteral("WidgetChannel");
    QTest::newRow("WidgetChannelSwitchSolo_OFF")
        << QStringLiteral("WidgetChannelSwitchSolo_OFF") << QStringLiteral("WidgetChannel");
    QTest::newRow("WidgetChannelSwitchSolo_ON")
        << QStringLiteral("WidgetChannelSwitchSolo_ON") << QStringLiteral("WidgetChannel");
    QTest::newRow("WidgetConnectButton_OFF")
        << QStringLiteral("WidgetConnectButton_OFF") << QStringLiteral("WidgetConnect");
    QTest::newRow("WidgetConnectButton_ON")
        << QStringLiteral("WidgetConnectButton_ON") << QStringLiteral("WidgetConnect");
    QTest::newRow("WidgetConnectCombox") << QStringLiteral("WidgetConnectCombox") << QStringLiteral("WidgetConnect");
    QTest::newRow("WidgetConnectFunc_OFF")
        << QStringLiteral("WidgetConnectFunc_OFF") << QStringLiteral("WidgetConnect");
    QTest::newRow("WidgetConnectFunc_ON") << QStringLiteral("WidgetConnectFunc_ON") << QStringLiteral("WidgetConnect");
    QTest::newRow("WidgetConnectLabelText")
        << QStringLiteral("WidgetConnectLabelText") << QStringLiteral("WidgetConnect");
    QTest::newRow("WidgetDlgBridgeLink_OFF")
        << QStringLiteral("WidgetDlgBridgeLink_OFF") << QStringLiteral("WidgetDlg");
    QTest::newRow("WidgetDlgBridgeLink_ON") << QStringLiteral("WidgetDlgBridgeLink_ON") << QStringLiteral("WidgetDlg");
    QTest::newRow("WidgetDlgButton") << QStringLiteral("WidgetDlgButton") << QStringLiteral("WidgetDlg");
    QTest::newRow("WidgetDlgClose") << QStringLiteral("WidgetDlgClose") << QStringLiteral("WidgetDlg");
    QTest::newRow("WidgetDlgLineEdit") << QStringLiteral("WidgetDlgLineEdit") << QStringLiteral("WidgetDlg");
    QTest::newRow("WidgetDlgMain") << QStringLiteral("WidgetDlgMain") << QStringLiteral("WidgetDlg");
    QTest::newRow("WidgetDlgMode_OFF") << QStringLiteral("WidgetDlgMode_OFF") << QStringLiteral("WidgetDlg");
    QTest::newRow("WidgetDlgMode_ON") << QStringLiteral("WidgetDlgMode_ON") << QStringLiteral("WidgetDlg");
    QTest::newRow("WidgetDlgModeButton") << QStringLiteral("WidgetDlgModeButton") << QStringLiteral("WidgetDlg");
    QTest::newRow("WidgetDlgNoise_OFF") << QStringLiteral("WidgetDlgNoise_OFF") << QStringLiteral("WidgetDlg");
    QTest::newRow("WidgetDlgNoise_ON") << QStringLiteral("WidgetDlgNoise_ON") << QStringLiteral("WidgetDlg");
    QTest::newRow("WidgetDlgResetLabel") << QStringLiteral("WidgetDlgResetLabel") << QStringLiteral("WidgetDlg");
    QTest::newRow("WidgetDlgTextWarn") << QStringLiteral("WidgetDlgTextWarn") << QStringLiteral("WidgetDlg");
    QTest::newRow("WidgetDlgTitle") << QStringLiteral("WidgetDlgTitle") << QStringLiteral("WidgetDlg");
    // The accessory dialog's looks, given here so that its texts and switches show on the skin.
    for (const char* name :
        { "QLabelSGC", "QDoubleSpinBox", "QSlider", "QFrameLine", "PushButtonSwitchSGC_on", "PushButtonSwitchSGC_off" })
        QTest::newRow(name) << QString::fromLatin1(name) << QStringLiteral("WidgetDlg");
    QTest::newRow("WidgetMainValumeLabelText")
        << QStringLiteral("WidgetMainValumeLabelText") << QStringLiteral("WidgetMainValume");
    QTest::newRow("WidgetMainValumeLineEdit")
        << QStringLiteral("WidgetMainValumeLineEdit") << QStringLiteral("WidgetMainValume");
    QTest::newRow("WidgetMainValumeMute")
        << QStringLiteral("WidgetMainValumeMute") << QStringLiteral("WidgetMainValume");
    QTest::newRow("WidgetMainValumeMute_OFF")
        << QStringLiteral("WidgetMainValumeMute_OFF") << QStringLiteral("WidgetMainValume");
    QTest::newRow("WidgetMainValumeSlider")
        << QStringLiteral("WidgetMainValumeSlider") << QStringLiteral("WidgetMainValume");
    QTest::newRow("WidgetMainValumeSlider_ON")
        << QStringLiteral("WidgetMainValumeSlider_ON") << QStringLiteral("WidgetMainValume");
    QTest::newRow("WidgetNQGFDot_OFF") << QStringLiteral("WidgetNQGFDot_OFF") << QStringLiteral("WidgetNQGF");
    QTest::newRow("WidgetNQGFDot_ON") << QStringLiteral("WidgetNQGFDot_ON") << QStringLiteral("WidgetNQGF");
    QTest::newRow("WidgetNQGFLabel") << QStringLiteral("WidgetNQGFLabel") << QStringLiteral("WidgetNQGF");
    QTest::newRow("WidgetNQGFLineEdit") << QStringLiteral("WidgetNQGFLineEdit") << QStringLiteral("WidgetNQGF");
    QTest::newRow("WidgetNQGFMain") << QStringLiteral("WidgetNQGFMain") << QStringLiteral("WidgetNQGF");
    QTest::newRow("WidgetNQGFPass_OFF") << QStringLiteral("WidgetNQGFPass_OFF") << QStringLiteral("WidgetNQGF");
    QTest::newRow("WidgetNQGFPass_ON") << QStringLiteral("WidgetNQGFPass_ON") << QStringLiteral("WidgetNQGF");
    QTest::newRow("WidgetNQGFReset") << QStringLiteral("WidgetNQGFReset") << QStringLiteral("WidgetNQGF");
    QTest::newRow("WidgetNQGFSlider") << QStringLiteral("WidgetNQGFSlider") << QStringLiteral("WidgetNQGF");
    QTest::newRow("WidgetNQGFSlider1") << QStringLiteral("WidgetNQGFSlider1") << QStringLiteral("WidgetNQGF");
    QTest::newRow("WidgetNQGFSlider_ON") << QStringLiteral("WidgetNQGFSlider_ON") << QStringLiteral("WidgetNQGF");
    QTest::newRow("WidgetNQGFSlider_ON1") << QStringLiteral("WidgetNQGFSlider_ON1") << QStringLiteral("WidgetNQGF");
    QTest::newRow("WidgetPassLabelText") << QStringLiteral("WidgetPassLabelText") << QStringLiteral("WidgetPass");
    QTest::newRow("WidgetPassLineEdit") << QStringLiteral("WidgetPassLineEdit") << QStringLiteral("WidgetPass");
    QTest::newRow("WidgetPassPushButtonL") << QStringLiteral("WidgetPassPushButtonL") << QStringLiteral("WidgetPass");
    QTest::newRow("WidgetPassPushButtonR") << QStringLiteral("WidgetPassPushButtonR") << QStringLiteral("WidgetPass");
    QTest::newRow("WidgetPassSlider") << QStringLiteral("WidgetPassSlider") << QStringLiteral("WidgetPass");
    QTest::newRow("WidgetPassSlider_ON") << QStringLiteral("WidgetPassSlider_ON") << QStringLiteral("WidgetPass");
    QTest::newRow("WidgetPassSlope_OFF") << QStringLiteral("WidgetPassSlope_OFF") << QStringLiteral("WidgetPass");
    QTest::newRow("WidgetPassSlope_ON") << QStringLiteral("WidgetPassSlope_ON") << QStringLiteral("WidgetPass");
    QTest::newRow("LineEditRouteEnable_on")
        << QStringLiteral("LineEditRouteEnable_on") << QStringLiteral("WidgetRoute");
    QTest::newRow("PushButtonRouteItem_off")
        << QStringLiteral("PushButtonRouteItem_off") << QStringLiteral("WidgetRoute");
    QTest::newRow("PushButtonRouteItem_on")
        << QStringLiteral("PushButtonRouteItem_on") << QStringLiteral("WidgetRoute");
    QTest::newRow("WidgetRouteButton") << QStringLiteral("WidgetRouteButton") << QStringLiteral("WidgetRoute");
    QTest::newRow("WidgetRouteInputItem_1")
        << QStringLiteral("WidgetRouteInputItem_1") << QStringLiteral("WidgetRoute");
    QTest::newRow("WidgetRouteInputItem_2")
        << QStringLiteral("WidgetRouteInputItem_2") << QStringLiteral("WidgetRoute");
    QTest::newRow("WidgetRouteLineEdit_OFF")
        << QStringLiteral("WidgetRouteLineEdit_OFF") << QStringLiteral("WidgetRoute");
    QTest::newRow("WidgetRouteLineEdit_ON")
        << QStringLiteral("WidgetRouteLineEdit_ON") << QStringLiteral("WidgetRoute");
    QTest::newRow("WidgetRouteMain") << QStringLiteral("WidgetRouteMain") << QStringLiteral("WidgetRoute");
    QTest::newRow("WidgetRouteReset") << QStringLiteral("WidgetRouteReset") << QStringLiteral("WidgetRoute");
    QTest::newRow("WidgetTitleBig") << QStringLiteral("WidgetTitleBig") << QStringLiteral("WidgetTitle");
    QTest::newRow("WidgetTitleBPConnect") << QStringLiteral("WidgetTitleBPConnect") << QStringLiteral("WidgetTitle");
    // The name keeps its trailing blank, as the file does; namesWithoutFileStayEmpty checks that
    // the name without it has no sheet.
    QTest::newRow("WidgetTitleBPDisconnect (trailing blank)")
        << QStringLiteral("WidgetTitleBPDisconnect ") << QStringLiteral("WidgetTitle");
    QTest::newRow("WidgetTitleButton") << QStringLiteral("WidgetTitleButton") << QStringLiteral("WidgetTitle");
    QTest::newRow("WidgetTitleChoose_OFF") << QStringLiteral("WidgetTitleChoose_OFF") << QStringLiteral("WidgetTitle");
    QTest::newRow("WidgetTitleChoose_ON") << QStringLiteral("WidgetTitleChoose_ON") << QStringLiteral("WidgetTitle");
    QTest::newRow("WidgetTitleClose") << QStringLiteral("WidgetTitleClose") << QStringLiteral("WidgetTitle");
    QTest::newRow("WidgetTitleConnect") << QStringLiteral("WidgetTitleConnect") << QStringLiteral("WidgetTitle");
    QTest::newRow("WidgetTitleDisconnect") << QStringLiteral("WidgetTitleDisconnect") << QStringLiteral("WidgetTitle");
    QTest::newRow("WidgetTitleInputAndOutputButton")
        << QStringLiteral("WidgetTitleInputAndOutputButton") << QStringLiteral("WidgetTitle");
    QTest::newRow("WidgetTitleLabel") << QStringLiteral("WidgetTitleLabel") << QStringLiteral("WidgetTitle");
    QTest::newRow("WidgetTitleLabel_OFF") << QStringLiteral("WidgetTitleLabel_OFF") << QStringLiteral("WidgetTitle");
    QTest::newRow("WidgetTitleLabel_ON") << QStringLiteral("WidgetTitleLabel_ON") << QStringLiteral("WidgetTitle");
    QTest::newRow("WidgetTitleLogo") << QStringLiteral("WidgetTitleLogo") << QStringLiteral("WidgetTitle");
    QTest::newRow("WidgetTitleMenu") << QStringLiteral("WidgetTitleMenu") << QStringLiteral("WidgetTitle");
    QTest::newRow("WidgetTitleRoute_OFF") << QStringLiteral("WidgetTitleRoute_OFF") << QStringLiteral("WidgetTitle");
    QTest::newRow("WidgetTitleRoute_ON") << QStringLiteral("WidgetTitleRoute_ON") << QStringLiteral("WidgetTitle");
    QTest::newRow("WidgetTitleSmall") << QStringLiteral("WidgetTitleSmall") << QStringLiteral("WidgetTitle");
    QTest::newRow("WidgetTopBalanceLine") << QStringLiteral("WidgetTopBalanceLine") << QStringLiteral("WidgetTop");
    QTest::newRow("WidgetTopBalancePic") << QStringLiteral("WidgetTopBalancePic") << QStringLiteral("WidgetTop");
    QTest::newRow("WidgetTopButtonEQ") << QStringLiteral("WidgetTopButtonEQ") << QStringLiteral("WidgetTop");
    QTest::newRow("WidgetTopButtonEQ_ON") << QStringLiteral("WidgetTopButtonEQ_ON") << QStringLiteral("WidgetTop");
    QTest::newRow("WidgetTopButtonQL") << QStringLiteral("WidgetTopButtonQL") << QStringLiteral("WidgetTop");
    QTest::newRow("WidgetTopButtonQR") << QStringLiteral("WidgetTopButtonQR") << QStringLiteral("WidgetTop");
    QTest::newRow("WidgetTopCurve_OFF") << QStringLiteral("WidgetTopCurve_OFF") << QStringLiteral("WidgetTop");
    QTest::newRow("WidgetTopCurve_ON") << QStringLiteral("WidgetTopCurve_ON") << QStringLiteral("WidgetTop");
    QTest::newRow("QComboBoxUniversal") << QStringLiteral("QComboBoxUniversal") << QStringLiteral("WidgetsUniversal");
    QTest::newRow("QComboBoxUniversal1") << QStringLiteral("QComboBoxUniversal1") << QStringLiteral("WidgetsUniversal");
    QTest::newRow("QComboBoxUniversal2") << QStringLiteral("QComboBoxUniversal2") << QStringLiteral("WidgetsUniversal");
    QTest::newRow("QComboBoxUniversal3") << QStringLiteral("QComboBoxUniversal3") << QStringLiteral("WidgetsUniversal");
    QTest::newRow("QFrameLineUniversal") << QStringLiteral("QFrameLineUniversal") << QStringLiteral("WidgetsUniversal");
    QTest::newRow("QLabelUniversal") << QStringLiteral("QLabelUniversal") << QStringLiteral("WidgetsUniversal");
    QTest::newRow("QPushButtonUniversal")
        << QStringLiteral("QPushButtonUniversal") << QStringLiteral("WidgetsUniversal");
}

void TestStyleResources::everyStyleNameResolves()
{
    QFETCH(QString, name);
    QFETCH(QString, folder);
    // Builds the expected path: folder 'WidgetCar' and name 'WidgetCarLineEdit' give kStyleRoot
    // followed by 'WidgetCar/WidgetCarLineEdit.qss'.
    const QString path
        = kStyleRoot + (folder.isEmpty() ? QString() : folder + QLatin1Char('/')) + name + QStringLiteral(".qss");
    QVERIFY2(QFileInfo::exists(path), qPrintable(path));
    QVERIFY(m_sheets.contains(name));
    // Equal paths mean no other file with the same base name replaced this one during loading.
    QCOMPARE(m_paths.value(name), path);
    const QString text = m_sheets.value(name);
    // Blank text would give the named control no style at all.
    QVERIFY(!text.trimmed().isEmpty());
    // Compares decoded characters with raw bytes: a zero byte shortens the text, and so does any
    // multi-byte UTF-8 character, so the sheet must be plain ASCII to pass.
    QCOMPARE(textOf(readResource(path)).size(), readResource(path).size()); // no zero byte cuts it short
    QList<Rule> rules;
    QString error;
    // The parser's message is shown with the sheet's name when it refuses the text.
    QVERIFY2(parseSheet(text, &rules, &error), qPrintable(name + QStringLiteral(": ") + error));
    QVERIFY(!rules.isEmpty());
}

void TestStyleResources::namesWithoutFileStayEmpty_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("DSP switch on look") << QStringLiteral("PushButtonDSP_on");
    QTest::newRow("DSP switch off look") << QStringLiteral("PushButtonDSP_off");
    QTest::newRow("DSP caption") << QStringLiteral("LabelText");
    QTest::newRow("tip label") << QStringLiteral("styleLabelWarn");
    QTest::newRow("band editor panel") << QStringLiteral("WidgetCurveConfig");
    QTest::newRow("disconnect look without its blank") << QStringLiteral("WidgetTitleBPDisconnect");
    QTest::newRow("gain dialog slider") << QStringLiteral("Slider_PF");
    QTest::newRow("gain dialog slider active") << QStringLiteral("Slider_PF_on");
    QTest::newRow("gain dialog edit") << QStringLiteral("LineEditSystemPass");
    QTest::newRow("fixed band editor slider") << QStringLiteral("Slider_vertical");
    QTest::newRow("fixed band editor slider active") << QStringLiteral("Slider_vertical_on");
    QTest::newRow("fixed band editor pass on") << QStringLiteral("PushButtonCurve_on");
    QTest::newRow("fixed band editor pass off") << QStringLiteral("PushButtonCurve_off");
    QTest::newRow("fixed band editor reset") << QStringLiteral("PushButtonChannelReset");
    QTest::newRow("fixed band editor caption template") << QStringLiteral("Label");
    QTest::newRow("fixed band editor reset label") << QStringLiteral("LabelReset");
    QTest::newRow("fixed band editor reset buttons") << QStringLiteral("PushButtonDialog");
    QTest::newRow("noise-gate caption") << QStringLiteral("WidgetDlgLabelText");
}

void TestStyleResources::namesWithoutFileStayEmpty()
{
    QFETCH(QString, name);
    // QMap::value on a missing key returns an empty QString, so a lookup of these names yields
    // empty text, which the second check confirms.
    QVERIFY(!m_sheets.contains(name));
    QVERIFY(m_sheets.value(name).isEmpty());
}

void TestStyleResources::folderLayout()
{
    // Expected counts per folder, the top folder under an empty name; 1+8+17+6+20+6+12+8+10+7+18+8
    // adds up to 121.
    const QMap<QString, int> expected {
        { QString(), 1 },
        { QStringLiteral("WidgetCar"), 8 },
        { QStringLiteral("WidgetChannel"), 17 },
        { QStringLiteral("WidgetConnect"), 6 },
        { QStringLiteral("WidgetDlg"), 20 },
        { QStringLiteral("WidgetMainValume"), 6 },
        { QStringLiteral("WidgetNQGF"), 12 },
        { QStringLiteral("WidgetPass"), 8 },
        { QStringLiteral("WidgetRoute"), 10 },
        { QStringLiteral("WidgetsUniversal"), 7 },
        { QStringLiteral("WidgetTitle"), 18 },
        { QStringLiteral("WidgetTop"), 8 },
    };
    QMap<QString, int> found;
    const QDir root(kStyleRoot);
    // Counts every file of any extension, so a stray non-sheet file also changes the numbers.
    found.insert(QString(), root.entryList(QDir::Files).size());
    int total = found.value(QString());
    for (const QFileInfo& sub : root.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QDir dir(sub.filePath());
        // A sub-folder must hold no folders of its own, since initTestCase reads only one level
        // deep.
        QVERIFY2(dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty(), qPrintable(sub.fileName()));
        found.insert(sub.fileName(), dir.entryList(QDir::Files).size());
        total += dir.entryList(QDir::Files).size();
    }
    // QMap comparison also fails on any folder that is missing or added, not only on a wrong
    // count.
    QCOMPARE(found, expected);
    QCOMPARE(total, 121);
    QCOMPARE(m_sheets.size(), 121); // no two files share a base name
}

void TestStyleResources::sheetsParseAndTheirPicturesExist()
{
    // The eight-byte PNG file signature from the PNG standard.
    static const QByteArray png("\x89PNG\r\n\x1a\n", 8);
    int pictures = 0;
    for (auto it = m_sheets.cbegin(); it != m_sheets.cend(); ++it) {
        QList<Rule> rules;
        QString error;
        // Every loaded sheet is parsed again here, including those no test row lists by name.
        QVERIFY2(parseSheet(it.value(), &rules, &error), qPrintable(it.key() + QStringLiteral(": ") + error));
        // Each url(...) occurrence is checked, so a picture named several times is read and
        // counted each time.
        for (const QString& url : urlsOf(it.value())) {
            // Pictures must come from the resources' image folder; a file-system path fails here.
            QVERIFY2(url.startsWith(QLatin1String(":/res/img/")), qPrintable(it.key() + QStringLiteral(": ") + url));
            const QByteArray bytes = readResource(url);
            // An empty read means the resource is missing or empty; either fails.
            QVERIFY2(!bytes.isEmpty(), qPrintable(it.key() + QStringLiteral(": ") + url));
            // A .png must start with the signature; anything else must be an .svg whose bytes
            // contain '<svg', so any other extension fails.
            if (url.endsWith(QLatin1String(".png")))
                QVERIFY2(bytes.startsWith(png), qPrintable(url));
            else
                QVERIFY2(url.endsWith(QLatin1String(".svg")) && bytes.contains("<svg"), qPrintable(url));
            ++pictures;
        }
    }
    // A floor on the total, counted with repeats, so an extraction that finds nothing cannot pass.
    QVERIFY(pictures > 50);
}

void TestStyleResources::givenTextsAreKept_data()
{
    QTest::addColumn<QString>("name");
    // Expected sheet texts, compared with all whitespace removed on both sides.
    QTest::addColumn<QString>("text");
    // Dialogs take the window's dark skin, their texts light colours.
    QTest::newRow("dialog body")
        << QStringLiteral("WidgetDlgMain")
        << QStringLiteral("QDialog{background-color:#1E2530;}"
                          "QLabel{color:#E6EBF2;font-family:\"Microsoft YaHei\";font-size:12px;}"
                          "QTextEdit{color:#E6EBF2;background-color:#121820;border:1px solid #3A4756;"
                          "font-family:\"Microsoft YaHei\";font-size:14px;selection-background-color:#2FA8E0;"
                          "selection-color:#FFFFFF;}"
                          "QScrollBar:vertical{background-color:#1A212B;width:12px;margin:0px;border:none;}"
                          "QScrollBar::handle:vertical{background-color:#55677D;min-height:20px;border-radius:3px;"
                          "margin:1px;}"
                          "QScrollBar::handle:vertical:hover{background-color:#67C8F4;}"
                          "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0px;border:none;"
                          "background:none;}"
                          "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background:none;}");
    QTest::newRow("dialog title strip")
        << QStringLiteral("WidgetDlgTitle")
        << QStringLiteral("Label{background:rgba(68,76,84,1);border:0px solid rgba(68,76,84,1);font-size:14px;"
                          "font-family:\"Microsoft YaHei\";font-weight:400;color:rgba(255,255,255,1);}");
    QTest::newRow("dialog close button")
        << QStringLiteral("WidgetDlgClose")
        << QStringLiteral(
               "PushButtonTitle{background:transparent;border-image:url(:/res/img/T450_PC/top_close_but.png);}"
               "PushButtonTitle:hover{border-image:url(:/res/img/T450_PC/top_close_but_click.png);}"
               "PushButtonTitle:pressed{border-image:url(:/res/img/T450_PC/top_close_but_click.png);}"
               "PushButtonTitle:disabled{border-image:url(:/res/img/T450_PC/top_close_but.png);}");
    QTest::newRow("prompt label") << QStringLiteral("WidgetDlgResetLabel")
                                  << QStringLiteral("Label{font-size:14px;font-family:\"Microsoft YaHei\";"
                                                    "font-weight:400;color:rgba(230,235,242,1);}");
    QTest::newRow("warning label") << QStringLiteral("WidgetDlgTextWarn")
                                   << QStringLiteral("Label{font-size:12px;font-family:\"Microsoft YaHei\";"
                                                     "font-weight:400;color:rgba(250,0,0,1);}");
    QTest::newRow("dialog button")
        << QStringLiteral("WidgetDlgButton")
        << QStringLiteral("PushButtonSystem{font-size:14px;font-family:\"Microsoft YaHei\";font-weight:400;"
                          "color:#FFFFFF;background:rgba(65,65,65,1);border:none;}"
                          "PushButtonSystem:hover{background:#CC9933;}PushButtonSystem:pressed{background:#CC9933;}"
                          "PushButtonSystem:disabled{color:rgba(169,169,169,1);}");
    QTest::newRow("connected look")
        << QStringLiteral("WidgetTitleConnect")
        << QStringLiteral("PushButtonConnect{border-image:url(:/res/img/T450_PC/connected_but.png);font-size:14px;"
                          "font-weight:400;font-family:\"Microsoft YaHei\";color:rgba(26,26,26,1);}"
                          "PushButtonConnect:disabled{border-image:url(:/res/img/T450_PC/no_but.png);}");
    QTest::newRow("disconnected look")
        << QStringLiteral("WidgetTitleDisconnect")
        << QStringLiteral("PushButtonConnect{border-image:url(:/res/img/T450_PC/ununited_but.png);font-size:14px;"
                          "font-weight:400;font-family:\"Microsoft YaHei\";color:rgba(255,255,255,1);}"
                          "PushButtonConnect:disabled{border-image:url(:/res/img/T450_PC/no_but.png);}");
    // The main window's look is a single border-image rule.
    QTest::newRow("main window") << QStringLiteral(
        "WidgetMain") << QStringLiteral("DR43_MainWindow{border-image:url(:/res/img/T450_PC/v9_backimg3.png);}");
}

void TestStyleResources::givenTextsAreKept()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    // A missing sheet reads as empty text and so fails against the non-empty expectation.
    QCOMPARE(withoutBlanks(m_sheets.value(name)), withoutBlanks(text));
}

void TestStyleResources::templatesTakeTheirPlaceholders()
{
    // QString::arg fills the lowest-numbered markers in order; the expected text shows the first
    // argument as the font size, the second as the colour and the third as the weight, here
    // '14px', '#D4AD2E' and '500'.
    const QString label = m_sheets.value(QStringLiteral("QLabelUniversal"))
                              .arg(QStringLiteral("14px"), QStringLiteral("#D4AD2E"), QStringLiteral("500"));
    QCOMPARE(withoutBlanks(label),
        withoutBlanks(QStringLiteral("QLabel{font-size:14px;color:#D4AD2E;font-family:\"Microsoft YaHei\";"
                                     "font-weight:500;background:transparent;}")));
    // Takes one argument, which the expected text shows as both background and border colour.
    const QString button = m_sheets.value(QStringLiteral("QPushButtonUniversal")).arg(QStringLiteral("#3A4756"));
    QCOMPARE(withoutBlanks(button),
        withoutBlanks(QStringLiteral(
            "PushButtonSwitch{font-size:12px;color:#FFFFFF;background-color:#3A4756;border:1px solid #3A4756;}")));
    const QString line = m_sheets.value(QStringLiteral("QFrameLineUniversal")).arg(QStringLiteral("#777B7B"));
    // Compared to a literal that already has no blanks, so only the sheet side is stripped.
    QCOMPARE(withoutBlanks(line), QStringLiteral("QFrame{background-color:#777B7B;}"));
    // The accessory dialog's caption takes the same three arguments in the same order as
    // QLabelUniversal.
    const QString caption = m_sheets.value(QStringLiteral("QLabelSGC"))
                                .arg(QStringLiteral("12px"), QStringLiteral("#BEBEBE"), QStringLiteral("400"));
    QCOMPARE(withoutBlanks(caption),
        withoutBlanks(QStringLiteral("QLabel{font-size:12px;color:#BEBEBE;font-family:\"Microsoft YaHei\";"
                                     "font-weight:400;background:transparent;}")));

    // Every other sheet is applied as it is: a stray place marker would show up literally.
    const QSet<QString> templates { QStringLiteral("QLabelUniversal"), QStringLiteral("QPushButtonUniversal"),
        QStringLiteral("QFrameLineUniversal"), QStringLiteral("QLabelSGC") };
    // A '%' followed by a digit: a percentage such as '50%' does not match, only a marker such as
    // '%1'.
    const QRegularExpression marker(QStringLiteral("%\\d"));
    // Only the four template sheets are allowed markers; any other sheet holding one fails with
    // its name.
    for (auto it = m_sheets.cbegin(); it != m_sheets.cend(); ++it) {
        if (!templates.contains(it.key()))
            QVERIFY2(!it.value().contains(marker), qPrintable(it.key()));
    }
}

// Sliders and combo boxes rewrite every line that holds "width:", "height:" (and, for combo boxes,
// "font-size:") when they are resized; such lines must be plain pixel sizes to survive it.
void TestStyleResources::rescaledSheetsUsePlainSizes_data()
{
    // Lists every slider and combo box look that the resize rewrite touches, one row each.
    QTest::addColumn<QString>("name");
    for (const char* name : { "WidgetChannelSlider", "WidgetChannelSlider_ON", "WidgetMainValumeSlider",
             "WidgetMainValumeSlider_ON", "WidgetNQGFSlider", "WidgetNQGFSlider_ON", "WidgetNQGFSlider1",
             "WidgetNQGFSlider_ON1", "WidgetPassSlider", "WidgetPassSlider_ON", "QComboBoxUniversal",
             "QComboBoxUniversal1", "QComboBoxUniversal2", "QComboBoxUniversal3", "WidgetConnectCombox" })
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestStyleResources::rescaledSheetsUsePlainSizes()
{
    QFETCH(QString, name);
    QString text = m_sheets.value(name);
    // An empty sheet would give no lines to check and is refused first.
    QVERIFY(!text.isEmpty());
    // Repeats the resize rewrite: line breaks removed, each brace put on its own line, a break
    // after every semicolon.
    text.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    text.replace(QLatin1String("{"), QLatin1String("\r\n{\r\n"))
        .replace(QLatin1String("}"), QLatin1String("\r\n}\r\n"))
        .replace(QLatin1String(";"), QLatin1String(";\r\n"));
    const QRegularExpression plain(QStringLiteral("^(font-size|width|height):\\d+px;$"));
    int sized = 0;
    // Example: 'QSlider::groove{height: 4px;}' splits into 'QSlider::groove', '{', 'height: 4px;'
    // and '}', and only the third piece holds a size.
    for (const QString& piece : text.split(QStringLiteral("\r\n"))) {
        if (!piece.contains(QLatin1String("font-size:")) && !piece.contains(QLatin1String("width:"))
            && !piece.contains(QLatin1String("height:")))
            continue;
        // Without blanks the piece must be exactly a size property, whole pixels and its
        // semicolon: 'min-height:20px;' fails the anchor, and a last declaration with no
        // semicolon, as in '{height:4px}', fails for lacking it.
        QVERIFY2(plain.match(withoutBlanks(piece)).hasMatch(), qPrintable(piece));
        ++sized;
    }
    // At least two lines must carry a size, so a sheet with almost nothing to rescale does not
    // pass.
    QVERIFY(sized >= 2);
}

void TestStyleResources::twoStateLooksDiffer_data()
{
    QTest::addColumn<QString>("on");
    QTest::addColumn<QString>("off");
    // Each pair gives the on look first and the off look second; the row takes the on look's name.
    const QList<QPair<const char*, const char*>> pairs {
        { "WidgetCarCircle_ON", "WidgetCarCircle_OFF" },
        { "WidgetCarDist_ON", "WidgetCarDist_OFF" },
        { "WidgetChannelButton_ON", "WidgetChannelButton_OFF" },
        { "WidgetChannelButton_LINK", "WidgetChannelButton_OFF" },
        { "WidgetChannelButtondB_ON", "WidgetChannelButtondB_OFF" },
        { "WidgetChannelLink_ON", "WidgetChannelLink_OFF" },
        { "WidgetChannelMute", "WidgetChannelMute_OFF" },
        { "WidgetChannelSlider_ON", "WidgetChannelSlider" },
        { "WidgetChannelSwitchSolo_ON", "WidgetChannelSwitchSolo_OFF" },
        { "WidgetConnectButton_ON", "WidgetConnectButton_OFF" },
        { "WidgetConnectFunc_ON", "WidgetConnectFunc_OFF" },
        { "WidgetDlgBridgeLink_ON", "WidgetDlgBridgeLink_OFF" },
        { "WidgetDlgMode_ON", "WidgetDlgMode_OFF" },
        { "WidgetDlgNoise_ON", "WidgetDlgNoise_OFF" },
        { "WidgetMainValumeMute", "WidgetMainValumeMute_OFF" },
        { "WidgetMainValumeSlider_ON", "WidgetMainValumeSlider" },
        { "WidgetNQGFDot_ON", "WidgetNQGFDot_OFF" },
        { "WidgetNQGFPass_ON", "WidgetNQGFPass_OFF" },
        { "WidgetNQGFSlider_ON", "WidgetNQGFSlider" },
        { "WidgetNQGFSlider_ON1", "WidgetNQGFSlider1" },
        { "WidgetPassSlider_ON", "WidgetPassSlider" },
        { "WidgetPassSlope_ON", "WidgetPassSlope_OFF" },
        { "PushButtonRouteItem_on", "PushButtonRouteItem_off" },
        { "WidgetRouteLineEdit_ON", "WidgetRouteLineEdit_OFF" },
        { "WidgetRouteInputItem_2", "WidgetRouteInputItem_1" },
        { "WidgetTitleChoose_ON", "WidgetTitleChoose_OFF" },
        { "WidgetTitleConnect", "WidgetTitleDisconnect" },
        { "WidgetTitleLabel_ON", "WidgetTitleLabel_OFF" },
        { "WidgetTitleRoute_ON", "WidgetTitleRoute_OFF" },
        { "WidgetTopButtonEQ_ON", "WidgetTopButtonEQ" },
        { "WidgetTopCurve_ON", "WidgetTopCurve_OFF" },
    };
    for (const auto& pair : pairs)
        QTest::newRow(pair.first) << QString::fromLatin1(pair.first) << QString::fromLatin1(pair.second);
}

void TestStyleResources::twoStateLooksDiffer()
{
    QFETCH(QString, on);
    QFETCH(QString, off);
    QVERIFY(m_sheets.contains(on));
    QVERIFY(m_sheets.contains(off));
    // The two looks must differ in more than whitespace.
    QVERIFY(withoutBlanks(m_sheets.value(on)) != withoutBlanks(m_sheets.value(off)));
    // Both looks style the same kind of control.
    QList<Rule> onRules, offRules;
    QString error;
    QVERIFY(parseSheet(m_sheets.value(on), &onRules, &error));
    QVERIFY(parseSheet(m_sheets.value(off), &offRules, &error));
    // Compares the first selector up to its first colon, so 'PushButtonConnect:disabled' and
    // 'PushButtonConnect' both give 'PushButtonConnect'.
    QCOMPARE(onRules.first().selector.section(QLatin1Char(':'), 0, 0),
        offRules.first().selector.section(QLatin1Char(':'), 0, 0));
}

// Every picture a panel or a sheet names by a ".png" path is a real PNG of at least twice
// the size it is shown at, so it stays sharp on a high-DPI screen and in a maximised window.
void TestStyleResources::namedPicturesAreSharpPngs_data()
{
    // The path and the size in pixels the picture is shown at; the check asks for twice each, so
    // 22 by 22 needs at least 44 by 44.
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("shownWidth");
    QTest::addColumn<int>("shownHeight");
    QTest::newRow("T450_PC/top_close_but.png") << QStringLiteral(":/res/img/T450_PC/top_close_but.png") << 22 << 22;
    QTest::newRow("T450_PC/top_close_but_click.png")
        << QStringLiteral(":/res/img/T450_PC/top_close_but_click.png") << 22 << 22;
    QTest::newRow("T450_PC/top_big_but.png") << QStringLiteral(":/res/img/T450_PC/top_big_but.png") << 27 << 22;
    QTest::newRow("T450_PC/top_big_but_click.png")
        << QStringLiteral(":/res/img/T450_PC/top_big_but_click.png") << 27 << 22;
    QTest::newRow("T450_PC/narrow.png") << QStringLiteral(":/res/img/T450_PC/narrow.png") << 27 << 22;
    QTest::newRow("T450_PC/narrow_click.png") << QStringLiteral(":/res/img/T450_PC/narrow_click.png") << 27 << 22;
    QTest::newRow("T450_PC/connected_but.png") << QStringLiteral(":/res/img/T450_PC/connected_but.png") << 127 << 26;
    QTest::newRow("T450_PC/ununited_but.png") << QStringLiteral(":/res/img/T450_PC/ununited_but.png") << 127 << 26;
    QTest::newRow("T450_PC/no_but.png") << QStringLiteral(":/res/img/T450_PC/no_but.png") << 127 << 26;
    QTest::newRow("T450_PC/no_but1.png") << QStringLiteral(":/res/img/T450_PC/no_but1.png") << 100 << 26;
    // An '@2x' file is listed with its shown size, so it too must be at least twice that.
    QTest::newRow("T450_PC/v9_backimg3@2x.png")
        << QStringLiteral(":/res/img/T450_PC/v9_backimg3@2x.png") << 1200 << 730;
    QTest::newRow("T450_PC/Lan_But.png") << QStringLiteral(":/res/img/T450_PC/Lan_But.png") << 70 << 26;
    QTest::newRow("T450_PC/btn_off.png") << QStringLiteral(":/res/img/T450_PC/btn_off.png") << 70 << 26;
    QTest::newRow("T450_PC/Lan_On.png") << QStringLiteral(":/res/img/T450_PC/Lan_On.png") << 70 << 26;
    QTest::newRow("T450_PC/Mode_Switch.png") << QStringLiteral(":/res/img/T450_PC/Mode_Switch.png") << 80 << 25;
    QTest::newRow("T450_PC/EQ_Pass122.png") << QStringLiteral(":/res/img/T450_PC/EQ_Pass122.png") << 47 << 20;
    QTest::newRow("Images/EQPanelBtn_Normal.png")
        << QStringLiteral(":/res/img/Images/EQPanelBtn_Normal.png") << 80 << 25;
    QTest::newRow("Images/EQPanelBtn_Normal1.png")
        << QStringLiteral(":/res/img/Images/EQPanelBtn_Normal1.png") << 80 << 25;
    QTest::newRow("Images/bar2_normal.png") << QStringLiteral(":/res/img/Images/bar2_normal.png") << 80 << 25;
    QTest::newRow("Images/bar2_checked.png") << QStringLiteral(":/res/img/Images/bar2_checked.png") << 80 << 25;
    QTest::newRow("T450_PC/upper.png") << QStringLiteral(":/res/img/T450_PC/upper.png") << 35 << 13;
    QTest::newRow("T450_PC/upper_click.png") << QStringLiteral(":/res/img/T450_PC/upper_click.png") << 35 << 13;
    QTest::newRow("T450_PC/under.png") << QStringLiteral(":/res/img/T450_PC/under.png") << 35 << 13;
    QTest::newRow("T450_PC/under_click.png") << QStringLiteral(":/res/img/T450_PC/under_click.png") << 35 << 13;
    QTest::newRow("T450_PC/11_b.png") << QStringLiteral(":/res/img/T450_PC/11_b.png") << 20 << 20;
    QTest::newRow("T450_PC/10_10.png") << QStringLiteral(":/res/img/T450_PC/10_10.png") << 20 << 20;
    QTest::newRow("T450_PC/Music_bak_img2@2x.png")
        << QStringLiteral(":/res/img/T450_PC/Music_bak_img2@2x.png") << 747 << 325;
    QTest::newRow("T450_PC/Music_tran@2x.png") << QStringLiteral(":/res/img/T450_PC/Music_tran@2x.png") << 747 << 326;
    QTest::newRow("T450_PC/Echo_tran@2x.png") << QStringLiteral(":/res/img/T450_PC/Echo_tran@2x.png") << 347 << 326;
    QTest::newRow("T450_PC/Main_tran@2x.png") << QStringLiteral(":/res/img/T450_PC/Main_tran@2x.png") << 547 << 326;
    QTest::newRow("T450_PC/mic_tran@2x.png") << QStringLiteral(":/res/img/T450_PC/mic_tran@2x.png") << 1550 << 325;
    QTest::newRow("T450_PC/Mic_tran_new55@2x.png")
        << QStringLiteral(":/res/img/T450_PC/Mic_tran_new55@2x.png") << 1550 << 326;
    QTest::newRow("T450_PC/Mic_tran@2x.png") << QStringLiteral(":/res/img/T450_PC/Mic_tran@2x.png") << 1550 << 325;
    QTest::newRow("T450_PC/mic_tran1@2x.png") << QStringLiteral(":/res/img/T450_PC/mic_tran1@2x.png") << 780 << 325;
    QTest::newRow("T450_PC/EQ_Item_Edit_img.png")
        << QStringLiteral(":/res/img/T450_PC/EQ_Item_Edit_img.png") << 70 << 182;
    QTest::newRow("T450_PC/EQ_Item_Edit_img1.png")
        << QStringLiteral(":/res/img/T450_PC/EQ_Item_Edit_img1.png") << 70 << 182;
    QTest::newRow("T450_PC/EQ_Item_HS_On.png") << QStringLiteral(":/res/img/T450_PC/EQ_Item_HS_On.png") << 19 << 14;
    QTest::newRow("T450_PC/EQ_Item_HS_Off.png") << QStringLiteral(":/res/img/T450_PC/EQ_Item_HS_Off.png") << 19 << 14;
    QTest::newRow("T450_PC/Music_back_img6@2x.png")
        << QStringLiteral(":/res/img/T450_PC/Music_back_img6@2x.png") << 300 << 326;
    QTest::newRow("T450_PC/Mic_back_img4@2x.png")
        << QStringLiteral(":/res/img/T450_PC/Mic_back_img4@2x.png") << 268 << 325;
    QTest::newRow("T450_PC/Effect_back_img2@2x.png")
        << QStringLiteral(":/res/img/T450_PC/Effect_back_img2@2x.png") << 700 << 326;
    QTest::newRow("T450_PC/Center_back_img4@2x.png")
        << QStringLiteral(":/res/img/T450_PC/Center_back_img4@2x.png") << 700 << 326;
    QTest::newRow("T450_PC/MainOut_back_img2@2x.png")
        << QStringLiteral(":/res/img/T450_PC/MainOut_back_img2@2x.png") << 507 << 326;
    QTest::newRow("T450_PC/Sys_back_img@2x.png")
        << QStringLiteral(":/res/img/T450_PC/Sys_back_img@2x.png") << 1040 << 608;
    QTest::newRow("T450_PC/labelbg1.png") << QStringLiteral(":/res/img/T450_PC/labelbg1.png") << 234 << 26;
    QTest::newRow("T450_PC/labelbg2.png") << QStringLiteral(":/res/img/T450_PC/labelbg2.png") << 234 << 26;
    QTest::newRow("T450_PC/Cent_lab5.png") << QStringLiteral(":/res/img/T450_PC/Cent_lab5.png") << 221 << 52;
    QTest::newRow("T450_PC/Click_on_tran.png") << QStringLiteral(":/res/img/T450_PC/Click_on_tran.png") << 4 << 4;
    QTest::newRow("T450_PC/21.png") << QStringLiteral(":/res/img/T450_PC/21.png") << 18 << 18;
    QTest::newRow("T450_PC/22.png") << QStringLiteral(":/res/img/T450_PC/22.png") << 18 << 18;
    QTest::newRow("T450_PC/Phase_add.png") << QStringLiteral(":/res/img/T450_PC/Phase_add.png") << 14 << 14;
    QTest::newRow("T450_PC/Phase_sub.png") << QStringLiteral(":/res/img/T450_PC/Phase_sub.png") << 14 << 14;
    QTest::newRow("T450_PC/Phase_add_dis.png") << QStringLiteral(":/res/img/T450_PC/Phase_add_dis.png") << 14 << 14;
    QTest::newRow("T450_PC/Phase_sub_dis.png") << QStringLiteral(":/res/img/T450_PC/Phase_sub_dis.png") << 14 << 14;
    QTest::newRow("T450_PC/Music_HPF_slider1.png")
        << QStringLiteral(":/res/img/T450_PC/Music_HPF_slider1.png") << 186 << 22;
    QTest::newRow("T450_PC/Music_HPF_slider10.png")
        << QStringLiteral(":/res/img/T450_PC/Music_HPF_slider10.png") << 186 << 22;
    QTest::newRow("T450_PC/Music_HPF_slider2.png")
        << QStringLiteral(":/res/img/T450_PC/Music_HPF_slider2.png") << 400 << 11;
    QTest::newRow("T450_PC/sys_slider.png") << QStringLiteral(":/res/img/T450_PC/sys_slider.png") << 185 << 20;
    QTest::newRow("T450_PC/Music_slider1.png") << QStringLiteral(":/res/img/T450_PC/Music_slider1.png") << 22 << 160;
    QTest::newRow("T450_PC/261.png") << QStringLiteral(":/res/img/T450_PC/261.png") << 22 << 22;
    QTest::newRow("T450_PC/2610.png") << QStringLiteral(":/res/img/T450_PC/2610.png") << 22 << 22;
    QTest::newRow("T450_PC/sys_handel222.png") << QStringLiteral(":/res/img/T450_PC/sys_handel222.png") << 22 << 22;
    QTest::newRow("T450_PC/51.png") << QStringLiteral(":/res/img/T450_PC/51.png") << 20 << 4;
    QTest::newRow("T450_PC/mic_slider_bg.png") << QStringLiteral(":/res/img/T450_PC/mic_slider_bg.png") << 145 << 11;
    QTest::newRow("T450_PC/sys_ok_hover_new1.png")
        << QStringLiteral(":/res/img/T450_PC/sys_ok_hover_new1.png") << 120 << 22;
    QTest::newRow("T450_PC/sys_ok_hover2.png") << QStringLiteral(":/res/img/T450_PC/sys_ok_hover2.png") << 120 << 22;
    QTest::newRow("T450_PC/sys_ok_hover_new2.png")
        << QStringLiteral(":/res/img/T450_PC/sys_ok_hover_new2.png") << 120 << 22;
    QTest::newRow("T450_PC/sys_ok_hover3.png") << QStringLiteral(":/res/img/T450_PC/sys_ok_hover3.png") << 120 << 22;
    QTest::newRow("T450_PC/sys_ok_hover_new3.png")
        << QStringLiteral(":/res/img/T450_PC/sys_ok_hover_new3.png") << 120 << 22;
    QTest::newRow("T450_PC/sys_ok_hover4.png") << QStringLiteral(":/res/img/T450_PC/sys_ok_hover4.png") << 120 << 22;
    QTest::newRow("T450_PC/pb_bg1.png") << QStringLiteral(":/res/img/T450_PC/pb_bg1.png") << 120 << 22;
    QTest::newRow("Images/main_widget_view511@2x.png")
        << QStringLiteral(":/res/img/Images/main_widget_view511@2x.png") << 855 << 230;
    QTest::newRow("Images/SD_label_Left.png") << QStringLiteral(":/res/img/Images/SD_label_Left.png") << 50 << 38;
    QTest::newRow("Images/SD_label_Right.png") << QStringLiteral(":/res/img/Images/SD_label_Right.png") << 50 << 38;
    QTest::newRow("Images/SD_label_SL.png") << QStringLiteral(":/res/img/Images/SD_label_SL.png") << 50 << 38;
    QTest::newRow("Images/SD_label_SR.png") << QStringLiteral(":/res/img/Images/SD_label_SR.png") << 50 << 38;
    QTest::newRow("Images/SD_label_SUB.png") << QStringLiteral(":/res/img/Images/SD_label_SUB.png") << 34 << 33;
    QTest::newRow("Images/SD_label_Center.png") << QStringLiteral(":/res/img/Images/SD_label_Center.png") << 79 << 33;
    QTest::newRow("Images/SD_label_Person.png") << QStringLiteral(":/res/img/Images/SD_label_Person.png") << 70 << 87;
    QTest::newRow("Images/view1_widget_effect_111@2x.png")
        << QStringLiteral(":/res/img/Images/view1_widget_effect_111@2x.png") << 1200 << 230;
    QTest::newRow("Images/main_widget_view5@2x.png")
        << QStringLiteral(":/res/img/Images/main_widget_view5@2x.png") << 1200 << 264;
    QTest::newRow("Images/bar2@2x.png") << QStringLiteral(":/res/img/Images/bar2@2x.png") << 1000 << 60;
    QTest::newRow("Images/pic2222@2x.png") << QStringLiteral(":/res/img/Images/pic2222@2x.png") << 1000 << 249;
}

void TestStyleResources::namedPicturesAreSharpPngs()
{
    QFETCH(QString, path);
    QFETCH(int, shownWidth);
    QFETCH(int, shownHeight);
    const QByteArray bytes = readResource(path);
    // More than 24 bytes, so the width and height read at offsets 16 to 23 lie inside the data.
    QVERIFY2(bytes.size() > 24, qPrintable(path));
    QVERIFY(bytes.startsWith(QByteArray("\x89PNG\r\n\x1a\n", 8)));
    // The first chunk follows the signature: a four-byte length at offset 8, then its type at 12,
    // which must be IHDR.
    QCOMPARE(bytes.mid(12, 4), QByteArray("IHDR"));
    // IHDR stores width then height as big-endian 32-bit numbers right after its type.
    const quint32 width = qFromBigEndian<quint32>(bytes.constData() + 16);
    const quint32 height = qFromBigEndian<quint32>(bytes.constData() + 20);
    // Both sides must be at least double; the message gives the actual size, so a 22-by-22 picture
    // stored at 40 by 44 fails on its width.
    QVERIFY2(width >= quint32(2 * shownWidth) && height >= quint32(2 * shownHeight),
        qPrintable(QStringLiteral("%1: %2 x %3").arg(path).arg(width).arg(height)));
}

// Our own pictures are SVG: drawn to fit by the "image" property, and large enough
// (at least twice their drawing size) where a border image stretches them, or declared
// at their drawing size with an "@2x" file of twice that beside them.
void TestStyleResources::ownPicturesAreSvg()
{
    // Every url any sheet names, without repeats, to look up each skin file against.
    QSet<QString> named;
    for (const QString& text : qAsConst(m_sheets)) {
        for (const QString& url : urlsOf(text))
            named.insert(url);
    }
    const QDir dir(QStringLiteral(":/res/img/T450_PC/skin"));
    const QStringList files = dir.entryList(QDir::Files);
    // The skin folder must hold at least 30 files, every one of them an SVG.
    QVERIFY(files.size() >= 30);
    for (const QString& file : files) {
        const QString path = dir.filePath(file);
        QVERIFY2(file.endsWith(QLatin1String(".svg")), qPrintable(file));
        const bool twice = file.endsWith(QLatin1String("@2x.svg"));
        QString base = path;
        if (twice)
            base.remove(base.size() - 7, 3);
        // The plain path must appear in a sheet exactly as dir.filePath builds it, prefix
        // included.
        QVERIFY2(named.contains(base), qPrintable(file + QStringLiteral(" is named by no sheet")));
        QString twin = file;
        twin.insert(twin.size() - 4, QLatin1String("@2x"));
        const double factor = !twice && files.contains(twin) ? 1 : 2;
        QXmlStreamReader xml(readResource(path));
        // The first start element must be the svg root.
        QVERIFY(xml.readNextStartElement());
        QCOMPARE(xml.name().toString(), QStringLiteral("svg"));
        const QStringList viewBox
            = xml.attributes().value(QStringLiteral("viewBox")).toString().split(QLatin1Char(' '));
        QCOMPARE(viewBox.size(), 4);
        // Read as a plain number: a unit such as 'px', or a missing attribute, makes the
        // conversion give 0, which then fails the check.
        const double width = xml.attributes().value(QStringLiteral("width")).toDouble();
        // Example: viewBox '0 0 24 24' with factor 2 needs a width of at least 48.
        QVERIFY2(width >= factor * viewBox.at(2).toDouble(), qPrintable(file));
        // Reading to the end makes the reader report any syntax error further down the file.
        while (!xml.atEnd())
            xml.readNext();
        QVERIFY2(!xml.hasError(), qPrintable(file + QStringLiteral(": ") + xml.errorString()));
    }
}

QTEST_GUILESS_MAIN(TestStyleResources)
#include "tst_StyleResources.moc"
