// libFuzzer target: the PC backup file. Only a file of exactly 1,358 bytes is taken,
// it comes back byte for byte, and each of its records passes the page-record checks.
#include "fuzz/page_record_checks.h"

#include "UI/Model/PageRecordTransfer.h"

#include <QByteArray>

#include <array>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace PageRecordTransfer;
    const QByteArray file(reinterpret_cast<const char*>(data), int(size));
    std::array<uint8_t, PageRecords::Size> store;
    store.fill(0x5A);
    const bool taken = restoreBackup(file, store.data());
    if (taken != (size == size_t(BackupSize)))
        std::abort();
    if (!taken) {
        for (uint8_t b : store)
            if (b != 0x5A)
                std::abort();
        return 0;
    }
    if (backupOf(store.data()) != file)
        std::abort();
    for (int block : backupOrder()) {
        Slot slot;
        slotOf(block, &slot);
        PageRecordChecks::checkBlock(block, store.data() + slot.offset, size_t(slot.size));
        const QByteArray payload = blockPayload(block, store.data());
        if (payload.size() != slot.size + 2
            || std::memcmp(payload.constData() + 2, store.data() + slot.offset, size_t(slot.size)) != 0)
            std::abort();
    }
    return 0;
}
