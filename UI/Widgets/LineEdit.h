#pragma once

#include <QLineEdit>
#include <QString>

struct RequestData;

// The kit's base line edit: selects its whole text whenever it gets focus and
// declares the value signals of the kit's edits.
class LineEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit LineEdit(QWidget* parent = nullptr);

    static void init(QLineEdit* edit, int x, int y, int w, int h, QString style);

    // setText, skipped when the edit already stands as setText would leave it (the same
    // text, cursor at its end, nothing selected, typed or to undo, no focus): laying the
    // same text out again changes nothing one sees.
    void showText(const QString& text);

signals:
    void evt_dataChanged(RequestData* data);
    void evt_valueChanged(float value);

public slots:
    void on_textEdit(QString str);
    void on_updateUi(float value);

protected:
    void focusInEvent(QFocusEvent* event) override;
};
