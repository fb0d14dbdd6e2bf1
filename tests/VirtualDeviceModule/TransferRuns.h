#pragma once

// What the unit took of a transfer, for the transfer fault tests.

#include "DeviceRig.h"

#include <QByteArray>
#include <QList>
#include <QTest>

namespace TransferRuns {

// Links rig over the pseudo-terminal and waits for the answer to one read, then clears
// the unit's log. False when the link or that answer does not come.
inline bool startLinked(DeviceRig& rig)
{
    if (!rig.start(CommunicationModeCom))
        return false;
    rig.systemFunc(4);
    rig.send(RequestData::read(0, 622));
    if (!QTest::qWaitFor([&rig] { return rig.reportsOf(622).size() == 1; }, 10000))
        return false;
    rig.sim.clearLog();
    return true;
}

// The values of the results of code that carry no content.
inline QList<int> valuesOf(const QList<DeviceRig::Result>& results, int code)
{
    QList<int> out;
    for (const DeviceRig::Result& r : results)
        if (r.code == code && r.content.isEmpty())
            out << r.value;
    return out;
}

// The file bytes each start of the upload sent, split at the size writes (a size write
// sent again before any chunk starts no new run). *repeated says whether the unit
// took a chunk twice in a row.
inline QList<QByteArray> uploadRuns(const DeviceRig& rig, bool* repeated)
{
    QList<QByteArray> runs;
    QByteArray last;
    *repeated = false;
    for (const SimUnit::Received& r : rig.sim.received()) {
        const QByteArray& f = r.bytes;
        if (f.mid(3, 3) != QByteArray::fromHex("B70005"))
            continue;
        if (f.size() == 11) { // the size write
            if (runs.isEmpty() || !runs.last().isEmpty())
                runs << QByteArray();
            last.clear();
            continue;
        }
        if (runs.isEmpty())
            continue;
        if (f == last)
            *repeated = true;
        last = f;
        runs.last() += f.mid(7, f.size() - 8);
    }
    return runs;
}

} // namespace TransferRuns
