/*
 * Simulates the boot loader as a HID peer. outputReport accepts only 257-byte reports with report
 * id 0. While idle it reads the data as a command tag; while a code or const stretch is open it
 * reads it as payload, and it queues each reply. inputReport hands the queued replies out one per
 * read. Payload is gathered into 4096-byte blocks, each cut to the announced length and answered
 * yes or no according to refuseBlocks.
 */
#include "support/FakeLoader.h"

#include <QtEndian>

namespace {

quint32 u32At(const QByteArray& data, int offset)
{
    return qFromLittleEndian<quint32>(reinterpret_cast<const uchar*>(data.constData() + offset));
}

} // namespace

void FakeLoader::reply(bool yes, const QByteArray& head)
{
    // Builds a reply of 256 data bytes with head at the start and byte 8 holding the yes or no
    // marker. A zero report id is put in front so the reply matches ReportSize.
    QByteArray data(256, '\0');
    data.replace(0, head.size(), head);
    data[8] = yes ? char(0x55) : char(0xAA);
    m_replies.append(QByteArray(1, '\0') + data);
}

void FakeLoader::startStretch(State state)
{
    m_state = state;
    m_block.clear();
    m_expected = state == State::Code ? cxxx.codeLength : cxxx.constLength;
    // A stretch announced with length 0 closes at once, so the next report is taken as a command.
    if (m_expected == 0)
        m_state = State::Idle;
}

void FakeLoader::outputReport(const QByteArray& report)
{
    if (report.size() != ReportSize || report.at(0) != 0) {
        ++protocolErrors;
        return;
    }
    const QByteArray data = report.mid(1);
    if (m_state != State::Idle) {
        takeData(data);
        return;
    }
    const QByteArray tag = data.left(8);
    commands.append(tag);
    if (tag.startsWith("cxxx")) {
        cxxx.seen = true;
        // The lengths and the word are little-endian at data offsets 8, 12 and 16; the image byte
        // is at offset 20.
        cxxx.codeLength = u32At(data, 8);
        cxxx.constLength = u32At(data, 12);
        cxxx.constWord = u32At(data, 16);
        cxxx.imageByte = quint8(data.at(20));
        // When silent, the values are still recorded, but no reply is queued, so the next read
        // fails.
        if (silent)
            return;
        QByteArray answer(256, '\0');
        answer[8] = wantCode ? char(0x55) : char(0);
        answer[9] = wantConst ? char(0x55) : char(0);
        m_replies.append(QByteArray(1, '\0') + answer);
    } else if (tag == "codedata") {
        startStretch(State::Code);
    } else if (tag == "constdat") {
        startStretch(State::Const);
    } else if (tag.startsWith("upinfo")) {
        closing = data.mid(8, 2);
    } else {
        ++protocolErrors;
    }
}

void FakeLoader::takeData(const QByteArray& data)
{
    m_block += data;
    // Each report carries 256 data bytes, so a block is answered after 16 reports.
    if (m_block.size() < 4096)
        return;
    QByteArray& target = m_state == State::Code ? code : constData;
    // Only the bytes still expected are kept. With 5000 expected, the first block adds 4096 and
    // the second 904; the rest of that last block stays only in lastBlocks.
    const quint32 left = m_expected - quint32(target.size());
    target += m_block.left(int(qMin<quint32>(left, 4096)));
    if (m_state == State::Code)
        ++codeBlocks;
    else
        ++constBlocks;
    const bool last = quint32(target.size()) >= m_expected;
    if (last)
        lastBlocks.append(m_block);
    // m_blockIndex runs across both stretches, so refuseBlocks numbers the code blocks first and
    // the const blocks after them.
    reply(!refuseBlocks.contains(m_blockIndex++));
    m_block.clear();
    if (last)
        m_state = State::Idle;
}

bool FakeLoader::inputReport(QByteArray* report)
{
    if (m_replies.isEmpty())
        return false;
    *report = m_replies.takeFirst();
    return true;
}
