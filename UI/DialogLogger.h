#pragma once

#include "UI/Kit/Dialog.h"

#include <QPointer>

class QTextBrowser;
class DialogLogger;

// The log window opened last (null once it is closed).
extern QPointer<DialogLogger> g_dialogLogger;

// Window that shows the lines of the message handler.
class DialogLogger : public Dialog
{
    Q_OBJECT
public:
    static constexpr int MaxLines = 200;

    explicit DialogLogger(QWidget* parent = nullptr);

    // Opens one more log window (no parent, deleted when closed) that keeps the
    // latest MaxLines lines, and remembers it in g_dialogLogger.
    static DialogLogger* openLogWindow();

    QTextBrowser* textBrowser() const { return m_textBrowser; }

public slots:
    void on_logger(const QString& str);

private:
    QTextBrowser* m_textBrowser = nullptr;
};
