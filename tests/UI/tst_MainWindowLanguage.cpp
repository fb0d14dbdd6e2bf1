/*
 * Checks how the main window picks its language from the one-byte file ./config.bin and how its
 * two relabelling paths behave. languageOfFileBytes maps raw bytes to 0 (English) or 1 (Chinese),
 * and the constructor reads the file and sets g_language, the captions and the title.
 * on_languageChangEnglish and on_languageChangChinese relabel and rewrite the file. The menu path
 * on_languageChanged relabels only some labels and leaves g_language and the file alone. Each test
 * starts and ends with no file and g_language at 1, and builds its own window after writing any
 * file it needs.
 */
#include "MainWindowTestSupport.h"

#include "UI/Curve/CurveGlobals.h"
#include "UI/DR43_MainWindow.h"
#include "UI/Widgets/Label.h"

#include <QFile>
#include <QTest>

#include <memory>

// The language file "./config.bin" and the two relabelling paths.
class tst_MainWindowLanguage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void languageOfBytes_data();
    void languageOfBytes();
    void startsInLanguageOfFile_data();
    void startsInLanguageOfFile();
    void noFileMeansChineseAndNoFileWritten();
    void longFileReadsItsFirstByteOnly();
    void choosingEnglishWritesOneZeroByte();
    void switchPathRelabelsCaptions();
    void switchTwiceEqualsOnce();
    void menuPathKeepsCaptionsAndLanguage();

private:
    // Collects label texts in list order, so whole caption rows compare at once.
    static QStringList texts(const QList<Label*>& labels);
    std::unique_ptr<DR43_MainWindow> m_window;
};

QStringList tst_MainWindowLanguage::texts(const QList<Label*>& labels)
{
    QStringList out;
    for (Label* l : labels)
        out << l->text();
    return out;
}

void tst_MainWindowLanguage::initTestCase()
{
    MainWindowTest::loadStartupState();
}

void tst_MainWindowLanguage::init()
{
    // The window is built inside each test, because a test's file must exist before the
    // constructor reads it.
    g_language = 1;
    MainWindowTest::removeLanguageFile();
}

void tst_MainWindowLanguage::cleanup()
{
    m_window.reset();
    MainWindowTest::removeLanguageFile();
    g_language = 1;
}

void tst_MainWindowLanguage::languageOfBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("language");
    // Only a first byte of value 0 means English; any other first byte, including the digit
    // character '0', means Chinese, as does an empty file, and the last row shows later bytes are
    // ignored.
    QTest::newRow("byte 0 English") << QByteArray(1, '\0') << 0;
    QTest::newRow("byte 1 Chinese") << QByteArray(1, '\1') << 1;
    QTest::newRow("digit '0' is not 0: Chinese") << QByteArray("0") << 1;
    QTest::newRow("byte 2 Chinese") << QByteArray(1, '\2') << 1;
    QTest::newRow("byte 0xFF Chinese") << QByteArray(1, '\xFF') << 1;
    QTest::newRow("empty file Chinese") << QByteArray() << 1;
    QTest::newRow("0 then more English") << QByteArray::fromHex("0001") << 0;
}

void tst_MainWindowLanguage::languageOfBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, language);
    QCOMPARE(DR43_MainWindow::languageOfFileBytes(bytes), language);
}

void tst_MainWindowLanguage::startsInLanguageOfFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("musicCaption");
    QTest::addColumn<int>("language");
    QTest::newRow("0 English") << QByteArray(1, '\0') << QStringLiteral("MUSIC") << 0;
    QTest::newRow("1 Chinese") << QByteArray(1, '\1') << QStringLiteral("音乐") << 1;
    QTest::newRow("'0' Chinese") << QByteArray("0") << QStringLiteral("音乐") << 1;
    QTest::newRow("7 Chinese") << QByteArray(1, '\7') << QStringLiteral("音乐") << 1;
}

void tst_MainWindowLanguage::startsInLanguageOfFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, musicCaption);
    QFETCH(int, language);
    MainWindowTest::writeLanguageFile(bytes);
    m_window = std::make_unique<DR43_MainWindow>(nullptr);
    QCOMPARE(m_window->pageLabels().at(0)->text(), musicCaption);
    QCOMPARE(m_window->language(), language);
    QCOMPARE(g_language, language);
    // Only the title's ending follows the language; its prefix is not checked.
    QVERIFY(m_window->windowTitle().endsWith(
        language == 1 ? QStringLiteral(" 调音软件") : QStringLiteral(" Tuning software")));
}

void tst_MainWindowLanguage::noFileMeansChineseAndNoFileWritten()
{
    m_window = std::make_unique<DR43_MainWindow>(nullptr);
    QCOMPARE(m_window->language(), 1);
    QCOMPARE(m_window->pageLabels().at(0)->text(), QStringLiteral("音乐"));
    // Starting without a file must not create one; only a user's choice writes it.
    QVERIFY(!QFile::exists(QStringLiteral("./config.bin")));
}

namespace {

// Sum of the message lengths seen by the handler while it is installed.
qint64 s_loggedBytes = 0;

void countLogged(QtMsgType, const QMessageLogContext&, const QString& text)
{
    // QString::size counts UTF-16 units, so this measures characters rather than encoded bytes.
    s_loggedBytes += text.size();
}

} // namespace

