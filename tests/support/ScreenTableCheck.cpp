/*
 * Checks a module's screen table against what the app really has and against a list of expected
 * screens. problems() walks the table's rows and reports duplicate ids, class references that do
 * not resolve, child and parameter screens that nothing provides, operations the data controller
 * lacks, images that do not load and segues the storyboard lacks. Every check goes through a
 * Report, so names on the not-yet-built list must still be missing and must be named somewhere.
 * rowProblems() fills a record for each expected screen once as a tablet and once as a phone and
 * compares its fields. Both hand the table a Parent over a bare ScreenData that carries only the
 * application.
 */
#include "support/ScreenTableCheck.h"

#include "core/UIImage.h"
#include "platform/DeviceProfile.h"
#include "screens/BridgeScreenData.h"
#include "screens/ModuleScreenTable.h"
#include "screens/Parent.h"
#include "screens/ScreenData.h"
#include "screens/ScreenFactory.h"
#include "screens/ScreenIdentifiers.h"
#include "views/navigation/Storyboard.h"

#include <QMetaMethod>
#include <QScopeGuard>
#include <QSet>

#include <algorithm>

#include <memory>
#include <utility>

namespace {

// An image counts as present when the plain name or its Black or Red variant loads as a non-null
// image.
bool hasImage(const QString &name)
{
    for (const QString &candidate :
        { name, name + QStringLiteral("Black"), name + QStringLiteral("Red") }) {
        if (!UIImage::imageNamed(candidate).isNull())
            return true;
    }
    return false;
}

// Matches by method name only, ignoring the signature, and methodCount() includes inherited
// methods, so a base class's method or any overload counts.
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

    // A name on the not-yet-built list is marked as met, and it becomes a problem only when it now
    // holds, which means the list is stale: a class Foo on the list that resolves gives "class Foo
    // is there now". Any other name is a problem only when it does not hold.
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

    // Listed names that no check ever met are reported too. Duplicates are dropped because the
    // same name can fail from many rows.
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

// Sorting and de-duplicating makes the comparison ignore order and repeats: {5, 2, 5} gives "2,
// 5".
QString listed(QList<quint32> codes)
{
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    QStringList texts;
    for (quint32 code : codes)
        texts << QString::number(code);
    return texts.join(QStringLiteral(", "));
}

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// What a record holds of an expected screen, on the device of the moment.
QStringList differences(
    const ScreenData &record, const ExpectedScreen &expected, const QString &device)
{
    const auto *bridgeRecord = qobject_cast<const BridgeScreenData *>(&record);
    // The device's extra buttons are appended to the common expected buttons before the list is
    // sorted.
    const QList<quint32> extras
        = device == QLatin1String("tablet") ? expected.tabletButtons : expected.phoneButtons;
    const QList<QPair<QString, QPair<QString, QString>>> fields {
        { QStringLiteral("title"), { record.title(), expected.title } },
        { QStringLiteral("image"), { record.image(), expected.image } },
        { QStringLiteral("entity"),
            { bridgeRecord ? bridgeRecord->bridgeEntity() : QString(), expected.entity } },
        { QStringLiteral("buttons on a ") + device,
            { listed(record.buttonBits() ? record.buttonBits()->setBits() : QList<quint32>()),
                listed(expected.buttons + extras) } },
        { QStringLiteral("row view"), { record.rowViewClass().name(), expected.rowView } },
        { QStringLiteral("alternate row view"),
            { record.alternateRowViewClass().name(), expected.alternateRowView } },
    };
    // Fields are compared as text. A record without button bits gives an empty list, and a record
    // that is not a bridge record gives an empty entity.
    QStringList found;
    for (const auto &[field, values] : fields) {
        if (values.first != values.second) {
            found << QStringLiteral("screen %1: %2 is %3, expected %4")
                         .arg(expected.id, field, quoted(values.first), quoted(values.second));
        }
    }
    return found;
}

} // namespace

QStringList ScreenTableCheck::problems(const ModuleScreenTable &table,
    const ExpectedScreenTable &expected, const QStringList &segues, const QStringList &notYetBuilt)
{
    // The table-wide checks come first, then the per-row comparison with the expected screens.
    return problems(table, expected.application, segues, notYetBuilt)
        + rowProblems(table, expected);
}

