#pragma once

#include <QDialog>
#include <QPoint>

class PushButtonTitle;
class Label;

// Frameless dialog with a title strip of its own (dragged by the mouse) and a
// close button that hides the dialog.
class Dialog : public QDialog
{
    Q_OBJECT
public:
    static constexpr int TitleHeight = 37;
    static constexpr int CloseSize = 22;

    explicit Dialog(QWidget* parent = nullptr);

    // Builds the title strip and close button for the dialog's present width.
    void initTitleBar();
    void setTitle(const QString& title);
    PushButtonTitle* getCloseButton() const { return m_closeButton; }
    Label* getTitleLabel() const { return m_titleLabel; }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PushButtonTitle* m_closeButton = nullptr;
    Label* m_titleLabel = nullptr;
    bool m_dragging = false;
    QPoint m_dragPos;
};

// General-purpose prompt box built on Dialog.
class DialogReset : public Dialog
{
    Q_OBJECT
public:
    explicit DialogReset(QWidget* parent = nullptr);

    // Resizes dialog to w x h, builds its title bar and sets the title; the two
    // ints after the title are not used. dialog must be a Dialog.
    static void init(QDialog* dialog, const QString& title, int, int, int w, int h);
};
