// USB device arrivals and removals: name parsing and the Linux monitor path.
#include "CommunicationModule/DeviceChangeNotifier.h"

#include "support/PipeUeventSource.h"

#include <QSignalSpy>
#include <QtTest>

// Covers four things: the name parser parseVidPid, the product parser parseUsbProduct with
// usbDeviceName, the direction-based signals that deliver emits, and UdevDeviceNotifier fed from a
// pipe in place of the real event source.
class tst_DeviceChangeNotifier : public QObject
{
    Q_OBJECT
private slots:
    void vidPid_data();
    void vidPid();
    void usbProduct_data();
    void usbProduct();
    void deliverEmitsByDirection();
    void monitorEventsReachSignals();
    void platformNotifierExists();
};

// The rows accept both separator styles ('\' and '#'), upper- and lower-case hex, and ids embedded
// anywhere in the name. They refuse a name with no ids, a non-hex digit, a five-digit id, a VID
// with no PID, and an empty name. The vid and pid columns are 0 in refused rows and are never
// read.
void tst_DeviceChangeNotifier::vidPid_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("vid");
    QTest::addColumn<int>("pid");
    QTest::newRow("backslashes") << QString("\\\\?\\HID\\VID_6666&PID_1234\\7&2a3b&0&0000") << true << 0x6666 << 0x1234;
    QTest::newRow("hash separators") << QString("\\\\?\\HID#VID_6666&PID_1234#7&2a3b&0&0000#{4d1e55b2}") << true
                                     << 0x6666 << 0x1234;
    QTest::newRow("hex letters") << QString("USB#VID_04B4&PID_F13A#5&1") << true << 0x04B4 << 0xF13A;
    QTest::newRow("lower case hex") << QString("VID_abcd&PID_00ef") << true << 0xABCD << 0x00EF;
    QTest::newRow("plain name") << QString("VID_6666&PID_1234") << true << 0x6666 << 0x1234;
    QTest::newRow("no ids") << QString("\\\\?\\STORAGE#Volume#{53f56307}") << false << 0 << 0;
    QTest::newRow("not hex") << QString("VID_66G6&PID_1234") << false << 0 << 0;
    QTest::newRow("id too wide") << QString("VID_16666&PID_1234") << false << 0 << 0;
    QTest::newRow("pid missing") << QString("VID_6666#MI_00") << false << 0 << 0;
    QTest::newRow("empty") << QString() << false << 0 << 0;
}

void tst_DeviceChangeNotifier::vidPid()
{
    QFETCH(QString, name);
    QFETCH(bool, ok);
    QFETCH(int, vid);
    QFETCH(int, pid);
    // Both outputs start as 0xAAAA. They are checked only when the parse succeeds, so what the
    // parser leaves in them on failure is not pinned down.
    quint16 v = 0xAAAA;
    quint16 p = 0xAAAA;
    QCOMPARE(parseVidPid(name, &v, &p), ok);
    if (ok) {
        QCOMPARE(int(v), vid);
        QCOMPARE(int(p), pid);
    }
}

// Product strings are slash-separated hex fields. The first two are vid and pid, and short ids are
// zero-extended ("4b4" gives 0x04B4). A third field is optional. One field, non-hex text, or a
// value over 16 bits ("10000") is refused.
void tst_DeviceChangeNotifier::usbProduct_data()
{
    QTest::addColumn<QByteArray>("product");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("vid");
    QTest::addColumn<int>("pid");
    QTest::newRow("unpadded") << QByteArray("6666/1234/100") << true << 0x6666 << 0x1234;
    QTest::newRow("short ids") << QByteArray("4b4/f13a/0") << true << 0x04B4 << 0xF13A;
    QTest::newRow("two fields") << QByteArray("1d6b/2") << true << 0x1D6B << 0x0002;
    QTest::newRow("one field") << QByteArray("1d6b") << false << 0 << 0;
    QTest::newRow("empty") << QByteArray() << false << 0 << 0;
    QTest::newRow("not hex") << QByteArray("zz/1/0") << false << 0 << 0;
    QTest::newRow("too wide") << QByteArray("10000/1/0") << false << 0 << 0;
}

