#include "MainWindowTestSupport.h"

#include "CommunicationModule/LinkState.h"
#include "CommunicationModule/LinkTiming.h"
#include "CommunicationModule/SystemRequest.h"
#include "UI/AppStartup.h"
#include "UI/DR43_MainWindow.h"
#include "UI/WidgetTitle_2.h"
#include "UI/Widgets/PushButtonConnect.h"
#include "VirtualDeviceModule/ModeFile.h"
#include "VirtualDeviceModule/RegisterIds.h"
#include "VirtualDeviceModule/RegisterTable.h"
#include "config/GlobalState.h"
#include "config/UIGlobalConfig.h"
#include "support/ScopedEnv.h"
#include "support/SimUnit.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <memory>
#include <optional>

// The real start-up path against a peer that is found by the port scan but never
// sends one good frame: a TCP peer that answers every connection with text and closes
// it, and a serial unit that answers the scan's probe and nothing else. Both are
// reported lost by the same silence check, the user is told, and the connect button
// shows the link down; it never showed it up.
class tst_LinkLossWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void peerWithoutFramesIsLost_data();
    void peerWithoutFramesIsLost();
    void unitSilentMidUploadTellsBoth();

private:
    SimUnit m_unit;
    AppStartup::DeviceLink m_link;
    std::unique_ptr<DR43_MainWindow> m_window;
    std::optional<ScopedEnv> m_unitAddress;
    std::optional<ScopedEnv> m_ports;
    std::optional<ScopedEnv> m_unitPort;
};

void tst_LinkLossWindow::initTestCase()
{
    MainWindowTest::loadStartupState();
    MainWindowTest::removeLanguageFile();
    qRegisterMetaType<SystemRequest*>("SystemRequest*");
    QVERIFY(m_unit.start());
    m_unitAddress.emplace("V9PC_UNIT_ADDRESS", "127.0.0.1");
}

void tst_LinkLossWindow::cleanup()
{
    if (m_window)
        m_window->close();
    AppStartup::stopDeviceLink(m_link);
    m_window.reset();
    m_unitPort.reset();
    m_ports.reset();
    m_unit.setTcpTextAnswer(QByteArray());
    m_unit.setResponder({});
    LinkTiming::setScale(1.0);
}

void tst_LinkLossWindow::peerWithoutFramesIsLost_data()
{
    QTest::addColumn<bool>("tcp");
    QTest::newRow("tcp peer that sends text and closes") << true;
    QTest::newRow("serial unit silent after the probe") << false;
}

void tst_LinkLossWindow::peerWithoutFramesIsLost()
{
    QFETCH(bool, tcp);
    if (tcp) {
        m_ports.emplace("V9PC_SERIAL_PORTS", "");
        m_unitPort.emplace("V9PC_UNIT_PORT", QByteArray::number(m_unit.tcpPort()));
        setTcpIpAddress(QStringLiteral("127.0.0.1"));
        QVERIFY(setTcpPort(m_unit.tcpPort()));
        m_unit.setTcpTextAnswer("SSH-2.0-OpenSSH_9.2\r\n");
    } else {
        m_ports.emplace("V9PC_SERIAL_PORTS", m_unit.serialPath().toLocal8Bit());
        m_unitPort.emplace("V9PC_UNIT_PORT", "1"); // nothing listens there
        const QByteArray probe = QByteArray::fromHex("E0A206B70A201100D2");
        m_unit.setResponder([probe](const QByteArray& frame, bool, QByteArray* reply) {
            if (frame == probe)
                return false; // the scan's probe gets its answer
            reply->clear();
            return true;
        });
    }
    m_link = AppStartup::startDeviceLink();
    m_window = std::make_unique<DR43_MainWindow>(nullptr);
    AppStartup::connectMainWindow(m_window.get(), m_link);
    MainWindowTest::ModalWatcher watcher;
    m_window->show();

    auto* button = m_window->titleBar()->findChild<PushButtonConnect*>();
    QVERIFY(button);
    bool everConnected = false;
    QElapsedTimer sinceConnecting;
    QTimer poll;
    connect(&poll, &QTimer::timeout, this, [&] {
        everConnected = everConnected || button->status() == PushButtonConnect::CONNECT_STATUS_CONNECTED;
        if (!sinceConnecting.isValid() && button->status() == PushButtonConnect::CONNECT_STATUS_CONNECTING)
            sinceConnecting.start();
    });
    poll.start(20);

    // The scan finds the peer and presses the button (2.5 s after start-up).
    QTRY_VERIFY_WITH_TIMEOUT(sinceConnecting.isValid(), 30000);
    QCOMPARE(UIGlobalConfig::getInstance()->getPortName(), tcp ? QStringLiteral("TCP") : m_unit.serialPath());
    // Lost by the silence check (at least its first 4.5 s), told, and shown.
    QTRY_VERIFY_WITH_TIMEOUT(watcher.allTexts().contains(QStringLiteral("连接超时!")), 60000);
    const qint64 lostAfter = sinceConnecting.elapsed();
    qInfo() << "lost link told" << lostAfter << "ms after the connect button was pressed";
    QVERIFY2(lostAfter >= 4500, qPrintable(QString::number(lostAfter)));
    QTRY_VERIFY_WITH_TIMEOUT(m_window->titleBar()->isDisconnected(), 10000);
    QCOMPARE(button->text(), QStringLiteral("未连接"));
    QVERIFY(!everConnected);
    QVERIFY(!g_isLinked);
    QVERIFY(!g_isOnline);
    if (tcp)
        QVERIFY(m_unit.tcpTextAnswers() >= 2); // the scan's probe and the link's connections
}

