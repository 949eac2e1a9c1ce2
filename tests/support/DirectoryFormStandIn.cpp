/*
 * Builds a small form with a "Name" field and a "Save" button and registers it under the directory
 * form's class name. loadData() keeps the row and shows its name. Save copies the typed name into
 * a copy of the row and hands it to the calling screen's data controller. afterSave() pops the
 * form and refreshes the caller.
 */
#include "support/DirectoryFormStandIn.h"

#include "screens/BaseDataController.h"
#include "screens/ClassRegistry.h"
#include "screens/FileInfo.h"
#include "views/NavigationController.h"

#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString FormName = QStringLiteral("DirectoryDetailViewController");
}

DirectoryFormStandIn::DirectoryFormStandIn(QObject *parent)
    : BaseViewController(parent)
{
}

void DirectoryFormStandIn::registerAsDirectoryForm()
{
    ClassRegistry::registerClass(FormName, &DirectoryFormStandIn::staticMetaObject);
}

void DirectoryFormStandIn::unregister()
{
    ClassRegistry::unregisterClass(FormName);
}

void DirectoryFormStandIn::loadView()
{
    // The base loadView() runs first so that view() exists as the parent for the layout and
    // widgets.
    BaseViewController::loadView();
    auto *layout = new QVBoxLayout(view());
    m_name = new QLineEdit(view());
    m_name->setAccessibleName(QStringLiteral("Name"));
    m_save = new QPushButton(QStringLiteral("Save"), view());
    m_save->setAccessibleName(QStringLiteral("Save"));
    layout->addWidget(m_name);
    layout->addWidget(m_save);
    layout->addStretch();
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    // A title set before the view loads is kept; only an empty title gets the default.
    if (title().isEmpty())
        setTitle(QStringLiteral("Create Folder"));
}

QLineEdit *DirectoryFormStandIn::nameField()
{
    // view() is called only so that the view, and with it m_name, is built before the pointer is
    // returned.
    view();
    return m_name;
}

QPushButton *DirectoryFormStandIn::saveButton()
{
    view();
    return m_save;
}

void DirectoryFormStandIn::loadData(const QVariant &row)
{
    m_row = row;
    nameField()->setText(row.value<FileInfo>().name());
}

void DirectoryFormStandIn::save()
{
    // Works on a copy of the loaded row, so m_row keeps the old name whatever the controller
    // answers.
    FileInfo record = m_row.value<FileInfo>();
    record.setName(m_name->text());
    auto *caller = qobject_cast<BaseViewController *>(callingViewController());
    QObject *controller = caller ? caller->dataController() : nullptr;
    bool accepted = false;
    // saveRow is invoked by name and synchronously; with no calling screen or no data controller,
    // accepted stays false.
    if (controller)
        QMetaObject::invokeMethod(controller, "saveRow", Qt::DirectConnection,
            Q_RETURN_ARG(bool, accepted), Q_ARG(QVariant, QVariant::fromValue(record)),
            Q_ARG(QObject *, this));
    m_accepted = accepted;
}

void DirectoryFormStandIn::afterSave()
{
    // The caller is held in a QPointer across pop(), so refreshView() is skipped if the caller is
    // destroyed by then.
    QPointer<BaseViewController> caller
        = qobject_cast<BaseViewController *>(callingViewController());
    if (NavigationController *navigation = navigationController())
        navigation->pop(true);
    if (caller)
        caller->refreshView();
}
