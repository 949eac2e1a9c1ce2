#pragma once

#include "platform/CloudDocumentStore.h"

#include <functional>
#include <optional>

// The two operations the file browsers and the preview add to the cloud
// document store: fetch one document by name and delete one by name. Both
// show their failures to the user themselves (an "Error" alert with the
// store's description, "Operation Failed" for a document in conflict) and
// then hand the outcome on, so a caller never shows a failure again. The
// handlers run on the main thread. Class methods only; main thread only.
class CloudDocuments
{
public:
    CloudDocuments() = delete;

    using DocumentHandler = std::function<void(const std::optional<CloudDocument> &document)>;
    using ErrorHandler = std::function<void(const Error &error)>;

    // The document, or nothing after a failure or when it is in conflict
    // (its state exactly InConflict).
    static void retrieveDocuemnt(
        const QString &name, const DocumentHandler &handler, CloudDocumentStore *store = nullptr);
    // The handler, when given, receives the store's error (invalid on
    // success).
    static void deleteDocument(
        const QString &name, const ErrorHandler &handler, CloudDocumentStore *store = nullptr);
};
