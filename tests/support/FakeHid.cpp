/*
 * Implements the fake HID backend. Interfaces are kept as shared entries. open hands out
 * Connection objects that route every report call back into the backend's private write and read.
 * Each such call appends a Record, then consults the injected Failure counters, and then the
 * interface's script or peer. One mutex guards all state, including the peer calls, so a test may
 * inspect records from its own thread while the code under test reads and writes.
 */
#include "support/FakeHid.h"

#include <QMutexLocker>

#include <cstring>

// One interface: its enumerated info, the optional peer behind it and the scripted input reports
// still queued.
struct FakeHidBackend::Interface
{
    HidInterfaceInfo info;
    std::shared_ptr<Peer> peer;
    QList<QByteArray> script;
};

class FakeHidBackend::Connection final : public HidConnection
{
public:
    Connection(FakeHidBackend* backend, const QString& path)
        : m_backend(backend)
        , m_path(path)
    {
    }
    // Closing only lowers the backend's count of open connections. The connection keeps a raw
    // backend pointer, so it must not outlive the backend.
    ~Connection() override { m_backend->closed(); }

    int writeOutputReport(const uint8_t* report, int length) override
    {
        return m_backend->write(m_path, Kind::Output, report, length);
    }
    int getInputReport(uint8_t* report, int length) override { return m_backend->read(m_path, report, length); }
    int sendFeatureReport(const uint8_t* report, int length) override
    {
        return m_backend->write(m_path, Kind::Feature, report, length);
    }

private:
    FakeHidBackend* m_backend;
    QString m_path;
};

// With count 0 no call fails. While skip is positive, a call spends one skip and succeeds. After
// that, each call fails and spends one from a positive count, while -1 never runs out. Example,
// skip 2 and count 1: succeed, succeed, fail, then succeed from then on.
bool FakeHidBackend::Failure::take()
{
    if (count == 0)
        return false;
    if (skip > 0) {
        --skip;
        return false;
    }
    if (count > 0)
        --count;
    return true;
}

FakeHidBackend::FakeHidBackend() = default;
FakeHidBackend::~FakeHidBackend() = default;

void FakeHidBackend::addInterface(const HidInterfaceInfo& info, std::shared_ptr<Peer> peer)
{
    QMutexLocker lock(&m_mutex);
    auto entry = std::make_shared<Interface>();
    entry->info = info;
    entry->peer = std::move(peer);
    m_interfaces.append(entry);
}

void FakeHidBackend::removeInterface(const QString& path)
{
    QMutexLocker lock(&m_mutex);
    // Walks backwards so that removing an entry does not skip the next one; every entry with the
    // path goes.
    for (int i = m_interfaces.size() - 1; i >= 0; --i)
        if (m_interfaces.at(i)->info.path == path)
            m_interfaces.removeAt(i);
}

void FakeHidBackend::clearInterfaces()
{
    QMutexLocker lock(&m_mutex);
    m_interfaces.clear();
}

void FakeHidBackend::scriptInput(const QString& path, const QByteArray& report)
{
    QMutexLocker lock(&m_mutex);
    for (const auto& entry : qAsConst(m_interfaces))
        if (entry->info.path == path)
            entry->script.append(report);
}

void FakeHidBackend::failOpen(const QString& path, int count)
{
    QMutexLocker lock(&m_mutex);
    m_failOpenPaths.append(path);
    m_failOpenCounts.append(count);
}

void FakeHidBackend::failWrites(int count, int afterCalls)
{
    QMutexLocker lock(&m_mutex);
    // Replaces any earlier write-failure setting; feature reports keep their own counter.
    m_writeFailure = { afterCalls, count };
}

void FakeHidBackend::failReads(int count, int afterCalls)
{
    QMutexLocker lock(&m_mutex);
    m_readFailure = { afterCalls, count };
}

void FakeHidBackend::failFeatures(int count)
{
    QMutexLocker lock(&m_mutex);
    m_featureFailure = { 0, count };
}

QList<FakeHidBackend::Record> FakeHidBackend::records() const
{
    QMutexLocker lock(&m_mutex);
    return m_records;
}

QList<QByteArray> FakeHidBackend::outputReports(const QString& path) const
{
    QMutexLocker lock(&m_mutex);
    QList<QByteArray> list;
    for (const Record& r : m_records)
        if (r.kind == Kind::Output && (path.isEmpty() || r.path == path))
            list.append(r.bytes);
    return list;
}

