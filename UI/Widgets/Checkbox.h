#pragma once

#include <QCheckBox>

struct RequestData;

// Check box of the kit.
class Checkbox : public QCheckBox
{
    Q_OBJECT
public:
    explicit Checkbox(QWidget* parent = nullptr);

signals:
    void evt_dataChanged(RequestData* data);
    void evt_clicked(bool flag);
};
