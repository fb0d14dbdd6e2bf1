#pragma once

#include "UI/Widgets/KeyboardFocus.h"

#include <QComboBox>
#include <QString>
#include <QStringList>

// The kit's drop-down list: reports only the index changes the user makes,
// walks the keyboard focus group with Left and Right, and rescales the px
// sizes (font sizes included) of its kept style 10 ms after every resize. Reached with
// the Tab key it carries a focus mark.
class Combobox : public QComboBox
{
    Q_OBJECT

public:
    explicit Combobox(QWidget* parent = nullptr);

    // The two texts are not used.
    static void init(Combobox* combo, QString name, int x, int y, int w, int h, QString style, QStringList items);

    // Shows index without reporting the change it causes.
    void updateCurrentIndex(int index);
    int getCurrentIndex() const;
    void setEmitFlag();

    // Applies style and keeps it as the style every rescale starts from.
    void setDesignStyle(const QString& style);
    void rescaleStyleSheet();

signals:
    void evt_indexChanged(int index);

public slots:
    void on_indexChanged(int index);

    void showPopup() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Its list view, made when the list is first needed (a popup or a key's search).
    void ensureListView();

    QString m_designStyle;
    int m_designHeight = 0;
    int m_designWidth = 0;
    bool m_ignoreChange = false;
    bool m_listViewSet = false;
    KeyboardFocus m_keyboardFocus;
};