void tst_DeviceChangeNotifier::usbProduct()
{
    QFETCH(QByteArray, product);
    QFETCH(bool, ok);
    QFETCH(int, vid);
    QFETCH(int, pid);
    quint16 v = 0;
    quint16 p = 0;
    QCOMPARE(parseUsbProduct(product, &v, &p), ok);
    if (ok) {
        QCOMPARE(int(v), vid);
        QCOMPARE(int(p), pid);
        // usbDeviceName must give four upper-case hex digits per id. For example, vid 0x4B4 and
        // pid 0xF13A give "VID_04B4&PID_F13A".
        QCOMPARE(usbDeviceName(v, p), QString::asprintf("VID_%04X&PID_%04X", vid, pid));
    }
}

// Each signal carries the normalized name, then the vid and the pid. A name without ids, like the
// storage volume here, emits nothing on either signal.
void tst_DeviceChangeNotifier::deliverEmitsByDirection()
{
    DeviceChangeNotifier notifier;
    QSignalSpy in(&notifier, &DeviceChangeNotifier::evt_deviceArrived);
    QSignalSpy out(&notifier, &DeviceChangeNotifier::evt_deviceRemoved);
    notifier.deliver(true, QStringLiteral("\\\\?\\HID#VID_6666&PID_1234#7&2a3b"));
    notifier.deliver(false, QStringLiteral("USB\\VID_04b4&PID_f13a"));
    notifier.deliver(true, QStringLiteral("\\\\?\\STORAGE#Volume"));
    QCOMPARE(in.count(), 1);
    QCOMPARE(in[0][0].toString(), QStringLiteral("VID_6666&PID_1234"));
    QCOMPARE(in[0][1].value<quint16>(), quint16(0x6666));
    QCOMPARE(in[0][2].value<quint16>(), quint16(0x1234));
    QCOMPARE(out.count(), 1);
    // The removal was delivered with lower-case ids ("04b4", "f13a"). The expected name is
    // therefore rebuilt from the parsed numbers, not copied from the input.
    QCOMPARE(out[0][0].toString(), QStringLiteral("VID_04B4&PID_F13A"));
}

void tst_DeviceChangeNotifier::monitorEventsReachSignals()
{
    auto source = std::make_unique<PipeUeventSource>();
    // Ownership of the source moves into the notifier, so this raw pointer stays usable only while
    // the notifier lives.
    PipeUeventSource* pipe = source.get();
    UdevDeviceNotifier notifier(std::move(source));
    QVERIFY(notifier.isWatching());
    QSignalSpy in(&notifier, &DeviceChangeNotifier::evt_deviceArrived);
    QSignalSpy out(&notifier, &DeviceChangeNotifier::evt_deviceRemoved);

    // Other actions and devices without ids are passed over.
    QVERIFY(pipe->send("bind 6666/1234/100\nadd nothing\nadd 6666/1234/100\n"));
    // Of the three lines sent, only "add 6666/1234/100" counts. "bind" is another action, and "add
    // nothing" carries no ids.
    QTRY_COMPARE_WITH_TIMEOUT(in.count(), 1, 10000);
    QCOMPARE(in[0][0].toString(), QStringLiteral("VID_6666&PID_1234"));

    QVERIFY(pipe->send("remove 6666/1234/100\n"));
    QTRY_COMPARE_WITH_TIMEOUT(out.count(), 1, 10000);
    QCOMPARE(out[0][1].value<quint16>(), quint16(0x6666));
    QCOMPARE(out[0][2].value<quint16>(), quint16(0x1234));
    // The removal line must not add a second arrival.
    QCOMPARE(in.count(), 1);
}

void tst_DeviceChangeNotifier::platformNotifierExists()
{
    // Whether this machine lets us watch or not, the notifier is usable.
    std::unique_ptr<DeviceChangeNotifier> notifier(DeviceChangeNotifier::create());
    // create() must return a notifier on every platform. deliver then emits even when nothing is
    // being watched.
    QVERIFY(notifier != nullptr);
    QSignalSpy in(notifier.get(), &DeviceChangeNotifier::evt_deviceArrived);
    notifier->deliver(true, QStringLiteral("VID_6666&PID_1234"));
    QCOMPARE(in.count(), 1);
}

QTEST_GUILESS_MAIN(tst_DeviceChangeNotifier)
#include "tst_DeviceChangeNotifier.moc"
