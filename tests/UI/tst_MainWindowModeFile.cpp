/*
 * Drives the window's mode-file loader with files written into a temporary directory. It watches
 * two outputs: modal messages caught by MainWindowTest::ModalWatcher, and requests emitted on
 * evt_systemFunc. Bad content or a missing file must show exactly one message, emit nothing and
 * leave the loading dialog hidden. A good file must emit one request carrying the full path and
 * show the loading dialog with its close button. Each test gets a freshly built window from init,
 * while all of them share the temporary directory.
 */
#include "MainWindowTestSupport.h"

#include "CommunicationModule/SystemData.h"
#include "UI/DR43_MainWindow.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Mode files opened from the title bar: checked for the magic, then passed whole.
class tst_MainWindowModeFile : public QObject
{
    Q_OBJECT

private slots:
    // The startup state and language file are prepared once, and the temporary directory must
    // exist before any test writes into it.
    void initTestCase();
    void init();
    void cleanup();

    void refusedFilesSendNothing_data();
    void refusedFilesSendNothing();
    void missingFileIsRefused();
    void goodFileTravelsWithWholePath();

private:
    QString writeFile(const QString& name, const QByteArray& bytes);
    QTemporaryDir m_dir;
    std::unique_ptr<DR43_MainWindow> m_window;
};

void tst_MainWindowModeFile::initTestCase()
{
    MainWindowTest::loadStartupState();
    MainWindowTest::removeLanguageFile();
    QVERIFY(m_dir.isValid());
}

void tst_MainWindowModeFile::init()
{
    m_window = std::make_unique<DR43_MainWindow>(nullptr);
}

void tst_MainWindowModeFile::cleanup()
{
    m_window.reset();
}

// Writes the bytes under the shared temporary directory, truncating any earlier file of that name,
// so each data row reuses refused.dat. An empty array still leaves a zero-length file, which the
// empty row relies on.
QString tst_MainWindowModeFile::writeFile(const QString& name, const QByteArray& bytes)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(bytes);
    return path;
}

// The accepted file is KT506 followed by 6588 zero bytes, 6593 bytes in all, and each row breaks
// one thing: the short row has the right magic but 6592 bytes, and the fifth-byte row is 6593
// bytes with only four magic characters.
void tst_MainWindowModeFile::refusedFilesSendNothing_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("other magic") << QByteArray("KT507").append(6588, '\0');
    QTest::newRow("lower case") << QByteArray("kt506").append(6588, '\0');
    QTest::newRow("fifth byte zero") << QByteArray("KT50").append(6589, '\0');
    QTest::newRow("four bytes only") << QByteArray("KT50");
    QTest::newRow("right magic, short") << QByteArray("KT506").append(6587, '\0');
    QTest::newRow("magic only") << QByteArray("KT506");
    QTest::newRow("empty") << QByteArray();
}

void tst_MainWindowModeFile::refusedFilesSendNothing()
{
    QFETCH(QByteArray, bytes);
    const QString path = writeFile(QStringLiteral("refused.dat"), bytes);
    QSignalSpy sent(m_window.get(), &DR43_MainWindow::evt_systemFunc);
    MainWindowTest::ModalWatcher watcher;
    m_window->on_loadModeFile(path);
    QTRY_COMPARE_WITH_TIMEOUT(watcher.seen.size(), 1, 10000);
    QCOMPARE(watcher.seen[0].texts, QStringList { QStringLiteral("不是有效的模式文件!") });
    QCOMPARE(sent.count(), 0);
    QVERIFY(!m_window->loadingDialog()->isVisible());
}

void tst_MainWindowModeFile::missingFileIsRefused()
{
    QSignalSpy sent(m_window.get(), &DR43_MainWindow::evt_systemFunc);
    MainWindowTest::ModalWatcher watcher;
    m_window->on_loadModeFile(m_dir.filePath(QStringLiteral("no-such-file.dat")));
    QTRY_COMPARE_WITH_TIMEOUT(watcher.seen.size(), 1, 10000);
    QCOMPARE(watcher.seen[0].texts, QStringList { QStringLiteral("模式文件打开失败!") });
    QCOMPARE(sent.count(), 0);
    QVERIFY(!m_window->loadingDialog()->isVisible());
}

void tst_MainWindowModeFile::goodFileTravelsWithWholePath()
{
    // A path longer than the old 127-byte buffer, with non-ASCII characters.
    const QString dir
        = m_dir.filePath(QString(60, QChar('d')) + QStringLiteral("_模式文件_") + QString(60, QChar('e')));
    // The directory name alone is 60 + 14 + 60 = 134 UTF-8 bytes, because each of the four Chinese
    // characters takes three bytes.
    QVERIFY(QDir().mkpath(dir));
    const QString path = dir + QStringLiteral("/场景.dat");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray("KT506").append(6588, '\0'));
    file.close();
    QVERIFY(path.toUtf8().size() > 127);

    std::vector<std::unique_ptr<SystemData>> requests;
    // Sender and receiver share a thread, so the request is collected before on_loadModeFile
    // returns, and each unique_ptr takes over the emitted SystemData.
    connect(m_window.get(), &DR43_MainWindow::evt_systemFunc, this, [&requests](SystemData* data, bool isEmit) {
        QCOMPARE(isEmit, false);
        requests.emplace_back(data);
    });
    m_window->on_loadModeFile(path);
    QCOMPARE(requests.size(), size_t(1));
    QCOMPARE(requests[0]->functionCode, 1);
    QCOMPARE(requests[0]->tag, 20);
    QCOMPARE(requests[0]->path, path);
    QVERIFY(m_window->loadingDialog()->isVisible());
    QVERIFY(m_window->loadingDialog()->getCloseButton()->isVisible());
}

QTEST_MAIN(tst_MainWindowModeFile)
#include "tst_MainWindowModeFile.moc"
