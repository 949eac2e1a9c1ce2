#pragma once

#include "platform/CloudDocumentStore.h"
#include "tools/files/FileBrowserDataController.h"

#include <QPointer>

// The cloud documents in a save dialog ("SCREEN_CLOUD_FILE_BROWSER_ID"):
// rows are the document names as the store reported them last; every load
// asks the store for its list, which arrives (and arrives again whenever the
// documents change) as the store's change notice. Deleting hands the name
// to the store in the background; the row goes when the store's next list
// comes. Save refuses an empty name, a name that is not a plain document
// name and, in a save dialog, a name already in use. Rows are only
// selected, never opened; tiles carry a delete button in edit mode.
//
// Holds the store weakly; owned by its dialog; main thread only.
class CloudFileBrowserDataController : public FileBrowserDataController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit CloudFileBrowserDataController(QObject *parent = nullptr);

    CloudDocumentStore *iCloud() const { return m_iCloud; }
    QList<CloudFileItem> metadataList() const { return m_metadataList; }

    Q_INVOKABLE void loadData(Parent *node) override;
    // The store's list: rows, items, selection kept only while it points at
    // a row, grid redrawn.
    void filesChanged(const QList<CloudFileItem> &items, const QStringList &names);
    Q_INVOKABLE std::optional<GMGridData> getGMGridData(qint64 index) override;
    Q_INVOKABLE QString getDynamicImage(qint64 index) override;
    Q_INVOKABLE QVariantList columnValues(qint64 index) override;
    Q_INVOKABLE void searchData(const QString &text) override;
    Q_INVOKABLE bool deleteRow() override;
    Q_INVOKABLE void saveTouched(QObject *sender) override;
    Q_INVOKABLE int tilesButtons() const { return 1; }

protected:
    QString nameAt(qint64 index) const;

private:
    // The names that contain the text, ignoring case and diacritics.
    QVariantList matching(const QString &text) const;

    QPointer<CloudDocumentStore> m_iCloud;
    QList<CloudFileItem> m_metadataList;
    QString m_searchText;
};
