#pragma once

#include "support/FakeHid.h"

#include <QByteArray>
#include <QList>
#include <QSet>

// The unit's boot loader behind a fake HID interface: takes "cxxx", "codedata",
// "constdat", the data blocks and "upinfo" as the upgrade sends them, answers each
// command and block with one input report, and rebuilds the code image and const
// data it received so a test can compare them with the file.
class FakeLoader : public FakeHidBackend::Peer
{
public:
    static constexpr int ReportSize = 257;

    struct Cxxx
    {
        bool seen = false;
        quint32 codeLength = 0;
        quint32 constLength = 0;
        quint32 constWord = 0;
        quint8 imageByte = 0;
    };

    // What the "cxxx" reply asks for.
    bool wantCode = true;
    bool wantConst = true;
    // Blocks refused (answered with a byte 8 other than 0x55), counted over the run
    // from 0: the code blocks first, then the const blocks.
    QSet<int> refuseBlocks;
    // Answers nothing to "cxxx" (the read fails).
    bool silent = false;

    void outputReport(const QByteArray& report) override;
    bool inputReport(QByteArray* report) override;

    Cxxx cxxx;
    QByteArray code; // the code image as received, cut to the announced length
    QByteArray constData; // likewise
    QList<QByteArray> commands; // the 8-byte tags of the command reports, in order
    QByteArray closing; // "ok" or "er" of "upinfo"; empty until it came
    int codeBlocks = 0;
    int constBlocks = 0;
    QList<QByteArray> lastBlocks; // the last full 4096-byte block of each stretch
    int protocolErrors = 0; // reports that fit no state

private:
    enum class State { Idle, Code, Const };

    void startStretch(State state);
    void takeData(const QByteArray& data);
    void reply(bool yes, const QByteArray& head = {});

    State m_state = State::Idle;
    QByteArray m_block;
    quint32 m_expected = 0;
    int m_blockIndex = 0;
    QList<QByteArray> m_replies;
};