QList<QByteArray> FakeHidBackend::featureReports(const QString& path) const
{
    QMutexLocker lock(&m_mutex);
    QList<QByteArray> list;
    for (const Record& r : m_records)
        if (r.kind == Kind::Feature && (path.isEmpty() || r.path == path))
            list.append(r.bytes);
    return list;
}

int FakeHidBackend::openCount(const QString& path) const
{
    QMutexLocker lock(&m_mutex);
    // An empty path counts every successful open. clearRecords empties m_opened but leaves
    // m_openConnections alone.
    return path.isEmpty() ? m_opened.size() : int(m_opened.count(path));
}

int FakeHidBackend::openConnections() const
{
    QMutexLocker lock(&m_mutex);
    return m_openConnections;
}

int FakeHidBackend::enumerateCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_enumerations;
}

void FakeHidBackend::clearRecords()
{
    QMutexLocker lock(&m_mutex);
    m_records.clear();
    m_opened.clear();
    m_enumerations = 0;
}

QList<HidInterfaceInfo> FakeHidBackend::enumerate()
{
    QMutexLocker lock(&m_mutex);
    ++m_enumerations;
    QList<HidInterfaceInfo> list;
    for (const auto& entry : qAsConst(m_interfaces))
        list.append(entry->info);
    return list;
}

std::unique_ptr<HidConnection> FakeHidBackend::open(const QString& path)
{
    QMutexLocker lock(&m_mutex);
    bool present = false;
    // An unknown path returns null before any failOpen count is spent.
    for (const auto& entry : qAsConst(m_interfaces))
        present = present || entry->info.path == path;
    if (!present)
        return nullptr;
    // The first entry for this path with a nonzero count fails the open; a positive count is
    // spent, and -1 fails for ever. Entries already at 0 are passed over.
    for (int i = 0; i < m_failOpenPaths.size(); ++i) {
        if (m_failOpenPaths.at(i) != path || m_failOpenCounts.at(i) == 0)
            continue;
        if (m_failOpenCounts.at(i) > 0)
            --m_failOpenCounts[i];
        return nullptr;
    }
    m_opened.append(path);
    ++m_openConnections;
    return std::make_unique<Connection>(this, path);
}

int FakeHidBackend::write(const QString& path, Kind kind, const uint8_t* report, int length)
{
    QMutexLocker lock(&m_mutex);
    const QByteArray bytes(reinterpret_cast<const char*>(report), length);
    // The report is recorded before the failure check, so a failed write still shows in records
    // and outputReports.
    m_records.append({ path, kind, bytes });
    // Output reports use the write counter; only feature reports use the feature counter.
    Failure& failure = kind == Kind::Feature ? m_featureFailure : m_writeFailure;
    if (failure.take())
        return -1;
    // Every entry with this path and a peer receives the report, so duplicate paths each see it.
    for (const auto& entry : qAsConst(m_interfaces)) {
        if (entry->info.path != path || !entry->peer)
            continue;
        if (kind == Kind::Feature)
            entry->peer->featureReport(bytes);
        else
            entry->peer->outputReport(bytes);
    }
    return length;
}

int FakeHidBackend::read(const QString& path, uint8_t* report, int length)
{
    QMutexLocker lock(&m_mutex);
    QByteArray got;
    bool ok = false;
    if (!m_readFailure.take()) {
        for (const auto& entry : qAsConst(m_interfaces)) {
            if (entry->info.path != path)
                continue;
            // The script is served before the peer is asked, and only the first entry with the
            // path is consulted.
            if (!entry->script.isEmpty()) {
                got = entry->script.takeFirst();
                ok = true;
            } else if (entry->peer) {
                ok = entry->peer->inputReport(&got);
            }
            break;
        }
    }
    // A failed or empty-handed read is still recorded, as an InputRequest with empty bytes.
    m_records.append({ path, Kind::InputRequest, ok ? got : QByteArray() });
    if (!ok)
        return -1;
    // A longer report is cut to the caller's buffer: a 257-byte reply read into 65 bytes copies
    // and returns 65.
    const int n = qMin(length, got.size());
    std::memcpy(report, got.constData(), size_t(n));
    return n;
}

void FakeHidBackend::closed()
{
    QMutexLocker lock(&m_mutex);
    --m_openConnections;
}
