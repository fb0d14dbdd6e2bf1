/*
 * Records the window's own scalable children once. On each resize it keeps the page captions on
 * their buttons and, once m_scaleReady is set, rescales the recorded children.
 */
#include "UI/DR43_MainWindow.h"

#include "UI/Widgets/Label.h"
#include "UI/Widgets/PushButtonSwitch.h"

#include <QPalette>
#include <QResizeEvent>
#include <QSlider>

// The window's own layout on resize, on top of the proportional relayout.

void DR43_MainWindow::collectScaleChildren()
{
    PageScaler::Rules rules;
    rules.extra = { { "PushButtonConnect", PageScaler::Buttons }, { "QSlider", PageScaler::Sliders } };
    rules.align = PageScaler::Rules::NoEdits;
    rules.containers = false;
    // Sliders and the connect button are grouped by class name; edits are not aligned and
    // containers are not recorded.
    m_scaler.record(this, rules);
    for (QWidget* slider : m_scaler.group(PageScaler::Sliders))
        if (qstrcmp(slider->metaObject()->className(), "Slider") == 0)
            slider->setStyleSheet(slider->styleSheet());
}

void DR43_MainWindow::resizeEvent(QResizeEvent* event)
{
    Widget::resizeEvent(event);
    const bool maximized = isMaximized();
    setPagesWindowState(maximized);

    // The first resize only stores the geometry of the music page and the window as baselines.
    // Later resizes resync the pages and move each caption onto its button.
    if (!m_firstResizeSeen) {
        if (QWidget* music = builtPage(0))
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
    m_scaler.rescale(this);
}
