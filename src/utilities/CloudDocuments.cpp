/*
 * Fetches and deletes cloud documents through a given store or the shared one, shows errors to the
 * user, and hands the outcome to an optional handler. Retrieval takes two asynchronous steps:
 * fetch the document, then check its state by file name before delivering it.
 */
#include "utilities/CloudDocuments.h"

#include "utilities/LocalizedStrings.h"
#include "utilities/MessageHelper.h"

#include <QFileInfo>
#include <QPointer>

namespace {

CloudDocumentStore *storeOr(CloudDocumentStore *store)
{
    return store ? store : CloudDocumentStore::sharedInstance();
}

} // namespace

void CloudDocuments::retrieveDocuemnt(
    const QString &name, const DocumentHandler &handler, CloudDocumentStore *store)
{
    // A QPointer lets the inner callback notice that the store was destroyed between the two
    // steps.
    QPointer<CloudDocumentStore> source = storeOr(store);
    // deliver hides a null handler, so every failure path can simply pass nullopt.
    auto deliver = [handler](const std::optional<CloudDocument> &document) {
        if (handler)
            handler(document);
    };
    source->retrieveCloudDocument(
        name, [source, deliver](const std::optional<CloudDocument> &document, const Error &error) {
            // An error or an absent document both show the error and deliver nothing.
            if (error || !document) {
                MessageHelper::ShowError(error);
                deliver(std::nullopt);
                return;
            }
            if (!source) {
                deliver(std::nullopt);
                return;
            }
            const QString fileName = QFileInfo(document->fileURL).fileName();
            source->documentState(fileName,
                [document, deliver](int state, const QString &, const Error &stateError) {
                    if (stateError) {
                        MessageHelper::ShowError(stateError);
                        deliver(std::nullopt);
                    } else if (state == CloudDocumentStore::InConflict) {
                        MessageHelper::ShowMessage(LocalizedStrings::OperationFailed(), false);
                        deliver(std::nullopt);
                    } else {
                        deliver(document);
                    }
                });
        });
}

void CloudDocuments::deleteDocument(
    const QString &name, const ErrorHandler &handler, CloudDocumentStore *store)
{
    // The handler receives the error either way, after any message is shown.
    storeOr(store)->deleteDocument(name, [handler](const Error &error) {
        if (error)
            MessageHelper::ShowError(error);
        if (handler)
            handler(error);
    });
}
