/*
 * Shows alerts as non-blocking message boxes and routes each answer back to its delegate. show and
 * showTextInput build an Alert and present it: the alert is parented to the centre, listed as
 * visible, opened as a window-modal QMessageBox when a QApplication exists, and announced through
 * alertShown. answer then unlists the alert, reads and clears any typed text, closes the box,
 * emits alertAnswered, calls a delegate that is still alive, wipes the text and deletes the alert
 * later. All of this runs on the centre's thread; show called from another thread is re-posted
 * there.
 */
#include "platform/AlertCenter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMutex>
#include <QPushButton>
#include <QThread>

AlertCenter::AlertCenter(QObject *parent)
    : QObject(parent)
{
}

AlertCenter *AlertCenter::instance()
{
    // The mutex lets only one thread create the centre when two ask at once; the QPointer lets a
    // centre deleted with the application be created again on the next call.
    static QMutex lock;
    static QPointer<AlertCenter> center;
    QMutexLocker locker(&lock);
    if (!center) {
        auto *created = new AlertCenter;
        if (QCoreApplication *app = QCoreApplication::instance()) {
            // The centre must live on the main thread even when a worker asks first,
            // so that its queued show() calls land there.
            if (created->thread() == app->thread()) {
                created->setParent(app);
            } else {
                // A worker-made object cannot be given a parent on another thread, so it is moved
                // to the main thread and deleted when the application object goes.
                created->moveToThread(app->thread());
                connect(app, &QObject::destroyed, created, &QObject::deleteLater,
                    Qt::DirectConnection);
            }
        }
        center = created;
    }
    return center;
}

Alert *AlertCenter::show(const QString &title, const QString &message, const QStringList &buttons,
    int tag, AlertViewDelegate *delegate, QObject *delegateObject)
{
    // A delegate given without its QObject is cast to find one; for a delegate that is not a
    // QObject the cast yields null and the alert stays unguarded.
    if (delegate && !delegateObject)
        delegateObject = dynamic_cast<QObject *>(delegate);

    if (QThread::currentThread() != thread()) {
        // `guarded` records whether there was a delegate object at all, so the queued call is
        // dropped only when that object died meanwhile, while a call that never had one still goes
        // through.
        QPointer<QObject> guard(delegateObject);
        const bool guarded = delegateObject != nullptr;
        QMetaObject::invokeMethod(
            this,
            [=, this] {
                if (guarded && !guard)
                    return;
                show(title, message, buttons, tag, delegate, guard.data());
            },
            Qt::QueuedConnection);
        return nullptr;
    }

    auto *alert = new Alert;
    alert->title = title;
    alert->message = message;
    // An empty button list becomes a single OK, so openBox always has a first button for the
    // escape button and for the default answer.
    alert->buttons = buttons.isEmpty() ? QStringList { QStringLiteral("OK") } : buttons;
    alert->tag = tag;
    alert->delegate = delegate;
    alert->delegateObject = delegateObject;
    alert->guardedDelegate = delegateObject != nullptr;
    return present(alert);
}

Alert *AlertCenter::showTextInput(const QString &title, const QString &message,
    const QStringList &buttons, bool secure, int tag, AlertViewDelegate *delegate,
    QObject *delegateObject)
{
    // What is typed must not travel through a queued call.
    if (QThread::currentThread() != thread())
        return nullptr;
    if (delegate && !delegateObject)
        delegateObject = dynamic_cast<QObject *>(delegate);
    auto *alert = new Alert;
    alert->title = title;
    alert->message = message;
    alert->buttons = buttons.isEmpty() ? QStringList { QStringLiteral("OK") } : buttons;
    alert->tag = tag;
    alert->delegate = delegate;
    alert->delegateObject = delegateObject;
    alert->guardedDelegate = delegateObject != nullptr;
    alert->hasTextField = true;
    alert->secureTextEntry = secure;
    return present(alert);
}

Alert *AlertCenter::present(Alert *alert)
{
    alert->setParent(this);
    m_visible.append(alert);
    // Without a QApplication, no widget is made and the alert waits until answer() is called
    // directly.
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        openBox(alert);
    emit alertShown(alert);
    return alert;
}

