/*
 * Keeps the input routing table and the matrix of editable cells over it. Each
 * WidgetRouteInputItem edits one byte of one row: a changed value rewrites that byte through
 * routeCellByte, logs the row and sends the whole row as one write request. updateItem goes the
 * other way and shows the byte from the table. WidgetRouteInput fills the table with 100 at
 * construction and builds its cells lazily, on first show or first access. Reported rows are
 * copied into the table, so cells built later still show them. The three focus groups are cleared
 * at construction and filled once the cells exist.
 */
#include "UI/WidgetRouteInput.h"

#include "CommunicationModule/RequestData.h"
#include "UI/Kit/GlobalStyle.h"
#include "UI/Kit/UIFocusGroups.h"
#include "UI/Model/MainWindowState.h"
#include "UI/Widgets/LineEditNum.h"

#include <QDebug>
#include <QShowEvent>

#include <cstring>

using namespace InputRules;

// Shared by every cell through a row pointer; each cell reads and writes only its own byte.
uint8_t g_routeTable[RouteRows][RouteRowBytes];

namespace {

// Source names of the row bytes, for the diagnostics of a gain change.
const char* const kSourceNames[RouteColumns] = { "Hi-1", "Hi-2", "Hi-3", "Hi-4", "Hi-5", "Hi-6", "Low-1", "Low-2",
    "BT-L", "BT-R", "UDISK-L", "UDISK-R", "OPT-L", "OPT-R", "COAX-L", "COAX-R", "USB-L", "USB-R" };

} // namespace

WidgetRouteInputItem::WidgetRouteInputItem(uint8_t (*table)[RouteRowBytes], int byteOffset, int row, int column,
    int x, int y, int w, int h, const QString& style, QWidget* parent)
    : Widget(parent)
    , m_table(table)
    , m_byteOffset(byteOffset)
    , m_row(row)
{
    resize(w, h);
    // The 10-pixel shift is added to every cell's x.
    move(x + 10, y);
    setStyleSheet(style);
    m_edit = new LineEditNum(this);
    ValueAttributes a;
    a.maximum = 100;
    a.minimum = 0;
    a.defaultValue = 100;
    a.step = 1;
    a.factor = 1;
    // Zero-based columns alternate styles: even columns get the OFF style, odd columns the ON
    // style.
    LineEditNum::init(m_edit, 0, 0, w, h,
        globalStyle(column % 2 == 0 ? QStringLiteral("WidgetRouteLineEdit_OFF")
                                    : QStringLiteral("WidgetRouteLineEdit_ON")),
        a);
    m_edit->setAlignment(Qt::AlignCenter);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(10);
    m_edit->setFont(font);
    connect(m_edit, &LineEdit::evt_valueChanged, this, &WidgetRouteInputItem::on_lineEditChanged);
}

void WidgetRouteInputItem::on_lineEditChanged(float value)
{
    // cell() is a reference into the table, so the new byte is stored before the row is logged and
    // sent.
    cell() = routeCellByte(cell(), value);
    QString gains;
    QString onBits;
    const auto& bytes = routeColumnBytes();
    for (int c = 0; c < RouteColumns; ++c) {
        // For each source, logs the gain (bits 0 to 6) and the routed bit (bit 7) of its byte.
        const uint8_t b = m_table[m_row][bytes[static_cast<size_t>(c)]];
        gains += QStringLiteral("%1=%2 ").arg(QLatin1String(kSourceNames[c])).arg(b & 0x7F);
        onBits += QStringLiteral("%1=%2 ").arg(QLatin1String(kSourceNames[c])).arg(b >> 7);
    }
    qDebug().noquote() << "CH" << m_row + 1 << "增益:" << gains;
    qDebug().noquote() << "CH" << m_row + 1 << "开关:" << onBits;
    sendRow();
}

void WidgetRouteInputItem::sendRow()
{
    // Rows with no register id are kept in the table but never sent.
    const int id = routeRowId(m_row);
    if (id < 0)
        return;
    auto* data = RequestData::write(29, id);
    // The whole row goes out, not just the changed byte.
    data->setBytes(0, m_table[m_row], RouteRowBytes);
    handOver(data);
}

void WidgetRouteInputItem::updateItem()
{
    const uint8_t b = cell();
    m_edit->setDeviceValue(static_cast<float>(b & 0x7F));
    // Enabled only when bit 7 is set and the byte is not always disabled. 0x85 shows 5 and is
    // editable; the starting 100 (0x64) shows 100 but stays disabled.
    m_edit->setEnabled((b & 0x80) != 0 && !routeByteAlwaysDisabled(m_byteOffset));
}

WidgetRouteInput::WidgetRouteInput(QWidget* parent)
    : Widget(parent)
{
    resize(1200, 336);
    // Every byte starts at 100, with gain 100 and bit 7 clear.
    std::memset(g_routeTable, 100, sizeof g_routeTable);
    UIFocusGroups* ui = UIFocusGroups::getInstance();
    // The groups start empty; ensureBuilt prepends the edits later.
    for (int v = 0; v < 3; ++v)
        ui->setFocusGroup(UIFocusGroups::DefaultFocusGroupId + v, {});
}

