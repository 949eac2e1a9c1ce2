#include "utilities/LocalizedStrings.h"

#include <QCoreApplication>
#include <QStringList>

QString LocalizedStrings::getLocalizedString(const QString &key)
{
    const QByteArray utf8 = key.toUtf8();
    return QCoreApplication::translate("LocalizedStrings", utf8.constData());
}

QString LocalizedStrings::getMessageWithFormat(
    const QString &formatKey, const QStringList &arguments)
{
    QString format = getLocalizedString(formatKey);
    QString result;
    qsizetype next = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        if (format.at(i) == QLatin1Char('%') && i + 1 < format.size()
            && format.at(i + 1) == QLatin1Char('@')) {
            result += next < arguments.size() ? arguments.at(next) : QString();
            ++next;
            ++i;
        } else {
            result += format.at(i);
        }
    }
    return result;
}

QString LocalizedStrings::InvalidTable()
{
    return getLocalizedString(QStringLiteral("Table name is invalid."));
}

QString LocalizedStrings::NoColumns()
{
    return getLocalizedString(QStringLiteral("No Columns defined."));
}

QString LocalizedStrings::PreferencesUpdated()
{
    return getLocalizedString(QStringLiteral("Preferences updated."));
}

QString LocalizedStrings::NoQueryEmail()
{
    return getLocalizedString(QStringLiteral("There is no query to email."));
}

QString LocalizedStrings::NoQuerySave()
{
    return getLocalizedString(QStringLiteral("There is no query to save."));
}

QString LocalizedStrings::QueryWindowNotAvaialble()
{
    return getLocalizedString(QStringLiteral(
        "Query window is not available to show the result.Creating new query Window."));
}

QString LocalizedStrings::CheckedOut()
{
    return getLocalizedString(QStringLiteral("File already checked out."));
}

QString LocalizedStrings::NotCheckedOut()
{
    return getLocalizedString(QStringLiteral("File not checked out."));
}

QString LocalizedStrings::CheckedOutSuccess()
{
    return getLocalizedString(QStringLiteral("File checked out successfully."));
}

QString LocalizedStrings::CheckedInSuccess()
{
    return getLocalizedString(QStringLiteral("File checked in successfully."));
}

QString LocalizedStrings::UndoChangesCompleted()
{
    return getLocalizedString(QStringLiteral("Undo Changes Completed."));
}

QString LocalizedStrings::ItemNotLocked()
{
    return getLocalizedString(QStringLiteral("Item is not Locked."));
}

QString LocalizedStrings::OperationSuccessful()
{
    return getLocalizedString(QStringLiteral("Operation Completed Successfully."));
}

QString LocalizedStrings::WorkspaceDeleted()
{
    return getLocalizedString(QStringLiteral("Workspace deleted successfully."));
}

QString LocalizedStrings::WorkspaceMappingDeleted()
{
    return getLocalizedString(QStringLiteral("Workspace mapping deleted successfully."));
}

QString LocalizedStrings::CreateBlankSolution()
{
    return getLocalizedString(
        QStringLiteral("First create a blank solution and then add projects to it."));
}

QString LocalizedStrings::SolutionCreated()
{
    return getLocalizedString(QStringLiteral("Solution Created Successfully."));
}

QString LocalizedStrings::MachineStateChanged()
{
    return getLocalizedString(QStringLiteral("Machine state changed."));
}

QString LocalizedStrings::UserRemoved()
{
    return getLocalizedString(QStringLiteral("User Removed successfully."));
}

QString LocalizedStrings::UserCreated()
{
    return getLocalizedString(QStringLiteral("User Created Successfully."));
}

QString LocalizedStrings::UserAddedToGroup()
{
    return getLocalizedString(QStringLiteral("User added to Group."));
}

QString LocalizedStrings::UserRemovedFromGroup()
{
    return getLocalizedString(QStringLiteral("User removed from Group."));
}

QString LocalizedStrings::PasswordNotMatch()
{
    return getLocalizedString(QStringLiteral("Password does not match."));
}

QString LocalizedStrings::PasswordChanged()
{
    return getLocalizedString(QStringLiteral("Password changed successfully."));
}

QString LocalizedStrings::UserAlreadyUnlocked()
{
    return getLocalizedString(QStringLiteral("The user is already unlocked."));
}

QString LocalizedStrings::UserUnlocked()
{
    return getLocalizedString(QStringLiteral("User Unlocked."));
}

