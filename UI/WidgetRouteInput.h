#pragma once

#include "UI/Kit/Widget.h"
#include "UI/Model/InputPageRules.h"

#include <QList>
#include <QMap>

#include <cstdint>

class LineEditNum;
class QShowEvent;

// The input routing matrix: row r (0..16) belongs to output channel r + 1; every byte
// is one route cell, bit 7 routed, bits 0..6 the gain. Written by the matrix's cells and
// by the unit's reports; read by the mode-file writer (GUI thread only).
extern uint8_t g_routeTable[InputRules::RouteRows][InputRules::RouteRowBytes];

// One cell of the matrix, bound to one byte of the route table.
class WidgetRouteInputItem : public Widget
{
    Q_OBJECT
public:
    WidgetRouteInputItem(uint8_t (*table)[InputRules::RouteRowBytes], int byteOffset, int row, int column, int x,
        int y, int w, int h, const QString& style, QWidget* parent = nullptr);

    void updateItem();
    void sendRow();

    LineEditNum* edit() const { return m_edit; }
    int row() const { return m_row; }
    int byteOffset() const { return m_byteOffset; }

public slots:
    void on_lineEditChanged(float value);

private:
    uint8_t& cell() const { return m_table[m_row][m_byteOffset]; }

    LineEditNum* m_edit = nullptr;
    uint8_t (*m_table)[InputRules::RouteRowBytes] = nullptr;
    int m_byteOffset = 0;
    int m_row = 0;
};

// The 17 x 18 cells over the route table. The cells are built when the matrix is first
// shown (or first asked for them); until then the table alone keeps what the unit
// reports, and the focus groups 660066 to 660068 wait empty for their edits.
class WidgetRouteInput : public Widget
{
    Q_OBJECT
public:
    explicit WidgetRouteInput(QWidget* parent = nullptr);

    void set_Route_Data(int channel, const void* row);
    void setVoiceSource(int source);

    // Builds the cells and fills the focus groups, once.
    void ensureBuilt();
    bool isBuilt() const { return !m_rows.isEmpty(); }

    WidgetRouteInputItem* item(int row, int column);
    const QList<QWidget*>& focusListA();
    const QList<QWidget*>& focusListB();
    const QList<QWidget*>& focusListC();
    int focusVariant() const { return m_variant; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Rows the unit has reported: their cells show the table once built.
    quint32 m_reportedRows = 0;
    QMap<int, QList<WidgetRouteInputItem*>> m_rows;
    QList<QWidget*> m_focusA;
    QList<QWidget*> m_focusB;
    QList<QWidget*> m_focusC;
    int m_variant = 0;
};
