#include "UI/DR43_MainWindow.h"

#include "UI/Widgets/Label.h"
#include "UI/Widgets/PushButtonSwitch.h"

#include <QPalette>
#include <QResizeEvent>
#include <QSlider>

// The window's own layout on resize, on top of the proportional relayout.

namespace {

QFont arialFont(int pointSize)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(pointSize > 0 ? pointSize : 1);
    return f;
}

} // namespace

void DR43_MainWindow::collectScaleChildren()
{
    m_scaleLabels.clear();
    m_scaleButtons.clear();
    m_scaleSliders.clear();
    m_scaleEdits.clear();
    m_scaleCombos.clear();
    m_scaleLabelRects.clear();
    m_scaleButtonRects.clear();
    m_scaleSliderRects.clear();
    m_scaleEditRects.clear();
    m_scaleComboRects.clear();
    const QFont font = arialFont(10);
    for (QObject* object : children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (!child || child->isWindow())
            continue;
        const QString name = QLatin1String(child->metaObject()->className());
        QList<QWidget*>* list = nullptr;
        QList<QRect>* rects = nullptr;
        bool styled = true;
        if (name == QLatin1String("Label")) {
            list = &m_scaleLabels;
            rects = &m_scaleLabelRects;
        } else if (name == QLatin1String("PushButtonSystem") || name == QLatin1String("PushButtonSwitch")
            || name == QLatin1String("PushButtonConnect")) {
            list = &m_scaleButtons;
            rects = &m_scaleButtonRects;
        } else if (name == QLatin1String("Slider") || name == QLatin1String("QSlider")) {
            list = &m_scaleSliders;
            rects = &m_scaleSliderRects;
            styled = false;
            if (name == QLatin1String("Slider"))
                child->setStyleSheet(child->styleSheet());
        } else if (name == QLatin1String("LineEdit") || name == QLatin1String("LineEditNum")) {
            list = &m_scaleEdits;
            rects = &m_scaleEditRects;
        } else if (name == QLatin1String("Combobox")) {
            list = &m_scaleCombos;
            rects = &m_scaleComboRects;
        } else {
            continue;
        }
        list->append(child);
        rects->append(child->geometry());
        if (styled) {
            child->setFont(font);
            child->setPalette(whiteText(child->palette()));
        }
    }
}

void DR43_MainWindow::resizeEvent(QResizeEvent* event)
{
    Widget::resizeEvent(event);
    const bool maximized = isMaximized();
    setPagesWindowState(maximized);

    if (!m_firstResizeSeen) {
        if (QWidget* music = m_pages.value(0))
            m_musicRect = music->geometry();
        m_windowRect = geometry();
        m_firstResizeSeen = true;
    } else {
        syncPageGeometry();
        for (int i = 0; i < m_pageButtons.size() && i < m_pageLabels.size(); ++i)
            m_pageLabels.at(i)->setGeometry(m_pageButtons.at(i)->geometry());
    }

    if (m_scaleReady)
        rescaleChildren();
    restylePageHandles(maximized);
}

void DR43_MainWindow::rescaleChildren()
{
    float sx = 1.0f;
    float sy = 1.0f;
    int pointSize = 10;
    if (geometry() != m_initialWindowRect && m_initialWindowRect.width() > 0 && m_initialWindowRect.height() > 0) {
        sx = static_cast<float>(width()) / static_cast<float>(m_initialWindowRect.width());
        sy = static_cast<float>(height()) / static_cast<float>(m_initialWindowRect.height());
        pointSize = static_cast<int>(10 * sx);
    }
    const QFont font = arialFont(pointSize);
    auto place = [&](const QList<QWidget*>& widgets, const QList<QRect>& rects, bool styled) {
        for (int i = 0; i < widgets.size() && i < rects.size(); ++i) {
            const QRect& r = rects.at(i);
            QWidget* w = widgets.at(i);
            w->setGeometry(static_cast<int>(static_cast<float>(r.x()) * sx),
                static_cast<int>(static_cast<float>(r.y()) * sy), static_cast<int>(static_cast<float>(r.width()) * sx),
                static_cast<int>(static_cast<float>(r.height()) * sy));
            if (styled && w->font() != font) {
                w->setFont(font);
                w->setPalette(whiteText(w->palette()));
            }
        }
    };
    place(m_scaleCombos, m_scaleComboRects, true);
    place(m_scaleLabels, m_scaleLabelRects, true);
    place(m_scaleButtons, m_scaleButtonRects, true);
    place(m_scaleSliders, m_scaleSliderRects, false);
    place(m_scaleEdits, m_scaleEditRects, true);
}