QString LocalizedStrings::ProjectIsNotOpen()
{
    return getLocalizedString(QStringLiteral("Project is  not open."));
}

QString LocalizedStrings::UserStateChanged()
{
    return getLocalizedString(QStringLiteral("User state changed."));
}

QString LocalizedStrings::DuplicateServer()
{
    return getLocalizedString(QStringLiteral("Duplicate Server."));
}

QString LocalizedStrings::NameInvalid()
{
    return getLocalizedString(QStringLiteral("Name is invalid."));
}

QString LocalizedStrings::ServerInvalid()
{
    return getLocalizedString(QStringLiteral("Server is invalid."));
}

QString LocalizedStrings::UserInvalid()
{
    return getLocalizedString(QStringLiteral("User is invalid."));
}

QString LocalizedStrings::PasswordInvalid()
{
    return getLocalizedString(QStringLiteral("Password is invalid."));
}

QString LocalizedStrings::PortInvalid()
{
    return getLocalizedString(QStringLiteral("Port is invalid."));
}

QString LocalizedStrings::DataSourceInvalid()
{
    return getLocalizedString(QStringLiteral("Data Source is invalid."));
}

QString LocalizedStrings::FileAlreadyExistsOverwrite()
{
    return getLocalizedString(QStringLiteral("File already exists. Overwrite?"));
}

QString LocalizedStrings::DuplicateEntry()
{
    return getLocalizedString(QStringLiteral("Duplicate Entry."));
}

QString LocalizedStrings::MachineInvalid()
{
    return getLocalizedString(QStringLiteral("Machine is invalid."));
}

QString LocalizedStrings::DomainInvalid()
{
    return getLocalizedString(QStringLiteral("Domain is invalid."));
}

QString LocalizedStrings::BridgeServerInvalid()
{
    return getLocalizedString(QStringLiteral("Bridge Server is invalid."));
}

QString LocalizedStrings::TimeoutInvalid()
{
    return getLocalizedString(QStringLiteral("Timeout invalid."));
}

QString LocalizedStrings::DatabaseInvalid()
{
    return getLocalizedString(QStringLiteral("Database is invalid."));
}

QString LocalizedStrings::Timeout()
{
    return getLocalizedString(QStringLiteral("Timeout"));
}

QString LocalizedStrings::SSL()
{
    return getLocalizedString(QStringLiteral("SSL"));
}

QString LocalizedStrings::Yes()
{
    return getLocalizedString(QStringLiteral("Yes"));
}

QString LocalizedStrings::No()
{
    return getLocalizedString(QStringLiteral("No"));
}

QString LocalizedStrings::BridgeServer()
{
    return getLocalizedString(QStringLiteral("Bridge Server"));
}

QString LocalizedStrings::Database()
{
    return getLocalizedString(QStringLiteral("Database"));
}

QString LocalizedStrings::DataSource()
{
    return getLocalizedString(QStringLiteral("Data Source"));
}

QString LocalizedStrings::WindowsAuthentication()
{
    return getLocalizedString(QStringLiteral("Windows Authentication"));
}

QString LocalizedStrings::ImageTheme()
{
    return getLocalizedString(QStringLiteral("Image Theme"));
}

QString LocalizedStrings::Tiles()
{
    return getLocalizedString(QStringLiteral("Tiles"));
}

QString LocalizedStrings::Rows()
{
    return getLocalizedString(QStringLiteral("Rows"));
}

QString LocalizedStrings::AutofitFont()
{
    return getLocalizedString(QStringLiteral("Autofit Font"));
}

QString LocalizedStrings::SSLValidation()
{
    return getLocalizedString(QStringLiteral("SSL Validation"));
}

QString LocalizedStrings::HideStatusbar()
{
    return getLocalizedString(QStringLiteral("Hide Statusbar(*)"));
}

QString LocalizedStrings::IncomeingPort()
{
    return getLocalizedString(QStringLiteral("Incoming Port"));
}

QString LocalizedStrings::Defaults()
{
    return getLocalizedString(QStringLiteral("Defaults"));
}

QString LocalizedStrings::Preferences()
{
    return getLocalizedString(QStringLiteral("Preferences"));
}

QString LocalizedStrings::Others()
{
    return getLocalizedString(QStringLiteral("Others"));
}

QString LocalizedStrings::Style()
{
    return getLocalizedString(QStringLiteral("Style"));
}

QString LocalizedStrings::SaveQuery()
{
    return getLocalizedString(QStringLiteral("Save Query"));
}