void tst_MainWindowLanguage::longFileReadsItsFirstByteOnly()
{
    // A 64 MiB file whose first byte says English: the window starts in English and
    // neither reads nor logs the rest.
    {
        QFile file(QStringLiteral("./config.bin"));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(QByteArray(1, '\0')), qint64(1));
        // resize pads the file with zero bytes to 64 MiB, so it still starts with byte 0.
        QVERIFY(file.resize(64 * 1024 * 1024));
    }
    s_loggedBytes = 0;
    // Installed only around construction, so later output is not counted; the previous handler is
    // restored right after.
    QtMessageHandler before = qInstallMessageHandler(countLogged);
    m_window = std::make_unique<DR43_MainWindow>(nullptr);
    qInstallMessageHandler(before);
    QCOMPARE(m_window->language(), 0);
    QCOMPARE(m_window->pageLabels().at(0)->text(), QStringLiteral("MUSIC"));
    // Under 1 MiB logged means the constructor did not dump the file's 64 MiB.
    QVERIFY2(s_loggedBytes < 1024 * 1024, qPrintable(QString::number(s_loggedBytes)));
    // Choosing a language writes the one byte in place of the long file.
    m_window->on_languageChangChinese();
    QFile file(QStringLiteral("./config.bin"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The whole long file is replaced by the single byte 1, not just its first byte overwritten.
    QCOMPARE(file.readAll(), QByteArray(1, '\1'));
}

void tst_MainWindowLanguage::choosingEnglishWritesOneZeroByte()
{
    m_window = std::make_unique<DR43_MainWindow>(nullptr);
    m_window->on_languageChangEnglish();
    QFile file(QStringLiteral("./config.bin"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // English writes byte 0 and Chinese writes byte 1, each as the file's only content.
    QCOMPARE(file.readAll(), QByteArray(1, '\0'));
    file.close();
    m_window->on_languageChangChinese();
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray(1, '\1'));
}

void tst_MainWindowLanguage::switchPathRelabelsCaptions()
{
    m_window = std::make_unique<DR43_MainWindow>(nullptr);
    m_window->on_languageChangEnglish();
    QCOMPARE(g_language, 0);
    // Captions 7 and 9 keep their Chinese text in English, and EQ PASS reads the same in both
    // languages.
    QCOMPARE(texts(m_window->pageLabels()),
        (QStringList { "MUSIC", "MIC", "EFFECT", "MAIN", "SUR", "CENTER", "SUB", "声场", "SET", "无线麦" }));
    QCOMPARE(texts(m_window->modeLabels()), (QStringList { "Manual", "Auto", "Sing", "Disco", "EQ Reset", "EQ PASS" }));
    QCOMPARE(texts(m_window->volumeLabels()), (QStringList { "MUS", "MIC", "EFF", "Volume Control" }));
    QVERIFY(m_window->windowTitle().endsWith(QStringLiteral(" Tuning software")));

    m_window->on_languageChangChinese();
    QCOMPARE(g_language, 1);
    QCOMPARE(texts(m_window->pageLabels()),
        (QStringList {
            "音乐", "麦克风", "效果", "主输出", "后置输出", "中置输出", "超低音输出", "声场", "系统设置", "无线麦" }));
    QCOMPARE(texts(m_window->modeLabels()), (QStringList { "手动", "自动", "唱歌", "热舞", "EQ 重置", "EQ PASS" }));
    QCOMPARE(texts(m_window->volumeLabels()), (QStringList { "音乐", "话筒", "效果", "音量控制" }));
}

void tst_MainWindowLanguage::switchTwiceEqualsOnce()
{
    m_window = std::make_unique<DR43_MainWindow>(nullptr);
    m_window->on_languageChangEnglish();
    const QStringList once = texts(m_window->pageLabels()) + texts(m_window->modeLabels());
    const QString title = m_window->windowTitle();
    // A second English switch must change nothing, title included.
    m_window->on_languageChangEnglish();
    QCOMPARE(texts(m_window->pageLabels()) + texts(m_window->modeLabels()), once);
    QCOMPARE(m_window->windowTitle(), title);
}

void tst_MainWindowLanguage::menuPathKeepsCaptionsAndLanguage()
{
    m_window = std::make_unique<DR43_MainWindow>(nullptr);
    // The menu path sets the title and dialog labels to English, while g_language stays 1, the
    // page captions stay Chinese and no file is written.
    m_window->on_languageChanged(LANGUAGE_ENGLISH);
    QCOMPARE(g_language, 1);
    QCOMPARE(m_window->pageLabels().at(0)->text(), QStringLiteral("音乐"));
    QVERIFY(m_window->windowTitle().endsWith(QStringLiteral(" Tuning software")));
    QCOMPARE(m_window->loadingLabel()->text(), QStringLiteral("Transmitting data..."));
    QCOMPARE(m_window->loadingDialog()->getTitleLabel()->text(), QStringLiteral("  Tips"));
    QCOMPARE(m_window->dspSwitchLabel()->text(), QStringLiteral("Pure processor switch:"));
    QVERIFY(!QFile::exists(QStringLiteral("./config.bin")));

    // Chinese by the menu while the switch path left English: the view box says
    // "Loading..." under "  Tips", the loading box "数据传输中...".
    g_language = 0;
    m_window->on_languageChanged(LANGUAGE_CHINESE);
    QCOMPARE(m_window->viewLoadingLabel()->text(), QStringLiteral("Loading..."));
    QCOMPARE(m_window->viewLoadingDialog()->getTitleLabel()->text(), QStringLiteral("  Tips"));
    // The loading label and the switch caption follow the menu's choice, unlike the view box
    // checked just above.
    QCOMPARE(m_window->loadingLabel()->text(), QStringLiteral("数据传输中..."));
    QCOMPARE(m_window->dspSwitchLabel()->text(), QStringLiteral("纯处理器开关："));
}

QTEST_MAIN(tst_MainWindowLanguage)
#include "tst_MainWindowLanguage.moc"
