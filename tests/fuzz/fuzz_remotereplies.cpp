// A level of the remote file dialog takes the bridge machine's folder
// listing: a paged reply read as the transport reads it, handed to the
// level as a page load does. Every row it then lists gives its cell, its
// image (a file's when its Type is "File", a folder's otherwise) and a tap
// that, with no dialog around it, does nothing; the listing call's
// parameters stay texts.
#include "bridge/BridgeResponse.h"
#include "bridge/MatrixResponse.h"
#include "bridge/ResponseRow.h"
#include "platform/Exception.h"
#include "tools/files/RemoteFileBrowserDataController.h"

#include <QCoreApplication>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// A level of the dialog with its page load open to the fuzzer.
class ListedLevel : public RemoteFileBrowserDataController
{
public:
    using RemoteFileBrowserDataController::pageLoaded;
};

[[noreturn]] void fail(const char *what, qint64 row)
{
    std::fprintf(stderr, "%s (row %lld)\n", what, static_cast<long long>(row));
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    new QCoreApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body(reinterpret_cast<const char *>(data), qsizetype(size));
    MatrixResponse page;
    try {
        if (page.readBody(body) != MatrixResponse::BodyKind::Object)
            return 0;
    } catch (const Exception &) {
        // The transport shows the reason; no page is loaded.
        return 0;
    }
    auto response = std::make_shared<BridgeResponse>();
    response->setMatrixResponse(page);
    ListedLevel level;
    level.pageLoaded(response);

    const bool listed = page.Success() && !page.Tables().isEmpty();
    const qint64 rows = qint64(level.count());
    if (rows != (listed ? qint64(page.Tables().first().rowCount()) : 0))
        fail("The level lists another number of rows than the page holds", rows);
    for (qint64 row = 0; row < rows; ++row) {
        const ResponseRow cells = level.getRowData(row).value<ResponseRow>();
        const QVariant type
            = cells.GetColumnValue(QStringLiteral("Type"), level.table().Columns());
        const bool file = type.isValid() && !type.isNull() && type.toString() == u"File";
        const std::optional<GMGridData> cell = level.getGMGridData(row);
        if (!cell)
            fail("A listed row has no cell", row);
        const QString image = level.getDynamicImage(row);
        if (image != (file ? QStringLiteral("workitems") : QStringLiteral("adbuiltin"))
            || cell->Image() != image)
            fail("A row shows the other image", row);
        level.tapOnDisclosure(row);
    }
    for (const QVariant &parameter : level.fileBrowserParameters()) {
        if (parameter.typeId() != QMetaType::QString || parameter.toString().isNull())
            fail("A listing parameter is no text", -1);
    }
    level.deleteMessage();
    return 0;
}