QString LocalizedStrings::OpenQuery()
{
    return getLocalizedString(QStringLiteral("Open Query"));
}

QString LocalizedStrings::FileCheckedOut()
{
    return getLocalizedString(QStringLiteral("File checked out successfully."));
}

QString LocalizedStrings::FileCheckedIn()
{
    return getLocalizedString(QStringLiteral("File checked in successfully."));
}

QString LocalizedStrings::SelectedItem(const QString &text)
{
    return getMessageWithFormat(QStringLiteral("%@ the selected item?"), {text});
}

QString LocalizedStrings::WorkItemTypeInvalid()
{
    return getLocalizedString(QStringLiteral("WorkItem type is invalid."));
}

QString LocalizedStrings::TitleInvalid()
{
    return getLocalizedString(QStringLiteral("Title is invalid."));
}

QString LocalizedStrings::DescriptionInvalid()
{
    return getLocalizedString(QStringLiteral("Description is invalid."));
}

QString LocalizedStrings::AssignedToInvalid()
{
    return getLocalizedString(QStringLiteral("Assigned To is invalid."));
}

QString LocalizedStrings::StateIsInvalid()
{
    return getLocalizedString(QStringLiteral("State is invalid."));
}

QString LocalizedStrings::ReasonIsInvalid()
{
    return getLocalizedString(QStringLiteral("Reason is invalid."));
}

QString LocalizedStrings::TFSUrlIsInvalid()
{
    return getLocalizedString(QStringLiteral("TFS Url is invalid."));
}

QString LocalizedStrings::TFSUrl()
{
    return getLocalizedString(QStringLiteral("TFS Url"));
}

QString LocalizedStrings::TestResults()
{
    return getLocalizedString(QStringLiteral("Test Results"));
}

QString LocalizedStrings::CreateSolutionFolder()
{
    return getLocalizedString(QStringLiteral("Create Solution Folder"));
}

QString LocalizedStrings::ProjectName()
{
    return getLocalizedString(QStringLiteral("Project Name"));
}

QString LocalizedStrings::ItemName()
{
    return getLocalizedString(QStringLiteral("Item Name"));
}

QString LocalizedStrings::OpenSolution()
{
    return getLocalizedString(QStringLiteral("Open Solution"));
}

QString LocalizedStrings::NewSolution()
{
    return getLocalizedString(QStringLiteral("New Solution"));
}

QString LocalizedStrings::AddExistingProject()
{
    return getLocalizedString(QStringLiteral("Add Existing Project"));
}

QString LocalizedStrings::AddExistingitem()
{
    return getLocalizedString(QStringLiteral("Add Existing Item"));
}

QString LocalizedStrings::OpenTestDll()
{
    return getLocalizedString(QStringLiteral("Open Test dll"));
}

QString LocalizedStrings::SelectTemplate()
{
    return getLocalizedString(QStringLiteral("Select Template"));
}

QString LocalizedStrings::SelectProject()
{
    return getLocalizedString(QStringLiteral("Select Project"));
}

QString LocalizedStrings::SelectAssembly()
{
    return getLocalizedString(QStringLiteral("Select Assembly"));
}

QString LocalizedStrings::OpenAssembly()
{
    return getLocalizedString(QStringLiteral("Open Assembly"));
}

QString LocalizedStrings::Errors()
{
    return getLocalizedString(QStringLiteral("Errors"));
}

QString LocalizedStrings::FirstNameIsInvalid()
{
    return getLocalizedString(QStringLiteral("FirstName is invalid."));
}

QString LocalizedStrings::LastNameIsInvalid()
{
    return getLocalizedString(QStringLiteral("LastName is invalid."));
}

QString LocalizedStrings::LogonNameIsInvalid()
{
    return getLocalizedString(QStringLiteral("LogonName is invalid."));
}

QString LocalizedStrings::NewPassword()
{
    return getLocalizedString(QStringLiteral("New Password\n"));
}

QString LocalizedStrings::RetypePassword()
{
    return getLocalizedString(QStringLiteral("Retype Password"));
}

QString LocalizedStrings::Machine()
{
    return getLocalizedString(QStringLiteral("Machine"));
}

QString LocalizedStrings::Domain()
{
    return getLocalizedString(QStringLiteral("Domain"));
}

QString LocalizedStrings::FirstName()
{
    return getLocalizedString(QStringLiteral("First Name"));
}

