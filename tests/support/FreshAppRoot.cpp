/*
 * Keeps a QTemporaryDir as the application root and passes it to useFreshAppRoot; the destructor
 * clears the Paths root.
 */
#include "support/FreshAppRoot.h"

#include "platform/Paths.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <QTemporaryDir>

FreshAppRoot::FreshAppRoot() = default;

FreshAppRoot::~FreshAppRoot()
{
    if (m_root)
        Paths::setRoot(QString());
}

bool FreshAppRoot::setUp()
{
    QStandardPaths::setTestModeEnabled(true);
    // The organization name is set only when empty, so one already chosen is kept.
    if (QCoreApplication::organizationName().isEmpty())
        QCoreApplication::setOrganizationName(QStringLiteral("OstradaTest"));
    return renew();
}

bool FreshAppRoot::setUp(const QString &program)
{
    QCoreApplication::setOrganizationName(QStringLiteral("OstradaTest"));
    QCoreApplication::setApplicationName(program);
    return setUp();
}

bool FreshAppRoot::renew()
{
    auto root = std::make_unique<QTemporaryDir>();
    // On failure the current root, if any, stays in place.
    if (!root->isValid()) {
        qWarning(
            "no temporary folder for the application root: %s", qPrintable(root->errorString()));
        return false;
    }
    useFreshAppRoot(root->path());
    // The old root goes only once nothing points at it any more.
    m_root = std::move(root);
    return true;
}

QString FreshAppRoot::path() const
{
    return m_root ? m_root->path() : QString();
}

QString FreshAppRoot::filePath(const QString &name) const
{
    return m_root ? m_root->filePath(name) : QString();
}
