#pragma once

#include "views/navigation/OrietnationViewController.h"

#include <QLabel>
#include <QPdfDocument>
#include <QPdfView>
#include <QPlainTextEdit>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QFile;

// The preview of one file, pushed on the calling screen's navigation stack:
// text (up to 16 MiB) in a read-only text view, images in a scrolling view,
// PDF documents page by page (Qt PDF). Any other kind, or a larger text, is
// handed to the desktop's own viewer instead and nothing is pushed. The
// class operations are the one way in for the app's previews: the user guide
// among the app's resources, saved exports, files picked in the file
// browsers, documents of the cloud store once fetched.
//
// Owned by the navigation stack it is pushed on (or by its creator until
// then). Main thread only.
class TrelkPreviewController : public OrietnationViewController
{
    Q_OBJECT
public:
    enum class Kind { Text, Image, Pdf, Other };

    // The file at `path` (a local path or a path among the app's resources);
    // nothing is read until the view loads.
    explicit TrelkPreviewController(const QString &path, QObject *parent = nullptr);
    // The way in for callers below the view layer, which make the preview
    // by name and then call createPreviewController on it.
    Q_INVOKABLE explicit TrelkPreviewController(QObject *parent = nullptr);
    ~TrelkPreviewController() override;

    // A local file: previewed on the caller's navigation stack (the caller's
    // popFromTrelkPreview is set when it is pushed). Answers the pushed
    // preview, the preview made for a caller without a navigation
    // controller (not shown; the caller's to delete), or null when the file
    // went to the desktop's viewer or cannot be had (the user has been told).
    static TrelkPreviewController *createPreviewController(
        const QString &path, ViewController *viewController);
    // With `cloud`, `path` is a document's name in the cloud store: it is
    // fetched under the caller's progress overlay, then previewed when the
    // caller is still the screen on top. The answer is null then: the
    // preview exists only once the document has come.
    static TrelkPreviewController *createPreviewController(
        const QString &path, bool cloud, ViewController *viewController);
    // The same for callers below the view layer, which hold the caller as a
    // QObject (a file browser, the Bridges screen): this object is only the
    // way in and deletes itself; the preview shown is made as above.
    Q_INVOKABLE void createPreviewController(
        const QString &path, bool cloud, QObject *viewController);

    // Fetches a cloud document by name and calls `done` with a local path to
    // it, or with an empty path after a failure it has shown the user.
    // Without one set, the cloud document store in use fetches, and a store
    // that is not available makes a cloud preview say so.
    using CloudFetcher = std::function<void(
        const QString &name, QObject *context, std::function<void(const QString &path)> done)>;
    static void setCloudFetcher(CloudFetcher fetcher);

    // The user guide among the app's resources.
    static QString userGuidePath();
    // What a file shows as, by its content type (and size, for text).
    static Kind kindOf(const QString &path);

    QString path() const { return m_path; }
    Kind kind() const { return m_kind; }
    // The data source of the preview: one item, this file.
    int numberOfPreviewItems() const { return 1; }
    QString previewItemAtIndex(int index) const;

    QPlainTextEdit *textView() const { return m_text; }
    QLabel *imageView() const { return m_image; }
    QPdfView *pdfView() const { return m_pdfView; }
    QPdfDocument *pdfDocument() const { return m_pdf; }

    // Hidden unless the "statusbar" preference is on.
    bool prefersStatusBarHidden() const;

    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    // Pushes onto the caller's stack; false (nothing shown) without one.
    bool pushOnto(ViewController *caller);
    void restyleBars(bool statusBar);
    static bool openWithDesktop(const QString &path);

    QString m_path;
    Kind m_kind = Kind::Other;
    QPointer<QPlainTextEdit> m_text;
    QPointer<QLabel> m_image;
    QPointer<QPdfView> m_pdfView;
    QPointer<QPdfDocument> m_pdf;
    std::unique_ptr<QFile> m_pdfFile;
};
