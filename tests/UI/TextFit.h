/*
 * Walks a widget tree from a root and collects one problem line per text that would not show
 * whole. The Checker visits each widget that is visible relative to the root and sends labels,
 * buttons and combo boxes to their own check. Each check works out the text's room from the style
 * or the label's settings, then measures the text with the control's font. For single-line or
 * plain texts, place() finds where the glyphs land, and checkPlacement() follows them up through
 * each parent. Callers use problems() for the report, and shownTexts() with chineseTexts() to find
 * untranslated texts.
 */
#pragma once

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStringList>
#include <QStyle>
#include <QStyleOption>
#include <QTextDocument>
#include <QWidget>
#include <QtMath>

#include <functional>

// Whether every text a person sees in a widget tree is shown whole: for each visible
// label, button and combo box, the width the font needs for each line against the
// room the control gives its text, the glyphs' height against the control's own
// height, the text inside every ancestor, and no later sibling control lying over it.
namespace TextFit {

// Widgets without an object name are shown by their class name, so every step of a path has a
// non-empty part.
inline QString nameOf(const QWidget* w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// Builds the path from the root down to w by prepending while walking up. It stops at root, or at
// the top window if root is not an ancestor of w.
inline QString pathOf(const QWidget* w, const QWidget* root)
{
    QStringList parts;
    for (const QWidget* p = w; p; p = p->parentWidget()) {
        parts.prepend(nameOf(p));
        if (p == root)
            break;
    }
    return parts.join(QLatin1Char('/'));
}

// Controls whose area hides what lies under it.
inline bool isOpaqueControl(const QWidget* w)
{
    // A label with neither text nor picture draws nothing and is not counted as covering anything.
    if (auto* label = qobject_cast<const QLabel*>(w))
        return !label->text().isEmpty() || !label->pixmap(Qt::ReturnByValue).isNull();
    return w->inherits("QAbstractButton") || w->inherits("QLineEdit") || w->inherits("QAbstractSlider")
        || w->inherits("QComboBox") || w->inherits("QAbstractSpinBox") || w->inherits("QTextEdit");
}

struct Placement
{
    // Advance is the pen movement, not the ink width, so trailing spaces count here.
    qreal need = 0; // advance of the widest line
    QRectF ink; // where the glyphs land, in the control's coordinates
};

// Lines laid out in room as QPainter::drawText with align does.
inline Placement place(const QFont& font, const QStringList& lines, const QRect& room, Qt::Alignment align)
{
    // Mirrors drawText's layout: a block of n lines, each fm.height() high and separated by
    // fm.leading(), is centred unless a top or bottom flag is set. For example, with 2 lines,
    // height 16, leading 2 and a room 40 high at top 0, block = 34 and top = 3. The first baseline
    // is then 3 + ascent.
    const QFontMetricsF fm(font);
    Placement p;
    for (const QString& line : lines)
        p.need = qMax(p.need, fm.horizontalAdvance(line));
    const int n = lines.size();
    const qreal block = n * fm.height() + (n - 1) * fm.leading();
    qreal top = room.top() + (room.height() - block) / 2;
    if (align & Qt::AlignTop)
        top = room.top();
    else if (align & Qt::AlignBottom)
        top = room.top() + room.height() - block;
    qreal left = room.left() + (room.width() - p.need) / 2;
    if (align & Qt::AlignLeft)
        left = room.left();
    else if (align & Qt::AlignRight)
        left = room.left() + room.width() - p.need;
    // Sentinels that stay crossed when every line has an empty tight box (only spaces or nothing).
    // In that case ink stays empty, and checkPlacement skips the text.
    qreal inkTop = 1e9;
    qreal inkBottom = -1e9;
    for (int i = 0; i < n; ++i) {
        const QRectF tight = fm.tightBoundingRect(lines.at(i));
        if (tight.isEmpty())
            continue;
        const qreal baseline = top + i * (fm.height() + fm.leading()) + fm.ascent();
        inkTop = qMin(inkTop, baseline + tight.top());
        inkBottom = qMax(inkBottom, baseline + tight.bottom());
    }
    if (inkTop <= inkBottom)
        p.ink = QRectF(left, inkTop, p.need, inkBottom - inkTop);
    return p;
}

// A glyph edge less than this far outside its clip is not seen.
constexpr qreal Tolerance = 0.5;

// Holds the root and the problems found. run() fills the list once; each later run() appends the
// same findings again.
class Checker
{
public:
    explicit Checker(QWidget* root)
        : m_root(root)
    {
    }

    QStringList problems() const { return m_problems; }

    void run() { visit(m_root); }

private:
    void visit(QWidget* w)
    {
        // The root itself is always checked, even when hidden, so a tree can be checked before it
        // is shown.
        if (w != m_root && !w->isVisibleTo(m_root))
            return;
        w->ensurePolished();
        if (auto* label = qobject_cast<QLabel*>(w))
            checkLabel(label);
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            checkButton(button);
        else if (auto* combo = qobject_cast<QComboBox*>(w))
            checkCombo(combo);
        // Child windows such as dialogs and popups are skipped; they are separate top-level
        // surfaces, not part of this layout.
        for (QObject* child : w->children())
            if (auto* cw = qobject_cast<QWidget*>(child); cw && !cw->isWindow())
                visit(cw);
    }

    void report(const QWidget* w, const QString& text, const QString& what)
    {
        m_problems << QStringLiteral("%1 \"%2\": %3").arg(pathOf(w, m_root), text, what);
    }

    // The glyphs stay inside the control and every ancestor up to the root, and no
    // later sibling control covers them.
    void checkPlacement(QWidget* w, const QString& text, const Placement& p)
    {
        if (p.ink.isEmpty())
            return;
        QRectF ink = p.ink;
        QWidget* node = w;
        while (node) {
            // The half-pixel slack lets antialiased edges that touch the border pass.
            const QRectF clip = QRectF(node->rect()).adjusted(-Tolerance, -Tolerance, Tolerance, Tolerance);
            if (!clip.contains(ink)) {
                // A scroller's content is meant to run past its window.
                if (node->objectName() == QLatin1String("qt_scrollarea_viewport"))
                    return;
                report(w, text,
                    QStringLiteral("cut by %1 (glyphs %2,%3 %4x%5 in %6x%7)")
                        .arg(nameOf(node))
                        .arg(ink.x(), 0, 'f', 1)
                        .arg(ink.y(), 0, 'f', 1)
                        .arg(ink.width(), 0, 'f', 1)
                        .arg(ink.height(), 0, 'f', 1)
                        .arg(node->width())
                        .arg(node->height()));
                return;
            }
            // Siblings are only checked while the node still has a parent inside the root.
            if (node == m_root || !node->parentWidget())
                break;
            QWidget* parent = node->parentWidget();
            // The ink is moved into the parent's coordinates by the node's position, so each level
            // compares against its own rect.
            const QRectF inParent = ink.translated(node->pos());
            const QObjectList& siblings = parent->children();
            // Only siblings after the node in the children list are checked, because later
            // children are painted over earlier ones. An earlier sibling under the text does not
            // count.
            for (int i = siblings.indexOf(node) + 1; i < siblings.size(); ++i) {
                auto* s = qobject_cast<QWidget*>(siblings.at(i));
                if (!s || s->isWindow() || !s->isVisibleTo(m_root) || !isOpaqueControl(s))
                    continue;
                // Curve handles stand where their points are and may meet.
                if (node->inherits("PushButtonEQ") && s->inherits("PushButtonEQ"))
                    continue;
                if (QRectF(s->geometry()).intersects(inParent)) {
                    report(w, text, QStringLiteral("covered by %1").arg(pathOf(s, m_root)));
                    return;
                }
            }
            ink = inParent;
            node = parent;
        }
    }

    void checkWidth(QWidget* w, const QString& text, qreal need, int room)
    {
        if (need > room + Tolerance)
            report(w, text, QStringLiteral("needs %1 px, has %2").arg(need, 0, 'f', 1).arg(room));
    }

    void checkLabel(QLabel* label)
    {
        const QString text = label->text();
        if (text.isEmpty())
            return;
        // The label's room is its contents rect minus the margin on every side, then minus the
        // indent on the aligned side.
        QRect room = label->contentsRect();
        const int m = label->margin();
        room.adjust(m, m, -m, -m);
        const QFontMetrics fm(label->font());
        const Qt::Alignment align = QStyle::visualAlignment(label->layoutDirection(), label->alignment());
        int indent = label->indent();
        // A negative indent on a framed label stands for half the width of 'x'. Centred labels
        // take no indent.
        if (indent < 0 && label->frameWidth() > 0)
            indent = fm.horizontalAdvance(QLatin1Char('x')) / 2;
        if (indent > 0) {
            if (align & Qt::AlignLeft)
                room.setLeft(room.left() + indent);
            else if (align & Qt::AlignRight)
                room.setRight(room.right() - indent);
        }
        // Rich text goes through QTextDocument. Its height is compared with the whole label
        // height, not the room, and placement is not checked.
        const bool rich
            = label->textFormat() == Qt::RichText || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
        if (rich) {
            QTextDocument doc;
            doc.setDefaultFont(label->font());
            doc.setDocumentMargin(0);
            doc.setHtml(text);
            if (label->wordWrap())
                doc.setTextWidth(room.width());
            checkWidth(label, text, qCeil(doc.idealWidth()), room.width());
            if (qCeil(doc.size().height()) > label->height())
                report(label, text,
                    QStringLiteral("needs %1 px high, has %2").arg(qCeil(doc.size().height())).arg(label->height()));
            return;
        }
        if (label->wordWrap()) {
            const QRect need = fm.boundingRect(room, int(align) | Qt::TextWordWrap, text);
            checkWidth(label, text, need.width(), room.width());
            // A wrapped block may overflow the room by one descent before it is reported.
            if (need.height() > room.height() + fm.descent())
                report(
                    label, text, QStringLiteral("wraps to %1 px high, has %2").arg(need.height()).arg(room.height()));
            return;
        }
        // Plain text is split on newlines only; each line is measured as one unbroken run.
        const Placement p = place(label->font(), text.split(QLatin1Char('\n')), room, align);
        checkWidth(label, text, p.need, room.width());
        checkPlacement(label, text, p);
    }

    void checkButton(QAbstractButton* button)
    {
        QString text = button->text();
        // Removes mnemonic markers: an & not followed by another &. "&Open" becomes "Open", and
        // "&&Save" keeps one & as "&Save".
        text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
        if (text.isEmpty())
            return;
        QStyle* style = button->style();
        QRect room;
        // Check boxes and radio buttons take their text room from the style's contents rect. Their
        // text is left-aligned and vertically centred.
        if (qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button)) {
            QStyleOptionButton opt;
            opt.initFrom(button);
            opt.text = text;
            room = style->subElementRect(
                qobject_cast<QCheckBox*>(button) ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &opt,
                button);
            const Placement p
                = place(button->font(), text.split(QLatin1Char('\n')), room, Qt::AlignLeft | Qt::AlignVCenter);
            checkWidth(button, text, p.need, room.width());
            checkPlacement(button, text, p);
            return;
        }
        QStyleOptionButton opt;
        opt.initFrom(button);
        opt.text = text;
        opt.icon = button->icon();
        opt.iconSize = button->iconSize();
        if (auto* push = qobject_cast<QPushButton*>(button)) {
            if (push->isFlat())
                opt.features |= QStyleOptionButton::Flat;
            if (push->menu())
                opt.features |= QStyleOptionButton::HasMenu;
        }
        room = style->subElementRect(QStyle::SE_PushButtonContents, &opt, button);
        // An icon takes its width plus a 4 px gap from the left of the text room.
        if (!opt.icon.isNull())
            room.setLeft(room.left() + opt.iconSize.width() + 4);
        // A menu button loses the indicator's width on the right.
        if (opt.features & QStyleOptionButton::HasMenu)
            room.setRight(room.right() - style->pixelMetric(QStyle::PM_MenuButtonIndicator, &opt, button));
        const Placement p = place(button->font(), text.split(QLatin1Char('\n')), room, Qt::AlignCenter);
        checkWidth(button, text, p.need, room.width());
        checkPlacement(button, text, p);
    }

    void checkCombo(QComboBox* combo)
    {
        QStyleOptionComboBox opt;
        opt.initFrom(combo);
        opt.editable = combo->isEditable();
        opt.frame = combo->hasFrame();
        opt.currentText = combo->currentText();
        // Every item, not just the current one, must fit the edit field. A combo box gets only a
        // width check, with no height or covering check.
        const QRect room
            = combo->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo);
        const QFontMetricsF fm(combo->font());
        for (int i = 0; i < combo->count(); ++i) {
            const QString text = combo->itemText(i);
            qreal need = fm.horizontalAdvance(text);
            // An item icon adds its width plus the same 4 px gap used for buttons.
            if (!combo->itemIcon(i).isNull())
                need += combo->iconSize().width() + 4;
            checkWidth(combo, text, need, room.width());
        }
    }

