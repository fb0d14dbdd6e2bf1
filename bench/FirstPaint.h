#pragma once

#include <QEvent>
#include <QObject>
#include <QTimer>

#include <functional>

// Runs an action once, after the first paint of the watched window and its flush.
class FirstPaint : public QObject
{
public:
    explicit FirstPaint(std::function<void()> action)
        : m_action(std::move(action))
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            QTimer::singleShot(0, this, m_action);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_action;
    bool m_seen = false;
};