QString LocalizedStrings::LastName()
{
    return getLocalizedString(QStringLiteral("Last Name"));
}

QString LocalizedStrings::LogonName()
{
    return getLocalizedString(QStringLiteral("Logon Name"));
}

QString LocalizedStrings::AddWorkItem()
{
    return getLocalizedString(QStringLiteral("Add WorkItem"));
}

QString LocalizedStrings::EditWorkItem()
{
    return getLocalizedString(QStringLiteral("Edit WorkItem"));
}

QString LocalizedStrings::QueryExecutionCompleted()
{
    return getLocalizedString(
        QStringLiteral("Query execution completed. Do you want to see the result?"));
}

QString LocalizedStrings::Record()
{
    return getLocalizedString(QStringLiteral("Record"));
}

QString LocalizedStrings::QueryInvalid()
{
    return getLocalizedString(QStringLiteral("Invalid Query"));
}

QString LocalizedStrings::feature()
{
    return getLocalizedString(QStringLiteral("feature"));
}

QString LocalizedStrings::Table()
{
    return getLocalizedString(QStringLiteral("Table"));
}

QString LocalizedStrings::Start()
{
    return getLocalizedString(QStringLiteral("Start"));
}

QString LocalizedStrings::Stop()
{
    return getLocalizedString(QStringLiteral("Stop"));
}

QString LocalizedStrings::Result()
{
    return getLocalizedString(QStringLiteral("Result"));
}

QString LocalizedStrings::BarTheme()
{
    return getLocalizedString(QStringLiteral("Bar Theme"));
}

QString LocalizedStrings::AddColumn()
{
    return getLocalizedString(QStringLiteral("Add Column"));
}

QString LocalizedStrings::EditColumn()
{
    return getLocalizedString(QStringLiteral("Edit Column"));
}

QString LocalizedStrings::AddTable()
{
    return getLocalizedString(QStringLiteral("Add Table"));
}

QString LocalizedStrings::EditTable()
{
    return getLocalizedString(QStringLiteral("Edit Table"));
}

QString LocalizedStrings::UndoSelectedItem()
{
    return getLocalizedString(QStringLiteral("Undo the selected item?"));
}

QString LocalizedStrings::Language()
{
    return getLocalizedString(QStringLiteral("*Device Language"));
}

QString LocalizedStrings::UnlockSelectedItem()
{
    return getLocalizedString(QStringLiteral("Unlock the selected item?"));
}

QString LocalizedStrings::Restart()
{
    return getLocalizedString(QStringLiteral("Restart"));
}

QString LocalizedStrings::Background()
{
    return getLocalizedString(QStringLiteral("Background"));
}

QString LocalizedStrings::Gradient()
{
    return getLocalizedString(QStringLiteral("Gradient"));
}

QString LocalizedStrings::Debug()
{
    return getLocalizedString(QStringLiteral("Debug"));
}

QString LocalizedStrings::EmailDebugInfo()
{
    return getLocalizedString(QStringLiteral("EMail Debug Info"));
}

QString LocalizedStrings::CharSetInvalid()
{
    return getLocalizedString(QStringLiteral("Charset invalid."));
}

QString LocalizedStrings::iOS7Style()
{
    return QStringLiteral("iOS7 %1").arg(getLocalizedString(QStringLiteral("Style")));
}

QString LocalizedStrings::Error()
{
    return getLocalizedString(QStringLiteral("Error"));
}

QString LocalizedStrings::Information()
{
    return getLocalizedString(QStringLiteral("Information"));
}

QString LocalizedStrings::OK()
{
    return getLocalizedString(QStringLiteral("Ok"));
}

QString LocalizedStrings::Cancel()
{
    return getLocalizedString(QStringLiteral("Cancel"));
}

QString LocalizedStrings::MailNotConfigured()
{
    return getLocalizedString(QStringLiteral("Mail not Configured."));
}

QString LocalizedStrings::AttachedCSV()
{
    return getLocalizedString(QStringLiteral("Please find the attached csv file."));
}

QString LocalizedStrings::Delete(const QString &text)
{
    return getMessageWithFormat(QStringLiteral("Delete %@?"), {text});
}

QString LocalizedStrings::NoDrive()
{
    return getLocalizedString(QStringLiteral("No Drive selected."));
}

QString LocalizedStrings::InvalidDirectory()
{
    return getLocalizedString(QStringLiteral("Invalid Directory."));
}

