#pragma once

// Shared set-up of the title bar tests: resources, styles and configuration
// loaded; the port scan kept on this machine (no serial ports unless a test lists
// its own, the TCP probe aimed at a port the test itself listens on); helpers to
// act on the modal dialogs the bar runs.

#include "CommunicationModule/RequestData.h"
#include "CommunicationModule/SystemData.h"
#include "UI/Kit/GlobalStyle.h"
#include "config/GlobalXMLConfiguration.h"
#include "config/Resources.h"
#include "support/ScopedEnv.h"

#include <QApplication>
#include <QDialog>
#include <QHostAddress>
#include <QTcpServer>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace TitleBarTest {

inline void loadResources()
{
    initV9Resources();
    reloadGlobalStyle();
    GlobalXMLConfiguration::XMLInit1(QStringLiteral(":/res/xml/450.xml"));
}

// A TCP port of our own on loopback for the scan's probe: it accepts and never answers.
// The scan is aimed at it while it lives.
struct SilentProbeTarget
{
    QTcpServer server;
    std::optional<ScopedEnv> address;
    std::optional<ScopedEnv> port;
    bool listen()
    {
        if (!server.listen(QHostAddress::LocalHost, 0))
            return false;
        address.emplace("V9PC_UNIT_ADDRESS", "127.0.0.1");
        port.emplace("V9PC_UNIT_PORT", QByteArray::number(server.serverPort()));
        return true;
    }
};

// Runs action on the next modal dialog to appear (polling, with a limit), while the
// code under test sits in that dialog's exec().
inline void onNextModal(std::function<void(QDialog*)> action, int limitMs = 5000)
{
    auto* timer = new QTimer;
    auto* waited = new int(0);
    QObject::connect(timer, &QTimer::timeout, [timer, waited, action, limitMs] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        *waited += 10;
        if (dialog && dialog->isVisible()) {
            timer->stop();
            timer->deleteLater();
            delete waited;
            action(dialog);
        } else if (*waited > limitMs) {
            timer->stop();
            timer->deleteLater();
            delete waited;
            qWarning() << "no modal dialog appeared";
        }
    });
    timer->start(10);
}

// What a bar or dialog sent, owned here as the receiver owns it.
struct Sent
{
    std::vector<std::unique_ptr<RequestData>> data;
    std::vector<std::unique_ptr<SystemData>> functions;
    std::vector<std::unique_ptr<SystemData>> notices; // evt_tUI
    QStringList order; // "w<id>", "r<id>", "f<code>", "t<code>" in emission order

    void takeData(RequestData* d)
    {
        order << QStringLiteral("%1%2").arg(d->command == RequestData::Read ? "r" : "w").arg(d->id);
        data.emplace_back(d);
    }
    void takeFunction(SystemData* d, bool)
    {
        order << QStringLiteral("f%1").arg(d->functionCode);
        functions.emplace_back(d);
    }
    void takeNotice(SystemData* d)
    {
        order << QStringLiteral("t%1").arg(d->functionCode);
        notices.emplace_back(d);
    }
    QByteArray payload(int index, int length) const
    {
        return QByteArray(reinterpret_cast<const char*>(data.at(index)->payload), length);
    }
};

} // namespace TitleBarTest
