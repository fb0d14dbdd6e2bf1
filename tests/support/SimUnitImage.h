#pragma once

#include <QByteArray>
#include <QHash>

// The simulated unit's registers and the answer it gives to one good frame.
// Not thread-safe: SimUnit guards it with its mutex.
class SimUnitImage
{
public:
    static constexpr int MemorySize = 8762;
    static constexpr int MemoryCount = 6;

    SimUnitImage();

    void setRegister(quint8 module, quint8 function, const QByteArray& value);
    void setBlock(quint8 module, quint8 function, int block, const QByteArray& value);
    // What a read answers: the block's value, else the register's, else the default.
    QByteArray value(quint8 module, quint8 function, int block = -1) const;

    void setArchive(const QByteArray& image);
    const QByteArray& archive() const { return m_archive; }

    // The reply frame for one frame with a good check byte: a read gets the value,
    // any other command is stored (writes with a payload) and echoed.
    QByteArray answer(const QByteArray& frame);

    // Zeros of the length the host decodes for the register: 620 slots 20, 624 6, 625 4,
    // 636 page records by block, 650 four channel records 20, 43 44, 45 64, 47 96,
    // module reads of 4 the block byte and a 238 (210 for input blocks) byte record; else 2.
    static QByteArray defaultValue(quint8 module, quint8 function, int block);

    // One frame through the library's encoder; a payload over the frame limit is cut.
    static QByteArray frame(quint8 command, quint8 module, quint8 function, const QByteArray& payload);

private:
    static quint64 key(quint8 module, quint8 function, int block);
    QByteArray archiveReply(const QByteArray& payload) const;
    void storeArchiveChunk(const QByteArray& payload);

    QHash<quint64, QByteArray> m_values;
    QByteArray m_archive;
};
