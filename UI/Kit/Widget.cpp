#include "UI/Kit/Widget.h"

#include "CommunicationModule/RequestData.h"
#include "CommunicationModule/SystemData.h"

#include <QMetaMethod>
#include <QPainter>
#include <QResizeEvent>
#include <QStyleOption>

#include <cmath>

// Qt 5.15 marks the user-data slots deprecated; they are still the one place a
// widget owns an arbitrary record that it deletes with itself.
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED

const uint RadioUSerData::Id = QObject::registerUserData();

RadioUSerData* RadioUSerData::of(const QWidget* child)
{
    return static_cast<RadioUSerData*>(child->userData(Id));
}

static void attach(QWidget* child, RadioUSerData* data)
{
    child->setUserData(RadioUSerData::Id, data);
}

QT_WARNING_POP

bool RadioUSerData::record(QWidget* child, int parentW, int parentH)
{
    // Against an empty parent the fractions mean nothing: keep the old record
    // (or make none yet, so that a later resize records it lazily).
    if (parentW <= 0 || parentH <= 0)
        return false;
    RadioUSerData* data = of(child);
    if (!data) {
        data = new RadioUSerData;
        attach(child, data);
    }
    const QRect g = child->geometry();
    data->xRatio = double(g.x()) / parentW;
    data->yRatio = double(g.y()) / parentH;
    data->widthRatio = double(g.width()) / parentW;
    data->heightRatio = double(g.height()) / parentH;
    data->width = g.width();
    data->height = g.height();
    data->font = child->font();
    data->fontPixelSize = data->font.pixelSize();
    return true;
}

Widget::Widget(QWidget* parent)
    : QWidget(parent)
{
}

void Widget::initChildRatios()
{
    const int w = width();
    const int h = height();
    for (QObject* object : children()) {
        auto* child = qobject_cast<QWidget*>(object);
        // Windows (dialogs parented here) are placed on the screen, not in us.
        if (!child || child->isWindow())
            continue;
        RadioUSerData::record(child, w, h);
        if (auto* sub = qobject_cast<Widget*>(child))
            sub->initChildRatios();
    }
}

static int roundHalfUp(double v)
{
    return static_cast<int>(std::trunc(v + 0.5));
}

QRect Widget::proportionalGeometry(const RadioUSerData& r, int w, int h)
{
    return QRect(roundHalfUp(w * r.xRatio), roundHalfUp(h * r.yRatio), roundHalfUp(w * r.widthRatio),
        roundHalfUp(h * r.heightRatio));
}

QPalette Widget::whiteText(QPalette palette)
{
    palette.setBrush(QPalette::All, QPalette::WindowText, QBrush(Qt::white));
    return palette;
}

void Widget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!m_relayoutEnabled)
        return;
    const int w = event->size().width();
    const int h = event->size().height();
    for (QObject* object : children()) {
        auto* child = qobject_cast<QWidget*>(object);
        // Windows (dialogs parented here) are placed on the screen, not in us.
        if (!child || child->isWindow())
            continue;
        if (RadioUSerData* r = RadioUSerData::of(child))
            child->setGeometry(proportionalGeometry(*r, w, h));
        else
            RadioUSerData::record(child, w, h);
    }
}

void Widget::paintEvent(QPaintEvent*)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

void Widget::handOver(RequestData* data)
{
    if (!isSignalConnected(QMetaMethod::fromSignal(&Widget::evt_dataChanged))) {
        delete data;
        return;
    }
    emit evt_dataChanged(data);
}

void Widget::handOver(SystemData* data, bool isEmit)
{
    if (!isSignalConnected(QMetaMethod::fromSignal(&Widget::evt_systemFunc))) {
        delete data;
        return;
    }
    emit evt_systemFunc(data, isEmit);
}
