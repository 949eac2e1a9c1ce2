#include "app/ViewRegistration.h"

#include "screens/BridgeDataController.h"
#include "screens/ClassRegistry.h"
#include "screens/ServerDataController.h"
#include "views/forms/BridgeDetailViewController.h"
#include "views/forms/DirectoryDetailViewController.h"
#include "views/forms/FilterDetailViewController.h"
#include "views/forms/OrderingDetailViewController.h"
#include "views/forms/PreferencesDetailViewController.h"
#include "views/forms/ResponseRowDetailViewController.h"
#include "views/forms/SortDetailViewController.h"
#include "views/grids/ColumnsRowViewController.h"
#include "views/grids/FilterRowViewController.h"
#include "views/grids/GenericOrderableRowViewController.h"
#include "views/grids/GenericRowViewController.h"
#include "views/grids/ListSelectColumnsRowViewController.h"
#include "views/grids/ListSelectRowViewController.h"
#include "views/grids/ModelColumnsRowViewController.h"
#include "views/grids/RowViewContoller.h"
#include "views/grids/SortRowViewController.h"
#include "views/viewers/TrelkPreviewController.h"

#include "platform/DebugHelper.h"
#include "platform/WebEngineSandbox.h"
#include "screens/Viewers.h"
#include "utilities/LocalizedStrings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QOpenGLContext>
#include <QThread>

// Qt's own: the context that every OpenGL context of the program shares.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);

namespace {

// Loads the web pages' module the first time a page opens (see
// views/WebViews.h): ClassRegistry runs it while they are not known yet.
// Answers whether they are known now.
const QStringList &webPageNames()
{
    static const QStringList names { QStringLiteral("WynWebViewController"),
        QStringLiteral("WynModalWebViewController"), QStringLiteral("WebViewController"),
        QStringLiteral("YoutubeViewController") };
    return names;
}

bool loadWebViews()
{
    // Only the main thread makes pages, and the module loads there.
    const QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread())
        return false;
    // A page made now would start the engine, which would end the app.
    if (WebEngineSandbox::refusesToStart())
        return false;

    // The web engine draws through OpenGL contexts that share one global
    // context, which must exist before the engine loads (it would make it
    // itself when loaded at start-up).
    if (!QOpenGLContext::globalShareContext()) {
        auto *context = new QOpenGLContext(QCoreApplication::instance());
        context->create();
        qt_gl_set_global_share_context(context);
        QObject::connect(
            context, &QObject::destroyed, [] { qt_gl_set_global_share_context(nullptr); });
        // Qt warns that the attribute comes after start-up, which is the
        // point here: the shared context exists before any context that
        // must share it.
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &, const QString &) {});
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        qInstallMessageHandler(previous);
    }

    QString errors;
    const QString beside = QDir(QCoreApplication::applicationDirPath())
                               .filePath(QStringLiteral(OSTRADA_WEBVIEWS_MODULE_NAME));
    for (const QString &path : { beside, QStringLiteral(OSTRADA_WEBVIEWS_MODULE) }) {
        if (!QFileInfo::exists(path))
            continue;
        QLibrary module(path);
        // Every symbol now, so that a module that does not fit the program
        // fails here and not in the middle of a page.
        module.setLoadHints(QLibrary::ResolveAllSymbolsHint);
        using Register = void (*)();
        if (const auto registerPages
            = reinterpret_cast<Register>(module.resolve("ostradaRegisterWebViews"))) {
            registerPages();
            return true;
        }
        errors += module.errorString() + u'\n';
    }
    DebugHelper::singleton()->logMessage(
        QStringLiteral("The web pages' module was not loaded. %1").arg(errors.trimmed()));
    return false;
}

} // namespace

void registerViewClasses()
{
    ClassRegistry::registerClasses({
        &RowViewContoller::staticMetaObject,
        &GenericRowViewController::staticMetaObject,
        &GenericOrderableRowViewController::staticMetaObject,
        &ListSelectRowViewController::staticMetaObject,
        &FilterRowViewController::staticMetaObject,
        &SortRowViewController::staticMetaObject,
        &ColumnsRowViewController::staticMetaObject,
        &ListSelectColumnsRowViewController::staticMetaObject,
        &ModelColumnsRowViewController::staticMetaObject,
    });

    // The generic forms that screen definitions name as their detail form.
    QuickDetailViewController::registerForm<DirectoryDetailViewController>();
    QuickDetailViewController::registerForm<FilterDetailViewController>();
    QuickDetailViewController::registerForm<SortDetailViewController>();
    QuickDetailViewController::registerForm<OrderingDetailViewController>();
    QuickDetailViewController::registerForm<ResponseRowDetailViewController>();
    QuickDetailViewController::registerForm<PreferencesDetailViewController>();

    // The viewers, for screens below the view layer that open them (the
    // Bridges screen's help, quick start and videos): made by name with
    // their Q_INVOKABLE constructors.
    ClassRegistry::registerClass(&TrelkPreviewController::staticMetaObject);
    ClassRegistry::registerLoader(webPageNames(), loadWebViews);
    // Where the web engine would end the app rather than start, a page says
    // why it does not open.
    Viewers::setRefusal([](const QString &className) {
        return webPageNames().contains(className) && WebEngineSandbox::refusesToStart()
            ? LocalizedStrings::WebPageNeedsSandbox()
            : QString();
    });

    // The Bridges screen: its list and its form.
    ClassRegistry::registerClass(&ServerDataController::staticMetaObject);
    ClassRegistry::registerClass(&BridgeDataController::staticMetaObject);
    QuickDetailViewController::registerForm<BridgeDetailViewController>();
}