void AlertCenter::openBox(Alert *alert)
{
    auto *box = new QMessageBox(QApplication::activeWindow());
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowTitle(alert->title);
    // Titles and messages may come from a bridge or a server: shown as they
    // are, never read as rich text.
    box->setTextFormat(Qt::PlainText);
    box->setText(alert->title);
    box->setInformativeText(alert->message);
    // The informative label is found by its Qt object name so that it, too, shows plain text; when
    // no child has that name, nothing changes.
    if (auto *informative = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel")))
        informative->setTextFormat(Qt::PlainText);
    box->setIcon(QMessageBox::NoIcon);
    const bool hasCancel = alert->buttons.size() > 1;
    QList<QAbstractButton *> widgets;
    for (int i = 0; i < alert->buttons.size(); ++i) {
        // With two or more buttons, index 0 takes the reject role: {Cancel, Delete} makes Cancel
        // reject and Delete accept, and a lone OK is accept.
        const auto role = i == 0 && hasCancel ? QMessageBox::RejectRole : QMessageBox::AcceptRole;
        widgets.append(box->addButton(alert->buttons.at(i), role));
    }
    box->setEscapeButton(widgets.first());
    if (alert->hasTextField) {
        auto *field = new QLineEdit(box);
        field->setAccessibleName(alert->title.trimmed());
        if (alert->secureTextEntry)
            field->setEchoMode(QLineEdit::Password);
        // Below the texts, above the buttons.
        if (auto *grid = qobject_cast<QGridLayout *>(box->layout())) {
            // The item at column 0 of the grid's last row is taken as the button box. It is
            // removed, the field is placed in that row and the buttons are re-added one row lower;
            // when that cell is empty, the field goes into a new last row.
            const int buttonsRow = grid->rowCount() - 1;
            QLayoutItem *buttonBox = grid->itemAtPosition(buttonsRow, 0);
            if (buttonBox) {
                grid->removeItem(buttonBox);
                grid->addWidget(field, buttonsRow, 0, 1, grid->columnCount());
                grid->addItem(buttonBox, buttonsRow + 1, 0, 1, grid->columnCount());
            } else {
                grid->addWidget(field, grid->rowCount(), 0, 1, grid->columnCount());
            }
        }
        alert->textField = field;
        field->setFocus();
    }

    // buttonClicked comes before the box closes, so a click is answered with its
    // own index; a box closed any other way (window manager, Escape without an
    // escape button) is answered as the first button, so that no alert is left
    // waiting forever.
    QPointer<Alert> guard(alert);
    connect(box, &QMessageBox::buttonClicked, this, [this, guard, widgets](QAbstractButton *b) {
        const int index = widgets.indexOf(b);
        if (guard && index >= 0)
            answer(guard, index);
    });
    connect(box, &QDialog::finished, this, [this, guard] {
        if (guard)
            answer(guard, 0);
    });
    box->setWindowModality(Qt::WindowModal);
    alert->box = box;
    box->open();
}

void AlertCenter::answer(Alert *alert, int buttonIndex)
{
    if (!alert || !m_visible.removeOne(alert))
        return;
    if (alert->textField) {
        alert->text = alert->textField->text();
        alert->textField->clear();
    }
    if (alert->box) {
        // Signals are blocked so that closing does not emit finished into a second answer, which
        // removeOne would also reject.
        alert->box->blockSignals(true);
        alert->box->close();
    }
    emit alertAnswered(alert, buttonIndex);
    // An unguarded alert's delegate is called whenever it is set; a guarded one is skipped once
    // its QObject has been destroyed.
    const bool delegateAlive
        = alert->delegate && (!alert->guardedDelegate || !alert->delegateObject.isNull());
    if (delegateAlive)
        alert->delegate->alertViewDidDismissWithButtonIndex(alert, buttonIndex);
    // The typed text may be a password: overwritten before it is let go.
    alert->text.fill(QChar(0));
    alert->text.clear();
    alert->deleteLater();
}

void AlertCenter::dismissAll()
{
    // The list is copied first because answer removes each alert from m_visible while the loop
    // runs.
    const auto alerts = m_visible;
    for (Alert *alert : alerts)
        answer(alert, 0);
}
