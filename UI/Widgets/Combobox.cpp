/*
 * Wraps QComboBox so that only user-made index changes leave as evt_indexChanged.
 * updateCurrentIndex and setEmitFlag arm m_ignoreChange, and on_indexChanged spends it on the next
 * change. The style and size kept at construction or init are the base StyleRescale works from
 * after each resize. Focus events feed a KeyboardFocus, which decides whether the focus mark is
 * painted over the box.
 */
#include "UI/Widgets/Combobox.h"

#include "UI/Kit/GlobalStyle.h"
#include "UI/Kit/UIFocusGroups.h"
#include "UI/Widgets/StyleRescale.h"

#include <QDebug>
#include <QKeyEvent>
#include <QListView>
#include <QResizeEvent>
#include <QTimer>

Combobox::Combobox(QWidget* parent)
    : QComboBox(parent)
{
    connect(this, SIGNAL(currentIndexChanged(int)), this, SLOT(on_indexChanged(int)));
    setStyleSheet(g_styleSheetMap[QStringLiteral("QComboBoxUniversal")]);
    m_designStyle = styleSheet();
    m_designHeight = height();
    m_designWidth = width();
}

// The design size is taken again after the resize, so later rescales start from the size given
// here.
void Combobox::init(Combobox* combo, QString name, int x, int y, int w, int h, QString style, QStringList items)
{
    Q_UNUSED(name)
    Q_UNUSED(style)
    combo->move(x, y);
    combo->resize(w, h);
    combo->addItems(items);
    combo->m_designHeight = combo->height();
    combo->m_designWidth = combo->width();
}

void Combobox::updateCurrentIndex(int index)
{
    // An index outside the items leaves no current item (-1); the flag is set
    // only when the index really changes, so that it cannot swallow a later choice.
    const int resulting = (index >= 0 && index < count()) ? index : -1;
    // With 3 items, index 5 gives -1; if the current index is already -1, setCurrentIndex emits no
    // change, and an armed flag would wrongly swallow the user's next choice.
    if (resulting != currentIndex())
        m_ignoreChange = true;
    setCurrentIndex(index);
}

int Combobox::getCurrentIndex() const
{
    return currentIndex();
}

// Arms the flag unconditionally; if no change follows, the next change the user makes goes
// unreported.
void Combobox::setEmitFlag()
{
    qDebug() << "setEmitFlag";
    m_ignoreChange = true;
}

void Combobox::setDesignStyle(const QString& style)
{
    setStyleSheet(style);
    m_designStyle = style;
}

void Combobox::rescaleStyleSheet()
{
    StyleRescale::applyRescaled(this, m_designStyle, m_designHeight, true);
}

void Combobox::on_indexChanged(int index)
{
    if (m_ignoreChange) {
        m_ignoreChange = false;
        return;
    }
    emit evt_indexChanged(index);
}

void Combobox::ensureListView()
{
    if (m_listViewSet)
        return;
    // The flag is set first so the view is made only once; setView makes the combo box its owner.
    m_listViewSet = true;
    setView(new QListView());
}

void Combobox::showPopup()
{
    ensureListView();
    QComboBox::showPopup();
}

void Combobox::keyPressEvent(QKeyEvent* event)
{
    ensureListView();
    // The base class handles the key first; Left and Right then also move the focus within the
    // group.
    QComboBox::keyPressEvent(event);
    if (event->key() == Qt::Key_Right) {
        UIFocusGroups::getInstance()->focusNext();
        event->accept();
    } else if (event->key() == Qt::Key_Left) {
        UIFocusGroups::getInstance()->focusPrevious();
        event->accept();
    }
}

void Combobox::resizeEvent(QResizeEvent* event)
{
    const QSize size = event->size();
    const QSize oldSize = event->oldSize();
    // The sizes are captured so the rescale and the base resize handling can run later with this
    // event's values.
    StyleRescale::schedule(this, [this, size, oldSize] {
        rescaleStyleSheet();
        QResizeEvent late(size, oldSize);
        QComboBox::resizeEvent(&late);
    });
}

void Combobox::focusInEvent(QFocusEvent* event)
{
    m_keyboardFocus.focusIn(event);
    QComboBox::focusInEvent(event);
}

void Combobox::focusOutEvent(QFocusEvent* event)
{
    m_keyboardFocus.focusOut(event);
    QComboBox::focusOutEvent(event);
}

void Combobox::paintEvent(QPaintEvent* event)
{
    QComboBox::paintEvent(event);
    if (m_keyboardFocus.heldBy(this))
        KeyboardFocus::paintMark(this);
}