    QWidget* m_root = nullptr;
    QStringList m_problems;
};

// Every problem of the tree under root (shown or not, root is walked as if shown).
inline QStringList problems(QWidget* root)
{
    // A new Checker for each call, so findings never carry over between calls.
    Checker checker(root);
    checker.run();
    return checker.problems();
}

// The texts a person sees in the tree: labels, buttons, the items of combo boxes.
inline QStringList shownTexts(QWidget* root)
{
    QStringList texts;
    // A std::function is used so the lambda can call itself. It follows the same visibility and
    // window rules as Checker::visit.
    const std::function<void(QWidget*)> visit = [&](QWidget* w) {
        if (w != root && !w->isVisibleTo(root))
            return;
        if (auto* label = qobject_cast<QLabel*>(w))
            texts << label->text();
        else if (auto* button = qobject_cast<QAbstractButton*>(w))
            texts << button->text();
        else if (auto* combo = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < combo->count(); ++i)
                texts << combo->itemText(i);
        for (QObject* child : w->children())
            if (auto* cw = qobject_cast<QWidget*>(child); cw && !cw->isWindow())
                visit(cw);
    };
    visit(root);
    // Drops empty texts, such as those of picture-only labels and icon buttons.
    texts.removeAll(QString());
    return texts;
}

// Texts with Chinese characters in them.
inline QStringList chineseTexts(const QStringList& texts)
{
    // The ranges cover CJK unified ideographs, CJK symbols and punctuation, and halfwidth and
    // fullwidth forms. A text is listed once, at its first such character.
    QStringList found;
    for (const QString& text : texts)
        for (const QChar c : text)
            if ((c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF) || (c.unicode() >= 0x3000 && c.unicode() <= 0x303F)
                || (c.unicode() >= 0xFF00 && c.unicode() <= 0xFFEF)) {
                found << text;
                break;
            }
    return found;
}

} // namespace TextFit