void WidgetRouteInput::showEvent(QShowEvent* event)
{
    // The cells are built before the base showEvent, so they exist when the page appears.
    ensureBuilt();
    Widget::showEvent(event);
}

void WidgetRouteInput::ensureBuilt()
{
    // The build runs only while m_rows is empty.
    if (isBuilt())
        return;
    const QString rowStyles[2] = { globalStyle(QStringLiteral("WidgetRouteInputItem_1")),
        globalStyle(QStringLiteral("WidgetRouteInputItem_2")) };
    const auto& bytes = routeColumnBytes();
    for (int r = 0; r < RouteRows; ++r) {
        // Row styles alternate every two rows: rows 0 and 1 use the first style, rows 2 and 3 the
        // second.
        const QString& style = rowStyles[(r / 2) % 2];
        QList<WidgetRouteInputItem*> cells;
        for (int c = 1; c <= RouteColumns; ++c) {
            // From column 9 on, each cell moves one pixel further: column 8 sits at 420, column 9
            // at 481.
            const int x = 60 * (c - 1) + (c >= 9 ? 1 : 0);
            auto* cell = new WidgetRouteInputItem(
                g_routeTable, bytes[static_cast<size_t>(c - 1)], r, c - 1, x, 28 * r, 59, 27, style, this);
            connect(cell, &Widget::evt_dataChanged, this, &Widget::evt_dataChanged);
            m_focusA.append(cell->edit());
            // Columns 1 to 8 join only group A; columns 9 to 18 join all three groups.
            if (c >= 9) {
                m_focusB.append(cell->edit());
                m_focusC.append(cell->edit());
            }
            // Columns 15 and 16 start with their edits disabled.
            if (c == 15 || c == 16)
                cell->edit()->setEnabled(false);
            cells.append(cell);
        }
        m_rows.insert(r, cells);
        // Rows reported before the build are shown from the table now.
        if (m_reportedRows & (1u << r))
            for (WidgetRouteInputItem* cell : qAsConst(cells))
                cell->updateItem();
        // Children added to an already visible parent stay hidden until shown.
        if (isVisible())
            for (WidgetRouteInputItem* cell : qAsConst(cells))
                cell->show();
    }
    // The edits go before whatever joined the groups meanwhile (the bottom bar's).
    UIFocusGroups* ui = UIFocusGroups::getInstance();
    const QList<QWidget*>* lists[3] = { &m_focusA, &m_focusB, &m_focusC };
    for (int v = 0; v < 3; ++v) {
        const int id = UIFocusGroups::DefaultFocusGroupId + v;
        // The new edits go before the group's current members.
        ui->setFocusGroup(id, *lists[v] + ui->focusGroup(id));
    }
    ui->selectDefaultFocusGroup(m_variant);
}

WidgetRouteInputItem* WidgetRouteInput::item(int row, int column)
{
    ensureBuilt();
    // An unknown row or column gives nullptr.
    return m_rows.value(row).value(column, nullptr);
}

const QList<QWidget*>& WidgetRouteInput::focusListA()
{
    ensureBuilt();
    return m_focusA;
}

const QList<QWidget*>& WidgetRouteInput::focusListB()
{
    ensureBuilt();
    return m_focusB;
}

const QList<QWidget*>& WidgetRouteInput::focusListC()
{
    ensureBuilt();
    return m_focusC;
}

void WidgetRouteInput::set_Route_Data(int channel, const void* row)
{
    // Channels are 1-based; row channel - 1 is replaced whole.
    if (channel < 1 || channel > RouteRows || !row)
        return;
    std::memcpy(g_routeTable[channel - 1], row, RouteRowBytes);
    // Marks the row so a later build still shows it.
    m_reportedRows |= 1u << (channel - 1);
    // Before the build m_rows is empty, so only the table changes.
    for (WidgetRouteInputItem* cell : m_rows.value(channel - 1))
        cell->updateItem();
}

void WidgetRouteInput::setVoiceSource(int source)
{
    const int priority = g_delayParams.inputSourceMode;
    qDebug() << "优先级" << priority << "高低电平" << source;
    // Only priority modes 1 and 2 react to the source.
    if (priority != 1 && priority != 2)
        return;
    // Source 0 gives variant 0, source 1 gives variant 1, and any other source gives variant 2.
    const int variant = source == 0 ? 0 : source == 1 ? 1 : 2;
    if (variant != m_variant) {
        m_variant = variant;
        // Before the cells exist their groups are empty; building them selects this variant.
        UIFocusGroups::getInstance()->selectDefaultFocusGroup(variant);
    }
    for (const QList<WidgetRouteInputItem*>& cells : qAsConst(m_rows))
        for (int c = 0; c < 8 && c < cells.size(); ++c)
            cells.at(c)->setEnabled(true);
}
