#pragma once

#include "CommunicationModule/HidBackend.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QString>

#include <functional>
#include <memory>

// A HID backend for the tests: a list of interfaces, each with an optional peer that
// takes its output and feature reports and supplies its input reports. It records
// every report in order, answers input requests from a script first, and injects
// failures of open, write and read. Thread-safe; install it with HidBackend::install.
class FakeHidBackend : public HidBackend
{
public:
    enum class Kind { Output, Feature, InputRequest };

    struct Record
    {
        QString path;
        Kind kind = Kind::Output;
        QByteArray bytes; // as written; for an input request, what it returned (empty: failed)
    };

    // What sits behind an interface. Runs under the backend's lock: it must not call
    // back into the backend.
    class Peer
    {
    public:
        virtual ~Peer() = default;
        virtual void outputReport(const QByteArray& report) { Q_UNUSED(report) }
        virtual void featureReport(const QByteArray& report) { Q_UNUSED(report) }
        // Fills *report (report id first) and answers true, or answers false (nothing to read).
        virtual bool inputReport(QByteArray* report)
        {
            Q_UNUSED(report)
            return false;
        }
    };

    FakeHidBackend();
    ~FakeHidBackend() override;

    // Adds an interface; the backend keeps the peer (may be null).
    void addInterface(const HidInterfaceInfo& info, std::shared_ptr<Peer> peer = nullptr);
    void removeInterface(const QString& path);
    void clearInterfaces();

    // Input reports handed out before the peer is asked, oldest first.
    void scriptInput(const QString& path, const QByteArray& report);

    // Failures. A count of n fails the next n calls of that kind (-1: every call).
    void failOpen(const QString& path, int count = -1);
    void failWrites(int count, int afterCalls = 0);
    void failReads(int count, int afterCalls = 0);
    void failFeatures(int count);

    QList<Record> records() const;
    QList<QByteArray> outputReports(const QString& path = QString()) const;
    QList<QByteArray> featureReports(const QString& path = QString()) const;
    int openCount(const QString& path = QString()) const;
    int openConnections() const; // connections not yet closed
    int enumerateCount() const;
    void clearRecords();

    QList<HidInterfaceInfo> enumerate() override;
    std::unique_ptr<HidConnection> open(const QString& path) override;

private:
    class Connection;
    struct Interface;
    struct Failure
    {
        int skip = 0; // calls that still succeed before the failures start
        int count = 0; // failures left; -1 for ever
        bool take();
    };

    int write(const QString& path, Kind kind, const uint8_t* report, int length);
    int read(const QString& path, uint8_t* report, int length);
    void closed();

    mutable QMutex m_mutex;
    QList<std::shared_ptr<Interface>> m_interfaces;
    QList<Record> m_records;
    QList<QString> m_failOpenPaths;
    QList<int> m_failOpenCounts;
    Failure m_writeFailure;
    Failure m_readFailure;
    Failure m_featureFailure;
    QList<QString> m_opened;
    int m_openConnections = 0;
    int m_enumerations = 0;
};

// Installs a backend for the lifetime of this object and restores the platform's after.
class HidBackendScope
{
public:
    explicit HidBackendScope(HidBackend* backend) { HidBackend::install(backend); }
    ~HidBackendScope() { HidBackend::install(nullptr); }
    HidBackendScope(const HidBackendScope&) = delete;
    HidBackendScope& operator=(const HidBackendScope&) = delete;
};
