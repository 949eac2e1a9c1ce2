#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>

class QLineEdit;
class QMessageBox;
class Alert;

// Receives the answer of an alert (the stand-in of an alert view's delegate).
class AlertViewDelegate
{
public:
    virtual ~AlertViewDelegate() = default;
    virtual void alertViewDidDismissWithButtonIndex(Alert *alert, int buttonIndex) = 0;
};

// One alert on screen: title, message, button titles (index 0 first), a tag
// and an optional delegate. Owned by the AlertCenter until it is answered.
class Alert : public QObject
{
    Q_OBJECT
public:
    QString title;
    QString message;
    QStringList buttons;
    int tag = 0;
    AlertViewDelegate *delegate = nullptr;
    QPointer<QObject> delegateObject; // guards `delegate` when it is a QObject
    bool guardedDelegate = false;
    QPointer<QMessageBox> box; // the widget, when running with widgets
    // An alert with one text entry (masked when secure): what was typed is
    // read into `text` as the alert is answered, and wiped once its delegate
    // has had it.
    bool hasTextField = false;
    bool secureTextEntry = false;
    QString text;
    QPointer<QLineEdit> textField; // the entry, when running with widgets
};

// The one place alerts are shown. Never blocks: the widget is opened with
// open(), and the answer (button index) comes back through answer(), which
// the widget's buttons call and which tests call to answer as a user would.
// Lives on the main thread (whichever thread first asks for it); show()
// called from another thread is queued to it.
class AlertCenter : public QObject
{
    Q_OBJECT
public:
    static AlertCenter *instance();

    // Shows an alert; answers the Alert (nullptr when queued from another
    // thread). A delegate that is also a QObject is guarded automatically:
    // once it is destroyed, the answer no longer reaches it.
    Alert *show(const QString &title, const QString &message, const QStringList &buttons,
        int tag = 0, AlertViewDelegate *delegate = nullptr, QObject *delegateObject = nullptr);

    // The same with one text entry under the message (masked when `secure`:
    // a password prompt). Main thread only: answers nullptr elsewhere.
    Alert *showTextInput(const QString &title, const QString &message, const QStringList &buttons,
        bool secure, int tag = 0, AlertViewDelegate *delegate = nullptr,
        QObject *delegateObject = nullptr);

    QList<Alert *> visibleAlerts() const { return m_visible; }
    Alert *lastAlert() const { return m_visible.isEmpty() ? nullptr : m_visible.last(); }

public slots:
    // Dismisses the alert with the given button, then tells its delegate.
    // Unknown or already answered alerts are ignored.
    void answer(Alert *alert, int buttonIndex);
    // Dismisses every alert on screen with its first button (tests' clean-up).
    void dismissAll();

signals:
    void alertShown(Alert *alert);
    void alertAnswered(Alert *alert, int buttonIndex);

private:
    explicit AlertCenter(QObject *parent = nullptr);
    Alert *present(Alert *alert);
    void openBox(Alert *alert);

    QList<Alert *> m_visible;
};
