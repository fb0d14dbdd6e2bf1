#pragma once

#include "CommunicationModule/RequestData.h"
#include "UI/Kit/Dialog.h"
#include "UI/Kit/GlobalStyle.h"
#include "UI/Widgets/Label.h"
#include "UI/Widgets/PushButton.h"
#include "VirtualDeviceModule/RegisterTable.h"
#include "config/GlobalXMLConfiguration.h"
#include "config/Resources.h"
#include "support/SimUnit.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QStringList>
#include <QTextEdit>
#include <QTimer>

#include <cstring>

// Shared set-up of the main-window tests: resources, configuration and styles as
// start-up loads them, and a watcher that answers modal dialogs.
namespace MainWindowTest {

inline void loadStartupState()
{
    initV9Resources();
    GlobalXMLConfiguration::XMLInit1(QStringLiteral(":/res/xml/450.xml"));
    reloadGlobalStyle();
}

// Whether the unit saw the read-all that a connect asks for come to its end: its last
// row (622) was read, and after it the heartbeat, which waits while a read-all runs and
// ticks again a period after it ends (the rows' reports are on their way by then).
inline bool readAllEnded(const SimUnit& unit)
{
    const RegisterTable::Address last = RegisterTable::address(622);
    const QByteArray lastRow = SimUnit::makeFrame(0xB0, last.module, last.function, QByteArray());
    const QByteArray heartbeat = QByteArray::fromHex("E0A206B70A20660027");
    bool lastRowRead = false;
    for (const SimUnit::Received& r : unit.received()) {
        lastRowRead = lastRowRead || r.bytes == lastRow;
        if (lastRowRead && r.bytes == heartbeat)
            return true;
    }
    return false;
}

// A value report of the unit as the device layer hands it to the window.
inline RequestData* report(int id, int function, const QByteArray& payload)
{
    auto* data = new RequestData;
    data->id = id;
    data->function = static_cast<uint8_t>(function);
    data->setBytes(0, payload.constData(), payload.size());
    data->payloadLength = payload.size();
    return data;
}

inline QByteArray floatBytes(float v)
{
    QByteArray b(4, '\0');
    std::memcpy(b.data(), &v, 4);
    return b;
}

// A module block of the output view: channel byte, route row, then the channel record.
inline QByteArray channelBlock(int channel, int freqType, int mute, int phase, float gain, float delay)
{
    QByteArray record(238, '\0');
    record[28] = char(mute);
    record[29] = char(phase);
    record.replace(30, 4, floatBytes(gain));
    record.replace(34, 4, floatBytes(delay));
    record[51] = char(freqType);
    return QByteArray(1, char(channel)) + record;
}

inline void removeLanguageFile()
{
    QFile::remove(QStringLiteral("./config.bin"));
}

inline void writeLanguageFile(const QByteArray& bytes)
{
    QFile file(QStringLiteral("./config.bin"));
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(bytes);
}

// Closes every modal dialog that opens while it lives and records what it showed.
class ModalWatcher : public QObject
{
public:
    struct Seen
    {
        QString title;
        QStringList texts;
    };

    explicit ModalWatcher(QObject* parent = nullptr)
        : QObject(parent)
    {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
        m_timer.start();
    }

    QList<Seen> seen;

    QStringList allTexts() const
    {
        QStringList all;
        for (const Seen& s : seen)
            all << s.texts;
        return all;
    }

private:
    void poll()
    {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        Seen s;
        QLabel* titleLabel = nullptr;
        if (auto* frame = qobject_cast<Dialog*>(dialog); frame && frame->getTitleLabel()) {
            titleLabel = frame->getTitleLabel();
            s.title = titleLabel->text();
        }
        for (QLabel* label : dialog->findChildren<QLabel*>())
            if (label != titleLabel && !label->text().isEmpty())
                s.texts << label->text();
        for (QTextEdit* edit : dialog->findChildren<QTextEdit*>())
            s.texts << edit->toPlainText();
        seen << s;
        dialog->accept();
    }

    QTimer m_timer;
};

} // namespace MainWindowTest
