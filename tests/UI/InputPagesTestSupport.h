#pragma once

// Shared helpers of the input page tests: the skin as start-up loads it, and a recorder
// that takes every record a page emits (and frees it, as the device layer would).

#include "CommunicationModule/DeviceFrame.h"
#include "CommunicationModule/RequestData.h"
#include "CommunicationModule/SystemData.h"
#include "UI/Kit/GlobalStyle.h"
#include "UI/Kit/Widget.h"
#include "config/GlobalXMLConfiguration.h"
#include "config/Resources.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QObject>
#include <QPushButton>
#include <QWidget>

namespace inputtest {

inline void loadSkin()
{
    initV9Resources();
    GlobalXMLConfiguration::XMLInit1(QStringLiteral(":/res/xml/450.xml"));
    reloadGlobalStyle();
}

struct Sent
{
    int kind = 0;
    int id = 0;
    int command = 0;
    QByteArray bytes; // the payload bytes the frame carries for the kind
    qint64 atMs = 0;
};

struct SysSent
{
    int tag = 0;
    int function = 0;
};

class Recorder : public QObject
{
public:
    explicit Recorder(Widget* source)
    {
        m_clock.start();
        connect(source, &Widget::evt_dataChanged, this, [this](RequestData* d) {
            Sent s;
            s.kind = d->kind;
            s.id = d->id;
            s.command = d->command;
            s.bytes = QByteArray(reinterpret_cast<const char*>(d->payload), qMax(0, DeviceFrame::payloadLength(*d)));
            s.atMs = m_clock.elapsed();
            sent.append(s);
            delete d;
        });
        connect(source, &Widget::evt_systemFunc, this, [this](SystemData* d, bool) {
            system.append(SysSent { d->tag, d->functionCode });
            delete d;
        });
    }

    void clear()
    {
        sent.clear();
        system.clear();
    }
    void restartClock() { m_clock.restart(); }
    // The 16-bit value of the only write, or of the last one.
    int lastWord() const
    {
        if (sent.isEmpty() || sent.last().bytes.size() < 2)
            return -100000;
        return static_cast<int16_t>(uint8_t(sent.last().bytes.at(0)) | uint8_t(sent.last().bytes.at(1)) << 8);
    }

    QList<Sent> sent;
    QList<SysSent> system;

private:
    QElapsedTimer m_clock;
};

// Texts shown by labels, buttons and line edits of a widget tree that run out of their
// own rectangle, or overlap another visible text's rectangle (siblings only).
inline QStringList cutOrOverlappingTexts(QWidget* root)
{
    QStringList problems;
    struct Item
    {
        QWidget* w;
        QString text;
        QRect rect;
    };
    QList<Item> items;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        // Curve handles may lie on one another: they stand where their points are.
        if (!w->isVisibleTo(root) || w->inherits("PushButtonEQ") || w->inherits("PushButtonQ"))
            continue;
        QString text;
        if (auto* l = qobject_cast<QLabel*>(w))
            text = l->text();
        else if (auto* b = qobject_cast<QPushButton*>(w))
            text = b->text();
        else if (auto* e = qobject_cast<QLineEdit*>(w))
            text = e->text();
        if (text.trimmed().isEmpty())
            continue;
        const int need = w->fontMetrics().horizontalAdvance(text.trimmed());
        if (need > w->width())
            problems << QStringLiteral("%1 '%2' needs %3 px, has %4").arg(w->metaObject()->className(), text)
                            .arg(need)
                            .arg(w->width());
        QRect textRect(QPoint(0, 0), QSize(qMin(need, w->width()), w->height()));
        const Qt::Alignment a = qobject_cast<QLabel*>(w) ? qobject_cast<QLabel*>(w)->alignment()
            : qobject_cast<QLineEdit*>(w)                ? qobject_cast<QLineEdit*>(w)->alignment()
                                                         : Qt::AlignCenter;
        if (a & Qt::AlignRight)
            textRect.moveRight(w->width() - 1);
        else if (a & Qt::AlignHCenter)
            textRect.moveLeft((w->width() - textRect.width()) / 2);
        items.append({ w, text, QRect(w->mapTo(root, textRect.topLeft()), textRect.size()) });
    }
    for (int i = 0; i < items.size(); ++i)
        for (int j = i + 1; j < items.size(); ++j)
            if (items[i].w->parentWidget() == items[j].w->parentWidget() && items[i].rect.intersects(items[j].rect))
                problems << QStringLiteral("'%1' overlaps '%2'").arg(items[i].text, items[j].text);
    return problems;
}

// Renders the widget at the device pixel ratio given.
inline QImage render(QWidget* w, qreal ratio)
{
    QImage image(w->size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::black);
    w->render(&image);
    return image;
}

} // namespace inputtest
