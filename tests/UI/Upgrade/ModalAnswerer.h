#pragma once

// Answers the modal dialogs the upgrade dialogs open: file dialogs with the paths
// queued (an empty path or none left cancels), message boxes and prompts by
// closing them; records what each showed. Dialogs listed in `leave` are left open.

#include "UI/Kit/Dialog.h"
#include "UI/Widgets/Label.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QtTest>

#include <functional>

class ModalAnswerer : public QObject
{
public:
    struct Seen
    {
        QString kind; // "file", "message" or "prompt"
        QString title;
        QString text;
        QString directory; // file dialogs: where it opened
        QStringList filters;
        int icon = 0; // message boxes: QMessageBox::Icon
    };

    QStringList files;
    QList<Seen> seen;
    QList<QPointer<QDialog>> leave;
    QStringList leaveClasses; // class names of dialogs left open
    // Runs when a prompt or message box shows, before it is closed.
    std::function<void(const Seen&)> onShown;

    explicit ModalAnswerer(QObject* parent = nullptr)
        : QObject(parent)
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
        m_timer.start();
    }

    QStringList texts(const QString& kind) const
    {
        QStringList all;
        for (const Seen& s : seen)
            if (s.kind == kind)
                all << s.text;
        return all;
    }

private:
    void poll()
    {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        for (const auto& kept : qAsConst(leave))
            if (kept == dialog)
                return;
        if (leaveClasses.contains(QString::fromLatin1(dialog->metaObject()->className())))
            return;
        Seen s;
        if (auto* fd = qobject_cast<QFileDialog*>(dialog)) {
            s.kind = QStringLiteral("file");
            s.title = fd->windowTitle();
            s.directory = fd->directory().absolutePath();
            s.filters = fd->nameFilters();
            seen << s;
            const QString path = files.isEmpty() ? QString() : files.takeFirst();
            if (path.isEmpty()) {
                fd->reject();
                return;
            }
            // selectFile leaves the name field alone while it has the focus, which it
            // gets whenever the window system activates the dialog: take it away first.
            if (QWidget* focused = fd->focusWidget())
                focused->clearFocus();
            fd->selectFile(path);
            QMetaObject::invokeMethod(fd, "accept"); // protected in QFileDialog
            if (fd->isVisible() || fd->result() != QDialog::Accepted || fd->selectedFiles() != QStringList(path)) {
                QTest::qFail(qPrintable(QStringLiteral("the file dialog did not take ") + path), __FILE__, __LINE__);
                fd->reject();
            }
            return;
        }
        if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
            s.kind = QStringLiteral("message");
            s.title = box->windowTitle();
            s.text = box->text();
            s.icon = int(box->icon());
            seen << s;
            if (onShown)
                onShown(s);
            box->accept();
            return;
        }
        s.kind = QStringLiteral("prompt");
        if (auto* frame = qobject_cast<Dialog*>(dialog)) {
            if (frame->getTitleLabel())
                s.title = frame->getTitleLabel()->text();
            for (QLabel* label : dialog->findChildren<QLabel*>())
                if (label != static_cast<QLabel*>(frame->getTitleLabel()) && !label->text().isEmpty())
                    s.text = label->text();
        }
        seen << s;
        if (onShown)
            onShown(s);
        dialog->hide(); // as its title bar's close button does
    }

    QTimer m_timer;
};
