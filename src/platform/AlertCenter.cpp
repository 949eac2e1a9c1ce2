#include "AlertCenter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>

AlertCenter::AlertCenter(QObject *parent) : QObject(parent) {}

AlertCenter *AlertCenter::instance()
{
    static QPointer<AlertCenter> center;
    if (!center) {
        center = new AlertCenter(QCoreApplication::instance());
    }
    return center;
}

Alert *AlertCenter::show(const QString &title, const QString &message, const QStringList &buttons,
                         int tag, AlertViewDelegate *delegate, QObject *delegateObject)
{
    if (QThread::currentThread() != thread()) {
        QPointer<QObject> guard(delegateObject);
        QMetaObject::invokeMethod(
            this,
            [=, this] {
                if (delegateObject && !guard)
                    return;
                show(title, message, buttons, tag, delegate, delegateObject);
            },
            Qt::QueuedConnection);
        return nullptr;
    }

    auto *alert = new Alert;
    alert->setParent(this);
    alert->title = title;
    alert->message = message;
    alert->buttons = buttons.isEmpty() ? QStringList{QStringLiteral("OK")} : buttons;
    alert->tag = tag;
    alert->delegate = delegate;
    alert->delegateObject = delegateObject;
    alert->guardedDelegate = delegateObject != nullptr;
    m_visible.append(alert);

    if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
        QWidget *parentWidget = QApplication::activeWindow();
        auto *box = new QMessageBox(parentWidget);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowTitle(title);
        box->setText(title);
        box->setInformativeText(message);
        box->setIcon(QMessageBox::NoIcon);
        for (int i = 0; i < alert->buttons.size(); ++i) {
            QAbstractButton *button = box->addButton(alert->buttons.at(i),
                                                     i == 0 && alert->buttons.size() > 1
                                                         ? QMessageBox::RejectRole
                                                         : QMessageBox::AcceptRole);
            QPointer<Alert> guard(alert);
            connect(button, &QAbstractButton::clicked, this, [this, guard, i] {
                if (guard)
                    answer(guard, i);
            });
        }
        box->setWindowModality(Qt::WindowModal);
        alert->box = box;
        box->open();
    }
    emit alertShown(alert);
    return alert;
}

void AlertCenter::answer(Alert *alert, int buttonIndex)
{
    if (!alert || !m_visible.removeOne(alert))
        return;
    if (alert->box) {
        alert->box->blockSignals(true);
        alert->box->close();
    }
    emit alertAnswered(alert, buttonIndex);
    const bool delegateAlive =
        alert->delegate && (!alert->guardedDelegate || !alert->delegateObject.isNull());
    if (delegateAlive)
        alert->delegate->alertViewDidDismissWithButtonIndex(alert, buttonIndex);
    alert->deleteLater();
}

void AlertCenter::dismissAll()
{
    const auto alerts = m_visible;
    for (Alert *alert : alerts)
        answer(alert, 0);
}
