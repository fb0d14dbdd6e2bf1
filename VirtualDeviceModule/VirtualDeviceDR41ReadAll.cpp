/*
 * Schedules the read-all sequence and the module, pass-setting and switch reads on single-shot
 * timers, and turns each scheduled row into a RequestData that goes through on_dataChanged.
 * readAllModes walks a fixed table of delays, ids, kinds and block values. It records each read's
 * key in m_readAllPending, where a reply or a timeout clears it, and it restarts the heartbeat
 * after the last row when on_RealData paused it. readModules sends the module information at once,
 * then spaces the block reads; readModulesLater and readAfterTransfer delay that by m_readDelay.
 * All of these timers hang on the object that schedule() returns.
 */
#include "VirtualDeviceModule/VirtualDeviceDR41Executor.h"

#include "CommunicationModule/RequestData.h"
#include "VirtualDeviceModule/DeviceFlags.h"

#include <QDebug>
#include <QTimer>

namespace {

struct ReadRow
{
    int ms;
    int id;
    int kind;
    // makeRead reads value only for kinds 5 and 2, so the kind-0 rows carry 0 here.
    int value;
};

// The read-all schedule: time after the start, parameter id, payload kind, block.
const QList<ReadRow>& readAllRows()
{
    // Built once, on the first call, by an immediately invoked lambda; function-local static
    // initialisation is thread-safe in C++11, and the returned reference stays valid for the rest
    // of the program.
    static const QList<ReadRow> rows = [] {
        QList<ReadRow> r = {
            { 150, 636, 5, 0 },
            { 352, 636, 5, 1 },
            { 552, 636, 5, 3 },
            { 752, 636, 5, 4 },
            { 952, 636, 5, 5 },
            { 1152, 636, 5, 6 },
            { 1352, 636, 5, 7 },
            { 1552, 636, 5, 8 },
            { 1750, 632, 0, 0 },
            { 1900, 633, 0, 0 },
            { 2050, 634, 0, 0 },
            { 2200, 639, 0, 0 },
            { 2350, 623, 0, 0 },
            { 2500, 627, 0, 0 },
            { 2650, 626, 0, 0 },
            { 2800, 629, 0, 0 },
            { 2950, 628, 0, 0 },
            { 3100, 631, 0, 0 },
            { 3250, 630, 0, 0 },
            { 3400, 642, 0, 0 },
            { 3550, 624, 0, 0 },
            { 3700, 625, 0, 0 },
        };
        // The 16 block reads of id 620 go out at 200 ms steps: block 0 at 3900 ms and block 15 at
        // 3900 + 200 * 15 = 6900 ms, so the three closing rows at 7000 to 7100 ms come after them.
        for (int n = 0; n < 16; ++n)
            r.append({ 3900 + 200 * n, 620, 5, n });
        r.append({ 7000, 641, 5, 14 });
        r.append({ 7050, 642, 5, 14 });
        // The last row of the list; readAllModes restarts a paused heartbeat only when this row
        // fires.
        r.append({ 7100, 622, 0, 0 });
        return r;
    }();
    return rows;
}

// The caller hands the request to on_dataChanged, which takes ownership. Kind 5 carries the value
// as a 16-bit word at offset 0 and kind 2 as one byte; any other kind carries no value.
RequestData* makeRead(int id, int kind, int value)
{
    auto* data = RequestData::read(kind, id);
    if (kind == 5)
        data->setU16(0, static_cast<uint16_t>(value));
    else if (kind == 2)
        data->setU8(0, static_cast<uint8_t>(value));
    return data;
}

} // namespace

// Setting the flag before readAllModes makes that call stop the heartbeat, and it makes the last
// scheduled row start the heartbeat again.
void VirtualDeviceDR41Executor::on_RealData()
{
    m_isHeartPaused = true;
    emitReport(667, 0, nullptr, 0);
    stopHeartbeat();
    m_isClearBeforeRead = true;
    readAllModes();
}

void VirtualDeviceDR41Executor::readAllModes()
{
    // The transport's queue is not cleared here: it may hold the user's writes.
    if (m_isHeartPaused)
        stopHeartbeat();
    qDebug() << " realModeAll";
    // Each timer below uses this object as its context, so Qt drops any timer that has not fired
    // if the object is destroyed.
    QObject* context = schedule();
    const QList<ReadRow>& rows = readAllRows();
    for (int i = 0; i < rows.size(); ++i) {
        // Copied by value into the lambda, because the timers fire after this loop has ended.
        const ReadRow row = rows.at(i);
        const bool last = i == rows.size() - 1;
        // Each delay counts from this call, not from the previous row, so the rows go out in table
        // order only because their ms values rise.
        QTimer::singleShot(row.ms, Qt::PreciseTimer, context, [this, row, last] {
            RequestData* read = makeRead(row.id, row.kind, row.value);
            // The key is registered before the request is sent, so a later reply or timeout can
            // find it; the row {352, 636, 5, 1} gives 636 << 16 | 1.
            m_readAllPending.insert(readAllKey(*read));
            on_dataChanged(read, false);
            // A read-all started without on_RealData does not set the flag, so it neither stops
            // nor restarts the heartbeat.
            if (last && m_isHeartPaused) {
                m_isHeartPaused = false;
                startHeartbeat();
            }
        });
    }
}

void VirtualDeviceDR41Executor::readAllPassSetting()
{
    on_dataChanged(makeRead(g_isInputView ? 47 : 45, 0, 0), false);
}

void VirtualDeviceDR41Executor::readSystemPureProcessorSwitch()
{
    on_dataChanged(makeRead(49, 0, 0), false);
}

// The module information, then one block read of id 4 per block, paced so that
// each reaches the unit on its own.
void VirtualDeviceDR41Executor::readModules(const QList<int>& blocks, const char* logText)
{
    qDebug() << logText;
    // Sent at once, while block read i waits (i + 1) * ModuleReadSpacingMs; with 13 blocks, the
    // last one goes out 13 spacings after this call.
    on_dataChanged(makeRead(43, 0, 0), false);
    QObject* context = schedule();
    for (int i = 0; i < blocks.size(); ++i) {
        const int block = blocks.at(i);
        QTimer::singleShot((i + 1) * ModuleReadSpacingMs, Qt::PreciseTimer, context,
            [this, block] { on_dataChanged(makeRead(4, 2, block), false); });
    }
}

void VirtualDeviceDR41Executor::readAllModules()
{
    QList<int> blocks;
    // Blocks 0 through 12: thirteen reads.
    for (int b = 0; b <= 12; ++b)
        blocks << b;
    readModules(blocks, "readAllModules");
}

void VirtualDeviceDR41Executor::readAllInputModules()
{
    // Block 0, then blocks 129 through 145: eighteen reads in all.
    QList<int> blocks { 0 };
    for (int b = 129; b <= 145; ++b)
        blocks << b;
    readModules(blocks, "readAllInputModules");
}

void VirtualDeviceDR41Executor::readModulesLater()
{
    // g_isInputView is read when the timer fires, not now, so a view change within m_readDelay
    // picks the other block set.
    QTimer::singleShot(m_readDelay, Qt::PreciseTimer, schedule(), [this] {
        if (g_isInputView)
            readAllInputModules();
        else
            readAllModules();
    });
}

// After a mode file or an archive has been sent: the switch, the pass masks, and
// the modules of the view shown m_readDelay later.
void VirtualDeviceDR41Executor::readAfterTransfer()
{
    readSystemPureProcessorSwitch();
    readAllPassSetting();
    readModulesLater();
}
