/*
 * Rewrites the px numbers of a style sheet in proportion to a widget's height and applies the
 * result, caching each rescaled text. rescale splits the sheet into one piece per declaration and
 * brace, rewrites the width, height and optionally font-size pieces, and joins the pieces again
 * with CRLF. schedule collects requests per widget in a process-wide queue, which one 10 ms
 * single-shot timer drains.
 */
#include "UI/Widgets/StyleRescale.h"

#include "UI/Kit/GlobalStyle.h"

#include <QCoreApplication>
#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <vector>

namespace StyleRescale {

int scaleNumber(int n, int presentHeight, int designHeight)
{
    if (presentHeight == designHeight || designHeight <= 0)
        return n;
    // The 64-bit product cannot overflow before the division: 20 at height 45 over a design height
    // of 30 gives 900/30 = 30, and 7 gives 315/30, truncated to 10.
    return static_cast<int>(static_cast<long long>(n) * presentHeight / designHeight);
}

namespace {

// "<key>:<n>px;" from the piece, reading the number that starts `skip`
// characters after the first occurrence of `find`.
QString rewritePiece(
    const QString& piece, const QString& find, const QString& key, int skip, int presentHeight, int designHeight)
{
    QString s = piece;
    s.remove(QLatin1Char(' '));
    const int at = s.indexOf(find);
    QString number = at < 0 ? QString() : s.mid(at + skip);
    number.remove(QStringLiteral("px;"));
    bool ok = false;
    int n = number.toInt(&ok, 10);
    // A number that does not parse, such as 1.5em, or a missing one becomes 0, so the piece is
    // written as 0px.
    if (!ok)
        n = 0;
    return key + QLatin1Char(':') + QString::number(scaleNumber(n, presentHeight, designHeight))
        + QStringLiteral("px;");
}

} // namespace

QString rescale(const QString& designStyle, int presentHeight, int designHeight, bool withFontSize)
{
    QString text = designStyle;
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    // The design's own line breaks are removed first, so only these CRLF breaks after braces and
    // semicolons split pieces, one declaration each.
    text.replace(QLatin1String("{"), QLatin1String("\r\n{\r\n"));
    text.replace(QLatin1String("}"), QLatin1String("\r\n}\r\n"));
    text.replace(QLatin1String(";"), QLatin1String(";\r\n"));
    const QStringList pieces = text.split(QStringLiteral("\r\n"));

    QString result;
    for (const QString& piece : pieces) {
        if (withFontSize && piece.contains(QLatin1String("font-size:")))
            result += rewritePiece(
                piece, QStringLiteral("font-size:"), QStringLiteral("font-size"), 10, presentHeight, designHeight);
        else if (piece.contains(QLatin1String("width:")))
            result += rewritePiece(
                piece, QStringLiteral("width"), QStringLiteral("width"), 6, presentHeight, designHeight);
        else if (piece.contains(QLatin1String("height:")))
            result += rewritePiece(
                piece, QStringLiteral("height"), QStringLiteral("height"), 7, presentHeight, designHeight);
        else
            result += piece;
        result += QStringLiteral("\r\n");
    }
    return result;
}

namespace {

struct Pending
{
    QPointer<QWidget> widget;
    std::function<void()> run;
};

struct Queue
{
    std::vector<Pending> items;
    QHash<QWidget*, size_t> index;
    bool timerStarted = false;
};

Queue& queue()
{
    static Queue q;
    return q;
}

void runPass()
{
    Queue& q = queue();
    std::vector<Pending> items;
    // The queue is swapped out and reset before anything runs, so a widget that schedules itself
    // during the pass goes into a fresh queue with its own timer.
    items.swap(q.items);
    q.index.clear();
    q.timerStarted = false;
    for (Pending& p : items)
        if (p.widget)
            p.run();
}

} // namespace

void schedule(QWidget* widget, std::function<void()> run)
{
    Queue& q = queue();
    const auto it = q.index.constFind(widget);
    // The stored pointer is compared too: if the widget was destroyed and a new one took its
    // address, the stored QPointer is null and the new widget gets its own entry.
    if (it != q.index.constEnd() && q.items[*it].widget == widget) {
        q.items[*it].run = std::move(run);
    } else {
        q.index.insert(widget, q.items.size());
        q.items.push_back({ widget, std::move(run) });
    }
    if (!q.timerStarted) {
        q.timerStarted = true;
        QTimer::singleShot(10, QCoreApplication::instance(), runPass);
    }
}

bool isPending()
{
    return queue().timerStarted;
}

void runPendingNow()
{
    // The pass's timer still fires, and finds nothing (or a later pass's controls).
    if (isPending())
        runPass();
}

void applyRescaled(QWidget* widget, const QString& designStyle, int designHeight, bool withFontSize)
{
    static QHash<QString, QString> cache;
    // The key joins the present height, design height, font flag and sheet; e.g. height 45 with
    // design 30 and font sizes gives "45/30f" followed by the sheet.
    const QString key = QString::number(widget->height()) + QLatin1Char('/') + QString::number(designHeight)
        + (withFontSize ? QLatin1Char('f') : QLatin1Char('-')) + designStyle;
    auto it = cache.constFind(key);
    if (it == cache.constEnd())
        it = cache.insert(key, rescale(designStyle, widget->height(), designHeight, withFontSize));
    setSheet(widget, *it);
}

} // namespace StyleRescale