// The unit answers the first chunks of a mode file, then nothing more. The box that tells
// the user the upload failed (and that the unit may hold part of the file) stays, and the
// lost link is added to it: one box, both told.
void tst_LinkLossWindow::unitSilentMidUploadTellsBoth()
{
    m_ports.emplace("V9PC_SERIAL_PORTS", m_unit.serialPath().toLocal8Bit());
    m_unitPort.emplace("V9PC_UNIT_PORT", "1"); // nothing listens there
    const QByteArray chunkHead = QByteArray::fromHex("E0A285B70005"); // a 128-byte chunk of the file
    constexpr int AnsweredChunks = 10;
    auto chunks = std::make_shared<std::atomic<int>>(0);
    auto lastAnswerMs = std::make_shared<std::atomic<qint64>>(0);
    SimUnit* unit = &m_unit;
    m_unit.setResponder([=](const QByteArray& frame, bool, QByteArray* reply) {
        if (frame.startsWith(chunkHead))
            ++*chunks;
        if (*chunks <= AnsweredChunks) {
            *lastAnswerMs = unit->elapsed();
            return false; // the unit's own answer
        }
        reply->clear();
        return true;
    });
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("mode.sce"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QByteArray bytes(ModeFile::Size, '\x01');
        bytes.replace(0, 5, "KT506");
        QCOMPARE(file.write(bytes), qint64(bytes.size()));
    }

    m_link = AppStartup::startDeviceLink();
    m_window = std::make_unique<DR43_MainWindow>(nullptr);
    AppStartup::connectMainWindow(m_window.get(), m_link);
    m_window->show();
    QTRY_VERIFY_WITH_TIMEOUT(m_window->titleBar()->isConnected(), 30000);
    // The read of everything has come to its last request.
    const RegisterTable::Address last = RegisterTable::address(RegisterId::DeviceModeLoad);
    const auto readAllDone = [&] {
        for (const SimUnit::Received& r : m_unit.received())
            if (r.bytes.size() > 6 && r.bytes.at(3) == char(0xB0) && quint8(r.bytes.at(4)) == last.module
                && quint8(r.bytes.at(5)) == last.function)
                return true;
        return false;
    };
    QTRY_VERIFY_WITH_TIMEOUT(readAllDone(), 30000);

    // The boxes open once the lost link is told: how many there are and what they say.
    int boxes = -1;
    QStringList texts;
    qint64 toldAtMs = 0;
    QTimer watch;
    watch.setInterval(20);
    connect(&watch, &QTimer::timeout, this, [&] {
        QList<QDialog*> open;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible() && d->isModal())
                open << d;
        QStringList shown;
        for (QDialog* d : open)
            for (QLabel* l : d->findChildren<QLabel*>(QStringLiteral("messageText")))
                shown << l->text();
        if (boxes < 0 && !shown.filter(QStringLiteral("连接超时!")).isEmpty()) {
            boxes = open.size();
            texts = shown;
            toldAtMs = m_unit.elapsed();
        }
        if (boxes >= 0)
            for (QDialog* d : open)
                d->accept();
    });
    watch.start();
    m_window->on_loadModeFile(path);
    QTRY_VERIFY_WITH_TIMEOUT(boxes >= 0, 60000);
    qInfo() << "told" << toldAtMs - *lastAnswerMs << "ms after the unit's last answer";
    QCOMPARE(boxes, 1);
    QCOMPARE(texts, QStringList { QStringLiteral("模式文件发送失败!\n设备中的模式文件可能不完整!\n连接超时!") });
    QCOMPARE(chunks->load(), AnsweredChunks + 1); // a lost chunk is not sent again
    QTRY_VERIFY_WITH_TIMEOUT(m_window->titleBar()->isDisconnected(), 10000);
    QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), 20000);
}

QTEST_MAIN(tst_LinkLossWindow)
#include "tst_LinkLossWindow.moc"
