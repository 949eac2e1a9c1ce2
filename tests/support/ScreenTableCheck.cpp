#include "support/ScreenTableCheck.h"

#include "core/UIImage.h"
#include "screens/BridgeScreenData.h"
#include "screens/ModuleScreenTable.h"
#include "screens/Parent.h"
#include "screens/ScreenData.h"
#include "screens/ScreenFactory.h"
#include "screens/ScreenIdentifiers.h"
#include "views/navigation/Storyboard.h"

#include <QMetaMethod>
#include <QSet>

#include <memory>

namespace {

bool hasImage(const QString &name)
{
    for (const QString &candidate :
        { name, name + QStringLiteral("Black"), name + QStringLiteral("Red") }) {
        if (!UIImage::imageNamed(candidate).isNull())
            return true;
    }
    return false;
}

bool hasOperation(const QMetaObject *type, const QString &name)
{
    for (int i = 0; i < type->methodCount(); ++i) {
        if (QString::fromLatin1(type->method(i).name()) == name)
            return true;
    }
    return false;
}

// Collects the problems, keeping what is not built yet apart.
class Report
{
public:
    explicit Report(const QStringList &notYetBuilt)
        : m_notYetBuilt(notYetBuilt)
    {
    }

    void check(const QString &what, const QString &name, const QString &where, bool holds)
    {
        if (m_notYetBuilt.contains(name)) {
            m_met.insert(name);
            if (holds) {
                m_problems << QStringLiteral("%1 %2 is there now: drop it from the list of what "
                                             "is not built yet")
                                  .arg(what, name);
            }
        } else if (!holds) {
            m_problems << QStringLiteral("%1 %2 of %3 is missing").arg(what, name, where);
        }
    }
    void fail(const QString &problem) { m_problems << problem; }

    QStringList finish()
    {
        for (const QString &name : m_notYetBuilt) {
            if (!m_met.contains(name))
                m_problems << QStringLiteral("%1 is named nowhere: drop it from the list of what "
                                             "is not built yet")
                                  .arg(name);
        }
        m_problems.removeDuplicates();
        return m_problems;
    }

private:
    QStringList m_notYetBuilt;
    QSet<QString> m_met;
    QStringList m_problems;
};

} // namespace

QStringList ScreenTableCheck::problems(const ModuleScreenTable &table, const QString &application,
    const QStringList &segues, const QStringList &notYetBuilt)
{
    Report report(notYetBuilt);
    QSet<QString> ids;
    for (const ScreenRow &row : table.rows()) {
        if (ids.contains(row.id))
            report.fail(QStringLiteral("screen %1 has two rows").arg(row.id));
        ids.insert(row.id);
    }

    // A node of the module, as its screens hand to their children.
    ScreenData moduleScreen;
    moduleScreen.setApplication(application);
    Parent node;
    node.setScreen(&moduleScreen);

    const auto classCheck = [&](const ClassReference &type, const QString &where) {
        if (!type.isNull())
            report.check(QStringLiteral("class"), type.name(), where, type.metaObject());
    };
    const ModuleScreenTable::Defaults &defaults = table.defaults();
    for (const ClassReference &type :
        { defaults.dataController, defaults.rowView, defaults.alternateRowView,
            defaults.detailViewController, defaults.menuDataController, defaults.menuRowView })
        classCheck(type, QStringLiteral("the table's defaults"));

    for (const ScreenRow &row : table.rows()) {
        QStringList children = row.childScreens;
        if (!row.childscreen.isEmpty())
            children << row.childscreen;
        for (const QString &child : std::as_const(children)) {
            bool exists = ids.contains(child);
            if (!exists) {
                std::unique_ptr<ScreenData> answer(ScreenFactory::GetScreen(child, &node));
                exists = !answer->title().isEmpty() || !answer->dataControllerClass().isNull();
            }
            report.check(QStringLiteral("screen"), child, row.id, exists);
        }
        for (const auto &[column, source] : row.parameters) {
            if (column != PLACEHOLDER_PARAM)
                report.check(QStringLiteral("screen"), source, row.id, ids.contains(source));
        }
        if (row.type.isEmpty() != row.method.isEmpty())
            report.fail(QStringLiteral("screen %1 has a service type or a method without the "
                                       "other")
                            .arg(row.id));

        BridgeScreenData record;
        table.fill(&record, row.id, &node);
        for (const ClassReference &type : { record.dataControllerClass(), record.rowViewClass(),
                 record.alternateRowViewClass(), record.detailViewControllerClass() })
            classCheck(type, row.id);
        const QMetaObject *controller = record.dataControllerClass().metaObject();
        for (const QString &operation : { record.determinBridgeParameters(),
                 record.determineChildScreen(), record.toolbarMethod(), record.selectMethod() }) {
            if (!operation.isEmpty() && controller) {
                report.check(QStringLiteral("operation"), operation, row.id,
                    hasOperation(controller, operation));
            }
        }
        if (!row.image.isEmpty())
            report.check(QStringLiteral("image"), row.image, row.id, hasImage(row.image));
    }
    for (const QString &segue : segues)
        report.check(QStringLiteral("segue"), segue, application, Storyboard::hasSegue(segue));
    return report.finish();
}