QStringList ScreenTableCheck::rowProblems(
    const ModuleScreenTable &table, const ExpectedScreenTable &expected)
{
    QStringList found;
    QSet<QString> expectedIds;
    // Each id is kept once, so a repeated expected screen is reported but checked only a single
    // time against the table.
    for (const ExpectedScreen &screen : expected.screens) {
        if (expectedIds.contains(screen.id))
            found << QStringLiteral("screen %1 is expected twice").arg(screen.id);
        expectedIds.insert(screen.id);
    }
    for (const ScreenRow &row : table.rows()) {
        if (!expectedIds.contains(row.id))
            found << QStringLiteral("screen %1 is not expected in the table").arg(row.id);
    }

    ScreenData moduleScreen;
    moduleScreen.setApplication(expected.application);
    Parent node;
    node.setScreen(&moduleScreen);
    DeviceProfile &profile = DeviceProfile::current();
    const DeviceProfile::Idiom idiom = profile.idiom();
    // fill() reads the current idiom, which the loop below changes, and the guard restores it
    // however the function returns.
    const auto restore = qScopeGuard([&] { profile.setIdiom(idiom); });
    for (const ExpectedScreen &screen : expected.screens) {
        if (!table.row(screen.id)) {
            found << QStringLiteral("screen %1 is missing from the table").arg(screen.id);
            continue;
        }
        // Every expected screen is filled and compared once per device, so a mismatch that does
        // not depend on the device is reported twice; removeDuplicates at the end collapses it.
        for (const auto &[device, name] :
            { std::pair(DeviceProfile::Pad, QStringLiteral("tablet")),
                std::pair(DeviceProfile::Phone, QStringLiteral("phone")) }) {
            profile.setIdiom(device);
            BridgeScreenData record;
            table.fill(&record, screen.id, &node);
            found << differences(record, screen, name);
        }
    }
    found.removeDuplicates();
    return found;
}

QStringList ScreenTableCheck::problems(const ModuleScreenTable &table, const QString &application,
    const QStringList &segues, const QStringList &notYetBuilt)
{
    Report report(notYetBuilt);
    QSet<QString> ids;
    for (const ScreenRow &row : table.rows()) {
        // A duplicate id is reported once for each extra row.
        if (ids.contains(row.id))
            report.fail(QStringLiteral("screen %1 has two rows").arg(row.id));
        ids.insert(row.id);
    }

    // A node of the module, as its screens hand to their children.
    ScreenData moduleScreen;
    moduleScreen.setApplication(application);
    Parent node;
    node.setScreen(&moduleScreen);

    // Null references are skipped. A reference holds only when its meta-object resolves.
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
        // A child holds when it is a row of this table. Otherwise it holds when the shared factory
        // returns a screen that has a title or a data controller class.
        for (const QString &child : std::as_const(children)) {
            bool exists = ids.contains(child);
            if (!exists) {
                std::unique_ptr<ScreenData> answer(ScreenFactory::GetScreen(child, &node));
                exists = !answer->title().isEmpty() || !answer->dataControllerClass().isNull();
            }
            report.check(QStringLiteral("screen"), child, row.id, exists);
        }
        // Every parameter column except the placeholder must take its value from a screen of this
        // table.
        for (const auto &[column, source] : row.parameters) {
            if (column != PLACEHOLDER_PARAM)
                report.check(QStringLiteral("screen"), source, row.id, ids.contains(source));
        }
        // A service type and a method must be given together or not at all.
        if (row.type.isEmpty() != row.method.isEmpty())
            report.fail(QStringLiteral("screen %1 has a service type or a method without the "
                                       "other")
                            .arg(row.id));

        BridgeScreenData record;
        table.fill(&record, row.id, &node);
        for (const ClassReference &type : { record.dataControllerClass(), record.rowViewClass(),
                 record.alternateRowViewClass(), record.detailViewControllerClass() })
            classCheck(type, row.id);
        // Operations are looked up only when the data controller class resolves. A class that does
        // not resolve has already been reported by classCheck.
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
    // Segues are checked against the storyboard and reported against the application rather than a
    // row.
    for (const QString &segue : segues)
        report.check(QStringLiteral("segue"), segue, application, Storyboard::hasSegue(segue));
    return report.finish();
}
