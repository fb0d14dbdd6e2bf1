#pragma once

#include <QPushButton>

struct RequestData;
struct SystemData;

// Push button of the kit: never takes keyboard focus.
class PushButton : public QPushButton
{
    Q_OBJECT
public:
    explicit PushButton(QWidget* parent = nullptr);

signals:
    void evt_dataChanged(RequestData* data);
    void evt_systemFunc(SystemData* data, bool isEmit);
};

// Plain command button.
class PushButtonSystem : public PushButton
{
    Q_OBJECT
public:
    explicit PushButtonSystem(QWidget* parent = nullptr);

    // Text, move, resize, style sheet.
    static void init(QPushButton* button, const QString& text, int x, int y, int w, int h, const QString& style);
};

// Button of a title bar (close, minimise).
class PushButtonTitle : public PushButton
{
    Q_OBJECT
public:
    explicit PushButtonTitle(QWidget* parent = nullptr);

    // Text, move, resize, style sheet.
    static void init(QPushButton* button, const QString& text, int x, int y, int w, int h, const QString& style);
};
