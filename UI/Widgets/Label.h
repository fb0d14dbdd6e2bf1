#pragma once

#include <QLabel>

struct RequestData;

// Label of the kit.
class Label : public QLabel
{
    Q_OBJECT
public:
    explicit Label(QWidget* parent = nullptr);

    // Style sheet, text, move, resize.
    static void init(QLabel* label, const QString& text, int x, int y, int w, int h, const QString& style);
    // Style sheet, text, geometry.
    static void initRect(QLabel* label, const QString& text, const QRect& rect, const QString& style);

signals:
    void evt_dataChanged(RequestData* data);
};