QString LocalizedStrings::InvalidFileName()
{
    return getLocalizedString(QStringLiteral("Invalid File Name."));
}

QString LocalizedStrings::FolderExists()
{
    return getLocalizedString(QStringLiteral("Folder already exists."));
}

QString LocalizedStrings::PleaseSelectRow()
{
    return getLocalizedString(QStringLiteral("Please select a Row."));
}

QString LocalizedStrings::DeleteRecord()
{
    return getLocalizedString(QStringLiteral("Delete Record?"));
}

QString LocalizedStrings::Confirmation()
{
    return getLocalizedString(QStringLiteral("Confirmation"));
}

QString LocalizedStrings::NoDataEmail()
{
    return getLocalizedString(QStringLiteral("No data to Email."));
}

QString LocalizedStrings::New()
{
    return getLocalizedString(QStringLiteral("New"));
}

QString LocalizedStrings::Close()
{
    return getLocalizedString(QStringLiteral("Close"));
}

QString LocalizedStrings::None()
{
    return getLocalizedString(QStringLiteral("None"));
}

QString LocalizedStrings::InvalidName()
{
    return getLocalizedString(QStringLiteral("Invalid Name."));
}

QString LocalizedStrings::Operator()
{
    return getLocalizedString(QStringLiteral("Operator"));
}

QString LocalizedStrings::Column()
{
    return getLocalizedString(QStringLiteral("Column"));
}

QString LocalizedStrings::Value()
{
    return getLocalizedString(QStringLiteral("Value"));
}

QString LocalizedStrings::Open()
{
    return getLocalizedString(QStringLiteral("Open"));
}

QString LocalizedStrings::Save()
{
    return getLocalizedString(QStringLiteral("Save"));
}

QString LocalizedStrings::Ascending()
{
    return getLocalizedString(QStringLiteral("Ascending"));
}

QString LocalizedStrings::Descending()
{
    return getLocalizedString(QStringLiteral("Descending"));
}

QString LocalizedStrings::First()
{
    return getLocalizedString(QStringLiteral("First"));
}

QString LocalizedStrings::Last()
{
    return getLocalizedString(QStringLiteral("Last"));
}

QString LocalizedStrings::Next()
{
    return getLocalizedString(QStringLiteral("Next"));
}

QString LocalizedStrings::Previous()
{
    return getLocalizedString(QStringLiteral("Previous"));
}

QString LocalizedStrings::EqualTo()
{
    return getLocalizedString(QStringLiteral("Equal To"));
}

QString LocalizedStrings::NotEqualTo()
{
    return getLocalizedString(QStringLiteral("Not Equal To"));
}

QString LocalizedStrings::GreaterThan()
{
    return getLocalizedString(QStringLiteral("Greater Than"));
}

QString LocalizedStrings::GreaterThanOrEqualTo()
{
    return getLocalizedString(QStringLiteral("Greater Than or Equal To"));
}

QString LocalizedStrings::LessThan()
{
    return getLocalizedString(QStringLiteral("Less Than"));
}

QString LocalizedStrings::LessThanOrEqualTo()
{
    return getLocalizedString(QStringLiteral("Less Than or Equal To"));
}

QString LocalizedStrings::Contains()
{
    return getLocalizedString(QStringLiteral("Contains"));
}

QString LocalizedStrings::NotContains()
{
    return getLocalizedString(QStringLiteral("Not Contains"));
}

QString LocalizedStrings::And()
{
    return getLocalizedString(QStringLiteral("And"));
}

QString LocalizedStrings::Or()
{
    return getLocalizedString(QStringLiteral("Or"));
}

QString LocalizedStrings::Sort()
{
    return getLocalizedString(QStringLiteral("Sort"));
}

QString LocalizedStrings::Filter()
{
    return getLocalizedString(QStringLiteral("Filter"));
}

QString LocalizedStrings::Add()
{
    return getLocalizedString(QStringLiteral("Add"));
}

QString LocalizedStrings::Edit()
{
    return getLocalizedString(QStringLiteral("Edit"));
}

QString LocalizedStrings::Delete()
{
    return getLocalizedString(QStringLiteral("Delete"));
}

QString LocalizedStrings::Detail()
{
    return getLocalizedString(QStringLiteral("Detail"));
}

QString LocalizedStrings::CreateFolder()
{
    return getLocalizedString(QStringLiteral("Create Folder"));
}

QString LocalizedStrings::Name()
{
    return getLocalizedString(QStringLiteral("Name"));
}

