#pragma once

#include "UI/Widgets/PushButton.h"

#include <QString>

class QTimer;

// Empty when the link goes down (shown by the accessory dialog).
extern QString g_sgcLabelText;

// The title bar's connect/disconnect button. A click becomes the system
// functions that open (4, then 6 a second later) or close (5) the link; further
// clicks are ignored until the outcome is reported through on_statusChanged.
class PushButtonConnect : public PushButton
{
    Q_OBJECT
public:
    enum ConnectStatus {
        CONNECT_STATUS_CONNECTED = 0,
        CONNECT_STATUS_CONNECTING = 1,
        CONNECT_STATUS_DISCONNECT = 2,
    };
    // System function codes it sends.
    static constexpr int FunctionConnect = 4;
    static constexpr int FunctionDisconnect = 5;
    static constexpr int FunctionReadAll = 6;
    // Delay before a reported link state is shown, and before the read-all after a connect.
    static constexpr int StatusDelayMs = 1000;
    static constexpr int ReadAllDelayMs = 1000;

    explicit PushButtonConnect(QWidget* parent = nullptr);

    // Text, move, resize (no style).
    static void init(PushButtonConnect* button, const QString& text, int x, int y, int w, int h);

    // Text "未连接", state disconnected, the given style sheet; busy unchanged.
    void setDisconnected(const QString& style);
    // Shows the text of the current state again (1 Chinese, else English).
    void setLanguage(int language);

    int status() const { return m_status; }
    bool isBusy() const { return m_busy; }

public slots:
    // A link report: shown StatusDelayMs later; a newer report replaces an older one still waiting.
    void on_statusChanged(bool isConnected);
    void on_timeout();

private slots:
    void on_click();

private:
    void sendFunction(int code);
    void applyStatus();

    bool m_busy = false;
    int m_status = CONNECT_STATUS_DISCONNECT;
    bool m_pendingConnected = false;
    QTimer* m_statusTimer = nullptr;
};
