#include "UI/Kit/UserFocus.h"

#include "UI/Kit/HiddenFocus.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QWidget>

#include <utility>

namespace {

const char kNotice[] = "userFocusNotice";

// One of the user's key or mouse events is being handled: set when one arrives, cleared
// by the first event the loop starts work of its own with (a timer, a queued call, a
// posted event, the window system), after which no move is the user's any more.
bool g_userInput = false;

bool isUserInput(const QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        return true;
    case QEvent::MouseMove:
        return static_cast<const QMouseEvent*>(event)->buttons() != Qt::NoButton;
    default:
        return false;
    }
}

// Events only the event loop delivers, never while another event is handled (a repaint,
// a layout or a polish can be sent right away, so they do not count).
bool startsProgramWork(QEvent::Type type)
{
    switch (type) {
    case QEvent::Timer:
    case QEvent::MetaCall:
    case QEvent::SockAct:
    case QEvent::SockClose:
    case QEvent::DeferredDelete:
    case QEvent::Expose:
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
    case QEvent::ApplicationActivate:
    case QEvent::ApplicationDeactivate:
    case QEvent::ApplicationStateChange:
    case QEvent::Quit:
        return true;
    default:
        return type >= QEvent::User && type <= QEvent::MaxUser;
    }
}

bool isNavigationKey(const QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    const Qt::KeyboardModifiers other = key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    return (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && other == Qt::NoModifier;
}

// Kept by the window it rules.
class Rule final : public QObject
{
    Q_OBJECT
public:
    explicit Rule(QWidget* window)
        : QObject(window)
        , m_window(window)
    {
        qApp->installEventFilter(this);
        connect(qApp, &QApplication::focusChanged, this, &Rule::onFocusChanged);
    }

    bool holdsUserFocus(const QWidget* widget) const { return widget == m_userFocus; }

    // Gives target the focus as the user's own.
    void giveAsUsers(QWidget* target, Qt::FocusReason reason)
    {
        m_passing = target;
        target->setFocus(reason);
        m_passing = nullptr;
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (isUserInput(event))
            g_userInput = true;
        else if (startsProgramWork(event->type()))
            g_userInput = false;
        switch (event->type()) {
        case QEvent::FocusIn:
            if (watched->isWidgetType())
                focusIn(static_cast<QWidget*>(watched), static_cast<QFocusEvent*>(event)->reason());
            break;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::InputMethod:
            return takesNoKey(watched) && !isNavigationKey(event);
        case QEvent::WindowActivate:
            if (watched == m_window)
                handBackToModal();
            break;
        case QEvent::Hide:
            if (watched->isWidgetType())
                boxClosed(static_cast<QWidget*>(watched));
            break;
        default:
            break;
        }
        return false;
    }

private:
    bool isControl(const QWidget* widget) const
    {
        return widget && widget != m_window && m_window && m_window->isAncestorOf(widget);
    }

    void focusIn(QWidget* widget, Qt::FocusReason reason)
    {
        if (widget == m_window) {
            m_userFocus = nullptr;
            return;
        }
        if (!isControl(widget))
            return;
        switch (reason) {
        case Qt::MouseFocusReason:
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
        case Qt::ShortcutFocusReason:
            m_userFocus = widget;
            break;
        case Qt::ActiveWindowFocusReason:
        case Qt::PopupFocusReason:
            // The window's own move: the user's control, if this is it, or none.
            if (widget != m_userFocus)
                m_misplaced = widget;
            break;
        default:
            m_userFocus = widget == m_passing ? widget : nullptr;
            break;
        }
    }

    void onFocusChanged(QWidget* old, QWidget* now)
    {
        // A window going away hands nothing on.
        if (!m_window || !m_window->isVisible())
            return;
        // Each focus change follows the focus-in it names, so the mark is for this one only.
        QWidget* const misplaced = std::exchange(m_misplaced, nullptr);
        if (now && now == misplaced) {
            QWidget* back = m_userFocus;
            if (back && back->isVisible() && back->isEnabled() && back->focusPolicy() != Qt::NoFocus)
                giveAsUsers(back, Qt::ActiveWindowFocusReason);
            else
                m_window->setFocus(Qt::OtherFocusReason);
            return;
        }
        // A control's focus cleared while the window stays active: the window keeps it, so
        // that the window coming back later does not hand it to the first control.
        if (!now && isControl(old) && m_window->isActiveWindow())
            m_window->setFocus(Qt::OtherFocusReason);
    }

    // A key for a control that holds the program's focus.
    bool takesNoKey(QObject* watched) const
    {
        QWidget* focused = QApplication::focusWidget();
        return watched == focused && isControl(focused) && focused != m_userFocus;
    }

    // The modal dialog or notice on show, if any: the keyboard stays with it.
    void handBackToModal()
    {
        QWidget* box = QApplication::activeModalWidget();
        if (!box || box == m_window || !box->isVisible()) {
            box = nullptr;
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->isVisible() && top->property(kNotice).toBool())
                    box = top;
        }
        if (!box)
            return;
        QTimer::singleShot(0, box, [box] {
            if (!box->isVisible() || box->isActiveWindow())
                return;
            box->raise();
            box->activateWindow();
        });
    }

    // A modal box or notice that had the keyboard went: the window takes it back, also
    // where the window manager handed it nowhere.
    void boxClosed(QWidget* box)
    {
        if (!box->isWindow() || box == m_window || !(box->isModal() || box->property(kNotice).toBool()))
            return;
        QTimer::singleShot(0, m_window, [window = m_window] {
            QWidget* active = QApplication::activeWindow();
            if (window && window->isVisible() && (!active || !active->isVisible()) && !QApplication::activeModalWidget())
                window->activateWindow();
        });
    }

    QPointer<QWidget> m_window;
    // The control the user put the focus on, while it holds it (or the window is away).
    QPointer<QWidget> m_userFocus;
    // The control passOn is giving the focus to, while it does.
    QWidget* m_passing = nullptr;
    // A control the window's own move gave the focus to, until the focus goes on.
    QWidget* m_misplaced = nullptr;
};

Rule* ruleOf(const QWidget* widget)
{
    if (!widget)
        return nullptr;
    return widget->window()->findChild<Rule*>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace

namespace UserFocus {

void install(QWidget* window)
{
    if (window && !window->findChild<Rule*>(QString(), Qt::FindDirectChildrenOnly))
        new Rule(window);
}

bool isRuled(const QWidget* widget)
{
    return ruleOf(widget) != nullptr;
}

bool hasUserFocus(const QWidget* widget)
{
    if (!widget || !widget->hasFocus())
        return false;
    const Rule* rule = ruleOf(widget);
    return !rule || rule->holdsUserFocus(widget);
}

void passOn(QWidget* target)
{
    if (!target)
        return;
    Rule* rule = ruleOf(target);
    if (!rule) {
        HiddenFocus::giveUnlessBounced(target);
        return;
    }
    // A control out of sight is no place for the user's focus.
    if (g_userInput && target->isVisible())
        rule->giveAsUsers(target, Qt::OtherFocusReason);
}

void markNotice(QWidget* notice)
{
    if (notice)
        notice->setProperty(kNotice, true);
}

void giveByProgram(QWidget* target)
{
    if (target && !ruleOf(target))
        HiddenFocus::giveUnlessBounced(target);
}

} // namespace UserFocus

#include "UserFocus.moc"