QString LocalizedStrings::Server()
{
    return getLocalizedString(QStringLiteral("Server"));
}

QString LocalizedStrings::Port()
{
    return getLocalizedString(QStringLiteral("Port"));
}

QString LocalizedStrings::User()
{
    return getLocalizedString(QStringLiteral("User"));
}

QString LocalizedStrings::LoginInfo()
{
    return getLocalizedString(QStringLiteral("Login Info"));
}

QString LocalizedStrings::Password()
{
    return getLocalizedString(QStringLiteral("Password"));
}

QString LocalizedStrings::SortColumns()
{
    return getLocalizedString(QStringLiteral("Sort Columns"));
}

QString LocalizedStrings::LatestBridgeServer()
{
    return getLocalizedString(
        QStringLiteral("Make sure you have the latest Ostrada Bridge Server running."));
}

QString LocalizedStrings::FolderCreated()
{
    return getLocalizedString(QStringLiteral("Folder Created."));
}

QString LocalizedStrings::InvalidData()
{
    return getLocalizedString(QStringLiteral("Please enter valid data."));
}

QString LocalizedStrings::Order()
{
    return getLocalizedString(QStringLiteral("Order"));
}

QString LocalizedStrings::Search()
{
    return getLocalizedString(QStringLiteral("Search"));
}

QString LocalizedStrings::DataHasChanged()
{
    return getLocalizedString(QStringLiteral("Data has been changed or deleted by Sync."));
}

QString LocalizedStrings::SaveSuccess()
{
    return getLocalizedString(QStringLiteral("Successfully Saved."));
}

QString LocalizedStrings::Backup()
{
    return getLocalizedString(QStringLiteral("Backup"));
}

QString LocalizedStrings::OperationFailed()
{
    return getLocalizedString(QStringLiteral("Operation Failed"));
}

QString LocalizedStrings::Yours()
{
    return getLocalizedString(QStringLiteral("Yours"));
}

QString LocalizedStrings::FileBrowser()
{
    return getLocalizedString(QStringLiteral("File Browser"));
}

QString LocalizedStrings::ImportCSV()
{
    return getLocalizedString(QStringLiteral("Import CSV"));
}

QString LocalizedStrings::TilesTheme()
{
    return getLocalizedString(QStringLiteral("Tiles Theme"));
}

QString LocalizedStrings::Reminder()
{
    return getLocalizedString(QStringLiteral("Reminder"));
}

QString LocalizedStrings::Once()
{
    return getLocalizedString(QStringLiteral("Once"));
}

QString LocalizedStrings::Weekly()
{
    return getLocalizedString(QStringLiteral("Weekly"));
}

QString LocalizedStrings::ResetReminders()
{
    return getLocalizedString(QStringLiteral("Reset Reminders"));
}

QString LocalizedStrings::Date()
{
    return getLocalizedString(QStringLiteral("Date"));
}

QString LocalizedStrings::Reminders()
{
    return getLocalizedString(QStringLiteral("Reminders"));
}

QString LocalizedStrings::Notifications()
{
    return getLocalizedString(QStringLiteral("Notifications"));
}

QString LocalizedStrings::FileAlreadyExists()
{
    return getLocalizedString(QStringLiteral("File already exists."));
}

QString LocalizedStrings::List()
{
    return getLocalizedString(QStringLiteral("List"));
}

QString LocalizedStrings::Local()
{
    return getLocalizedString(QStringLiteral("Local"));
}

QString LocalizedStrings::Online()
{
    return getLocalizedString(QStringLiteral("Online"));
}

QString LocalizedStrings::MailCSV()
{
    return getLocalizedString(QStringLiteral("Mail CSV"));
}

QString LocalizedStrings::MailPDF()
{
    return getLocalizedString(QStringLiteral("Mail PDF"));
}

QString LocalizedStrings::MailXLS()
{
    return getLocalizedString(QStringLiteral("Mail XLS"));
}

QString LocalizedStrings::SaveCSV()
{
    return getLocalizedString(QStringLiteral("Save CSV"));
}

QString LocalizedStrings::SavePDF()
{
    return getLocalizedString(QStringLiteral("Save PDF"));
}

QString LocalizedStrings::SaveXLS()
{
    return getLocalizedString(QStringLiteral("Save XLS"));
}

QString LocalizedStrings::Options()
{
    return getLocalizedString(QStringLiteral("Options"));
}
