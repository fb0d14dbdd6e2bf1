#pragma once

#include <QFont>
#include <QObject>
#include <QPalette>
#include <QWidget>

struct RequestData;
struct SystemData;

// Per-child record of the proportional relayout, attached to the child under
// user-data id RadioUSerData::Id (the child owns and deletes it).
class RadioUSerData : public QObjectUserData
{
public:
    // A registered id: a high fixed id would make every child carry a user-data
    // table of that many slots.
    static const uint Id;

    double xRatio = 0.0;
    double yRatio = 0.0;
    double widthRatio = 0.0;
    double heightRatio = 0.0;
    QFont font;
    int fontPixelSize = -1;
    int width = -1;
    int height = -1;

    static RadioUSerData* of(const QWidget* child);
    // Fractions of child's geometry against a parent of size parentW x parentH.
    // A parent of width or height 0 leaves the record as it was (false).
    static bool record(QWidget* child, int parentW, int parentH);
};

// Base of every panel, bar and dialog content: carries the signals towards the
// device layer, paints its style-sheet background and keeps its children at
// their proportional place and size.
class Widget : public QWidget
{
    Q_OBJECT
public:
    explicit Widget(QWidget* parent = nullptr);

    // Records the fractions of every child widget, recursing into Widget children.
    void initChildRatios();

    // The geometry a child with these fractions gets in a parent of size w x h.
    static QRect proportionalGeometry(const RadioUSerData& r, int w, int h);
    // The palette with white window text in every colour group.
    static QPalette whiteText(QPalette palette = QPalette());

signals:
    void evt_dataChanged(RequestData* data);
    void evt_systemFunc(SystemData* data, bool isEmit);
    void evt_saveModeFile(QString str);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    // Hands a record to whoever listens to evt_dataChanged / evt_systemFunc (the receiver
    // owns it); with nobody connected it is freed here, since nobody else would.
    void handOver(RequestData* data);
    void handOver(SystemData* data, bool isEmit);

private:
    bool m_relayoutEnabled = true;
};
