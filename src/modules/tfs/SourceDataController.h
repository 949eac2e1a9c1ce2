#pragma once

#include "platform/AlertCenter.h"
#include "screens/BaseDataController.h"

#include <QString>
#include <QVariantList>

class Parent;
class SourceViewController;

// The file viewer's data controller: downloads the file the viewer was
// opened for (from source control, a changeset's changes, a label's items
// or a shelveset's changes, each naming it its own way), and under source
// control checks it out, checks the edited text in with the comment, or
// undoes the check-out, each after a confirmation. The check-out state lives
// here only: it starts as not checked out whenever the viewer opens.
//
// Owned by its SourceViewController; main thread only.
class SourceDataController : public BaseDataController, public AlertViewDelegate
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit SourceDataController(QObject *parent = nullptr);
    ~SourceDataController() override;

    bool checkedOut() const { return m_checkedOut; }
    SourceViewController *sourceViewController() const;
    // The text of the last successful download.
    QString downloadedText() const { return m_downloaded; }

    // Chooses the download by the screen the viewer was opened from.
    Q_INVOKABLE void loadData(Parent *node);
    Q_INVOKABLE void loadSource();
    Q_INVOKABLE void loadChangesetSource();
    Q_INVOKABLE void loadLabelItemSource();
    Q_INVOKABLE void loadShelvesetSource();
    // Sends "DownloadFile" with the six values.
    void loadSource(const QVariantList &parameters);

    // --- the toolbar: check-in (20), check-out (21), undo (19)
    Q_INVOKABLE void checkin(QObject *sender);
    Q_INVOKABLE void checkoutTouched(QObject *sender);
    Q_INVOKABLE void undoTouched(QObject *sender);
    // Share and mail send the text by mail; home goes back to the
    // collection's objects.
    Q_INVOKABLE void shareTouched(QObject *sender);
    Q_INVOKABLE void mailTouched(QObject *sender);
    Q_INVOKABLE void homeTouched(QObject *sender);

    // "Checkout?", "Checkin?" or "Undo?", tagged with the code.
    void ShowActionAlertView(int code);
    void alertViewDidDismissWithButtonIndex(Alert *alert, int buttonIndex) override;
    void localCheckout();
    void localCheckin();
    void localUndo();
    void enableDisableEdit(bool enable);

    // The mail's recipient until the user puts in an address.
    static QString mailPlaceholderRecipient();

private:
    // Values read along the viewer's path, as text; the empty text when
    // the path has none.
    QString pathValue(const QString &screenId, const QString &column) const;
    QString collection() const;
    QString serverItem() const;
    void setViewerTitle(const QString &title);
    void send(const QString &method, const QVariantList &parameters,
        const std::function<void()> &onSuccess);

    Parent *m_node = nullptr;
    bool m_checkedOut = false;
    QString m_downloaded;
};
