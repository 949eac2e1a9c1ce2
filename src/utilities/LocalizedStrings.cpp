/*
 * Supplies the program's user-visible texts as QStrings looked up through
 * QCoreApplication::translate under the context "LocalizedStrings", with the English source text
 * serving as the lookup key. When no installed translator has an entry, the English text itself
 * comes back. Most methods return a fixed text. Some insert arguments, in one of three ways:
 * through fillFormat for "%@" placeholders, through QString::arg for "%1"-style ones, or through a
 * plain replace of "%d". getLocalizedString and getMessageWithFormat look up keys chosen at run
 * time. Nothing is cached, so each call reflects the translators installed at that moment.
 */
#include "utilities/LocalizedStrings.h"

#include <QCoreApplication>
#include <QStringList>

namespace {
// Fills the "%@" placeholders of a looked-up format with the arguments, in
// order; a placeholder without an argument becomes empty.
QString fillFormat(const QString &format, const QStringList &arguments)
{
    QString result;
    // next counts the placeholders met so far and indexes arguments. It keeps rising past the end
    // of the list, which is how surplus placeholders come out empty and surplus arguments are
    // silently dropped.
    qsizetype next = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        // A '%' counts only when an '@' follows it. The bounds test keeps a trailing '%' from
        // reading past the end, so "50%" stays "50%". With "%%@", the first '%' is copied and the
        // second starts the placeholder, giving "%" followed by the argument.
        if (format.at(i) == QLatin1Char('%') && i + 1 < format.size()
            && format.at(i + 1) == QLatin1Char('@')) {
            // For the format "%@ and %@" with the single argument "a", the first placeholder
            // becomes "a" and the second becomes empty, giving "a and ".
            result += next < arguments.size() ? arguments.at(next) : QString();
            ++next;
            // Steps over the '@' so it is not copied; the loop's own ++i then moves on to the
            // character after it.
            ++i;
        } else {
            // Every other character is copied one at a time, so "%1"-style markers pass through
            // untouched and stay available to QString::arg.
            result += format.at(i);
        }
    }
    return result;
}
} // namespace

// Each text below is written out in its own translate() call, so that
// lupdate finds it; a key passed in a variable would never reach the
// translation files.
QString LocalizedStrings::getLocalizedString(const QString &key)
{
    // translate reads its source text as a UTF-8 const char*. The QByteArray is kept in a named
    // local so its buffer stays valid for the whole call.
    const QByteArray utf8 = key.toUtf8();
    // A key with no entry in any installed translator is returned unchanged, so an unknown key is
    // shown to the user as itself. The same context as the fixed methods lets a runtime key reach
    // the entries they use.
    return QCoreApplication::translate("LocalizedStrings", utf8.constData());
}

QString LocalizedStrings::getMessageWithFormat(
    const QString &formatKey, const QStringList &arguments)
{
    // The lookup runs before the filling, so the translated format decides the placement of the
    // arguments but not their order. fillFormat fills placeholders left to right, so the first
    // argument always lands in the first "%@" of the translation.
    return fillFormat(getLocalizedString(formatKey), arguments);
}

QString LocalizedStrings::InvalidTable()
{
    // Untranslated, this returns "Table name is invalid." as written. Any change to the wording
    // changes the key, and existing translations stop matching until the translation files are
    // updated.
    return QCoreApplication::translate("LocalizedStrings", "Table name is invalid.");
}

QString LocalizedStrings::NoColumns()
{
    return QCoreApplication::translate("LocalizedStrings", "No Columns defined.");
}

QString LocalizedStrings::PreferencesUpdated()
{
    return QCoreApplication::translate("LocalizedStrings", "Preferences updated.");
}

QString LocalizedStrings::NoQueryEmail()
{
    return QCoreApplication::translate("LocalizedStrings", "There is no query to email.");
}

QString LocalizedStrings::NoQuerySave()
{
    return QCoreApplication::translate("LocalizedStrings", "There is no query to save.");
}

QString LocalizedStrings::QueryWindowNotAvaialble()
{
    // The two sentences form a single key, so a translator receives and returns them as one unit.
    return QCoreApplication::translate("LocalizedStrings",
        "Query window is not available to show the result.Creating new query Window.");
}

QString LocalizedStrings::CheckedOut()
{
    return QCoreApplication::translate("LocalizedStrings", "File already checked out.");
}

QString LocalizedStrings::NotCheckedOut()
{
    return QCoreApplication::translate("LocalizedStrings", "File not checked out.");
}

QString LocalizedStrings::CheckedOutSuccess()
{
    // This has the same context and source text as FileCheckedOut, so lupdate keeps a single entry
    // and both methods return the same translation. Rewording only one of them splits that entry
    // in two.
    return QCoreApplication::translate("LocalizedStrings", "File checked out successfully.");
}

QString LocalizedStrings::CheckedInSuccess()
{
    // This shares its key with FileCheckedIn, so both methods return the same translation; the two
    // stay tied until one text is changed.
    return QCoreApplication::translate("LocalizedStrings", "File checked in successfully.");
}

QString LocalizedStrings::UndoChangesCompleted()
{
    return QCoreApplication::translate("LocalizedStrings", "Undo Changes Completed.");
}

QString LocalizedStrings::ItemNotLocked()
{
    return QCoreApplication::translate("LocalizedStrings", "Item is not Locked.");
}

QString LocalizedStrings::OperationSuccessful()
{
    // Like the other fixed texts, this builds a fresh QString on each call, so a caller may keep
    // or modify the result without affecting later calls.
    return QCoreApplication::translate("LocalizedStrings", "Operation Completed Successfully.");
}

QString LocalizedStrings::WorkspaceDeleted()
{
    return QCoreApplication::translate("LocalizedStrings", "Workspace deleted successfully.");
}

QString LocalizedStrings::WorkspaceMappingDeleted()
{
    return QCoreApplication::translate(
        "LocalizedStrings", "Workspace mapping deleted successfully.");
}

QString LocalizedStrings::CreateBlankSolution()
{
    return QCoreApplication::translate(
        "LocalizedStrings", "First create a blank solution and then add projects to it.");
}

QString LocalizedStrings::SolutionCreated()
{
    return QCoreApplication::translate("LocalizedStrings", "Solution Created Successfully.");
}

QString LocalizedStrings::MachineStateChanged()
{
    return QCoreApplication::translate("LocalizedStrings", "Machine state changed.");
}

QString LocalizedStrings::UserRemoved()
{
    return QCoreApplication::translate("LocalizedStrings", "User Removed successfully.");
}

QString LocalizedStrings::UserCreated()
{
    return QCoreApplication::translate("LocalizedStrings", "User Created Successfully.");
}

QString LocalizedStrings::UserAddedToGroup()
{
    // This and UserRemovedFromGroup are separate keys, so each can be worded differently in a
    // translation.
    return QCoreApplication::translate("LocalizedStrings", "User added to Group.");
}

QString LocalizedStrings::UserRemovedFromGroup()
{
    return QCoreApplication::translate("LocalizedStrings", "User removed from Group.");
}

QString LocalizedStrings::PasswordNotMatch()
{
    return QCoreApplication::translate("LocalizedStrings", "Password does not match.");
}

QString LocalizedStrings::PasswordChanged()
{
    return QCoreApplication::translate("LocalizedStrings", "Password changed successfully.");
}

QString LocalizedStrings::UserAlreadyUnlocked()
{
    return QCoreApplication::translate("LocalizedStrings", "The user is already unlocked.");
}

QString LocalizedStrings::UserUnlocked()
{
    return QCoreApplication::translate("LocalizedStrings", "User Unlocked.");
}

QString LocalizedStrings::ProjectIsNotOpen()
{
    return QCoreApplication::translate("LocalizedStrings", "Project is  not open.");
}

QString LocalizedStrings::UserStateChanged()
{
    return QCoreApplication::translate("LocalizedStrings", "User state changed.");
}

QString LocalizedStrings::DuplicateServer()
{
    return QCoreApplication::translate("LocalizedStrings", "Duplicate Server.");
}

QString LocalizedStrings::NameInvalid()
{
    return QCoreApplication::translate("LocalizedStrings", "Name is invalid.");
}

QString LocalizedStrings::ServerInvalid()
{
    return QCoreApplication::translate("LocalizedStrings", "Server is invalid.");
}

QString LocalizedStrings::UserInvalid()
{
    return QCoreApplication::translate("LocalizedStrings", "User is invalid.");
}

QString LocalizedStrings::PasswordInvalid()
{
    return QCoreApplication::translate("LocalizedStrings", "Password is invalid.");
}

QString LocalizedStrings::PortInvalid()
{
    return QCoreApplication::translate("LocalizedStrings", "Port is invalid.");
}

QString LocalizedStrings::DataSourceInvalid()
{
    return QCoreApplication::translate("LocalizedStrings", "Data Source is invalid.");
}

QString LocalizedStrings::FileAlreadyExistsOverwrite()
{
    // This two-sentence text is a different key from FileAlreadyExists, so the question part is
    // translated only here.
    return QCoreApplication::translate("LocalizedStrings", "File already exists. Overwrite?");
}

QString LocalizedStrings::DuplicateEntry()
{
    return QCoreApplication::translate("LocalizedStrings", "Duplicate Entry.");
}

QString LocalizedStrings::MachineInvalid()
{
    return QCoreApplication::translate("LocalizedStrings", "Machine is invalid.");
}

QString LocalizedStrings::DomainInvalid()
{
    return QCoreApplication::translate("LocalizedStrings", "Domain is invalid.");
}

QString LocalizedStrings::BridgeServerInvalid()
{
    return QCoreApplication::translate("LocalizedStrings", "Bridge Server is invalid.");
}

QString LocalizedStrings::TimeoutInvalid()
{
    return QCoreApplication::translate("LocalizedStrings", "Timeout invalid.");
}

QString LocalizedStrings::DatabaseInvalid()
{
    return QCoreApplication::translate("LocalizedStrings", "Database is invalid.");
}

QString LocalizedStrings::Timeout()
{
    // The label "Timeout" and the message from TimeoutInvalid are unrelated keys; translating one
    // does not change the other.
    return QCoreApplication::translate("LocalizedStrings", "Timeout");
}

QString LocalizedStrings::SSL()
{
    return QCoreApplication::translate("LocalizedStrings", "SSL");
}

QString LocalizedStrings::Yes()
{
    // translate is given no disambiguation text, so "Yes" has one translation in this context
    // wherever it appears.
    return QCoreApplication::translate("LocalizedStrings", "Yes");
}

QString LocalizedStrings::No()
{
    return QCoreApplication::translate("LocalizedStrings", "No");
}

QString LocalizedStrings::BridgeServer()
{
    return QCoreApplication::translate("LocalizedStrings", "Bridge Server");
}

QString LocalizedStrings::Database()
{
    return QCoreApplication::translate("LocalizedStrings", "Database");
}

QString LocalizedStrings::DataSource()
{
    return QCoreApplication::translate("LocalizedStrings", "Data Source");
}

QString LocalizedStrings::WindowsAuthentication()
{
    return QCoreApplication::translate("LocalizedStrings", "Windows Authentication");
}

QString LocalizedStrings::ImageTheme()
{
    return QCoreApplication::translate("LocalizedStrings", "Image Theme");
}

QString LocalizedStrings::Tiles()
{
    return QCoreApplication::translate("LocalizedStrings", "Tiles");
}

QString LocalizedStrings::Rows()
{
    return QCoreApplication::translate("LocalizedStrings", "Rows");
}

QString LocalizedStrings::AutofitFont()
{
    return QCoreApplication::translate("LocalizedStrings", "Autofit Font");
}

QString LocalizedStrings::SSLValidation()
{
    return QCoreApplication::translate("LocalizedStrings", "SSL Validation");
}

QString LocalizedStrings::HideStatusbar()
{
    return QCoreApplication::translate("LocalizedStrings", "Hide Statusbar(*)");
}

QString LocalizedStrings::IncomeingPort()
{
    return QCoreApplication::translate("LocalizedStrings", "Incoming Port");
}

QString LocalizedStrings::Defaults()
{
    return QCoreApplication::translate("LocalizedStrings", "Defaults");
}

QString LocalizedStrings::Preferences()
{
    return QCoreApplication::translate("LocalizedStrings", "Preferences");
}

QString LocalizedStrings::Others()
{
    return QCoreApplication::translate("LocalizedStrings", "Others");
}

QString LocalizedStrings::Style()
{
    return QCoreApplication::translate("LocalizedStrings", "Style");
}

QString LocalizedStrings::SaveQuery()
{
    return QCoreApplication::translate("LocalizedStrings", "Save Query");
}

QString LocalizedStrings::OpenQuery()
{
    return QCoreApplication::translate("LocalizedStrings", "Open Query");
}

QString LocalizedStrings::FileCheckedOut()
{
    // This returns the same entry as CheckedOutSuccess, because the context and source text match.
    return QCoreApplication::translate("LocalizedStrings", "File checked out successfully.");
}

QString LocalizedStrings::FileCheckedIn()
{
    // This returns the same entry as CheckedInSuccess.
    return QCoreApplication::translate("LocalizedStrings", "File checked in successfully.");
}

QString LocalizedStrings::SelectedItem(const QString &text)
{
    // SelectedItem("Delete") gives "Delete the selected item?" when untranslated. The argument is
    // inserted exactly as passed and is not looked up, so a caller that wants the verb in the
    // user's language passes an already translated word.
    return fillFormat(
        QCoreApplication::translate("LocalizedStrings", "%@ the selected item?"), { text });
}

QString LocalizedStrings::WorkItemTypeInvalid()
{
    return QCoreApplication::translate("LocalizedStrings", "WorkItem type is invalid.");
}

QString LocalizedStrings::TitleInvalid()
{
    return QCoreApplication::translate("LocalizedStrings", "Title is invalid.");
}

QString LocalizedStrings::DescriptionInvalid()
{
    return QCoreApplication::translate("LocalizedStrings", "Description is invalid.");
}

QString LocalizedStrings::AssignedToInvalid()
{
    return QCoreApplication::translate("LocalizedStrings", "Assigned To is invalid.");
}

QString LocalizedStrings::StateIsInvalid()
{
    return QCoreApplication::translate("LocalizedStrings", "State is invalid.");
}

QString LocalizedStrings::ReasonIsInvalid()
{
    return QCoreApplication::translate("LocalizedStrings", "Reason is invalid.");
}

QString LocalizedStrings::TFSUrlIsInvalid()
{
    return QCoreApplication::translate("LocalizedStrings", "TFS Url is invalid.");
}

QString LocalizedStrings::TFSUrl()
{
    return QCoreApplication::translate("LocalizedStrings", "TFS Url");
}

QString LocalizedStrings::TestResults()
{
    return QCoreApplication::translate("LocalizedStrings", "Test Results");
}

QString LocalizedStrings::CreateSolutionFolder()
{
    return QCoreApplication::translate("LocalizedStrings", "Create Solution Folder");
}

QString LocalizedStrings::ProjectName()
{
    return QCoreApplication::translate("LocalizedStrings", "Project Name");
}

QString LocalizedStrings::ItemName()
{
    return QCoreApplication::translate("LocalizedStrings", "Item Name");
}

QString LocalizedStrings::OpenSolution()
{
    return QCoreApplication::translate("LocalizedStrings", "Open Solution");
}

QString LocalizedStrings::NewSolution()
{
    return QCoreApplication::translate("LocalizedStrings", "New Solution");
}

QString LocalizedStrings::AddExistingProject()
{
    return QCoreApplication::translate("LocalizedStrings", "Add Existing Project");
}

QString LocalizedStrings::AddExistingitem()
{
    return QCoreApplication::translate("LocalizedStrings", "Add Existing Item");
}

QString LocalizedStrings::OpenTestDll()
{
    return QCoreApplication::translate("LocalizedStrings", "Open Test dll");
}

QString LocalizedStrings::SelectTemplate()
{
    return QCoreApplication::translate("LocalizedStrings", "Select Template");
}

QString LocalizedStrings::SelectProject()
{
    return QCoreApplication::translate("LocalizedStrings", "Select Project");
}

QString LocalizedStrings::SelectAssembly()
{
    return QCoreApplication::translate("LocalizedStrings", "Select Assembly");
}

QString LocalizedStrings::OpenAssembly()
{
    return QCoreApplication::translate("LocalizedStrings", "Open Assembly");
}

QString LocalizedStrings::Errors()
{
    return QCoreApplication::translate("LocalizedStrings", "Errors");
}

QString LocalizedStrings::FirstNameIsInvalid()
{
    return QCoreApplication::translate("LocalizedStrings", "FirstName is invalid.");
}

QString LocalizedStrings::LastNameIsInvalid()
{
    return QCoreApplication::translate("LocalizedStrings", "LastName is invalid.");
}

QString LocalizedStrings::LogonNameIsInvalid()
{
    return QCoreApplication::translate("LocalizedStrings", "LogonName is invalid.");
}

QString LocalizedStrings::NewPassword()
{
    // The trailing newline is part of both the key and the returned text, so a translation entry
    // must carry it to match, and callers receive it at the end of the label.
    return QCoreApplication::translate("LocalizedStrings", "New Password\n");
}

QString LocalizedStrings::RetypePassword()
{
    return QCoreApplication::translate("LocalizedStrings", "Retype Password");
}

QString LocalizedStrings::Machine()
{
    return QCoreApplication::translate("LocalizedStrings", "Machine");
}

QString LocalizedStrings::Domain()
{
    return QCoreApplication::translate("LocalizedStrings", "Domain");
}

QString LocalizedStrings::FirstName()
{
    return QCoreApplication::translate("LocalizedStrings", "First Name");
}

QString LocalizedStrings::LastName()
{
    return QCoreApplication::translate("LocalizedStrings", "Last Name");
}

QString LocalizedStrings::LogonName()
{
    return QCoreApplication::translate("LocalizedStrings", "Logon Name");
}

QString LocalizedStrings::AddWorkItem()
{
    return QCoreApplication::translate("LocalizedStrings", "Add WorkItem");
}

QString LocalizedStrings::EditWorkItem()
{
    return QCoreApplication::translate("LocalizedStrings", "Edit WorkItem");
}

QString LocalizedStrings::QueryExecutionCompleted()
{
    return QCoreApplication::translate(
        "LocalizedStrings", "Query execution completed. Do you want to see the result?");
}

QString LocalizedStrings::Record()
{
    return QCoreApplication::translate("LocalizedStrings", "Record");
}

QString LocalizedStrings::QueryInvalid()
{
    return QCoreApplication::translate("LocalizedStrings", "Invalid Query");
}

QString LocalizedStrings::feature()
{
    // The key is the lowercase word "feature", which is a different key from any capitalized
    // spelling, and it is returned in lowercase when untranslated.
    return QCoreApplication::translate("LocalizedStrings", "feature");
}

QString LocalizedStrings::Table()
{
    return QCoreApplication::translate("LocalizedStrings", "Table");
}

QString LocalizedStrings::Start()
{
    return QCoreApplication::translate("LocalizedStrings", "Start");
}

QString LocalizedStrings::Stop()
{
    return QCoreApplication::translate("LocalizedStrings", "Stop");
}

QString LocalizedStrings::Result()
{
    return QCoreApplication::translate("LocalizedStrings", "Result");
}

QString LocalizedStrings::BarTheme()
{
    return QCoreApplication::translate("LocalizedStrings", "Bar Theme");
}

QString LocalizedStrings::AddColumn()
{
    return QCoreApplication::translate("LocalizedStrings", "Add Column");
}

QString LocalizedStrings::EditColumn()
{
    return QCoreApplication::translate("LocalizedStrings", "Edit Column");
}

QString LocalizedStrings::AddTable()
{
    return QCoreApplication::translate("LocalizedStrings", "Add Table");
}

QString LocalizedStrings::EditTable()
{
    return QCoreApplication::translate("LocalizedStrings", "Edit Table");
}

// This fixed question is a separate key from the "%@ the selected item?" format used by
// SelectedItem, so its wording can differ in a translation.
QString LocalizedStrings::UndoSelectedItem()
{
    return QCoreApplication::translate("LocalizedStrings", "Undo the selected item?");
}

QString LocalizedStrings::Language()
{
    // The leading asterisk belongs to the key and is shown with the text.
    return QCoreApplication::translate("LocalizedStrings", "*Device Language");
}

QString LocalizedStrings::UnlockSelectedItem()
{
    return QCoreApplication::translate("LocalizedStrings", "Unlock the selected item?");
}

QString LocalizedStrings::Restart()
{
    return QCoreApplication::translate("LocalizedStrings", "Restart");
}

QString LocalizedStrings::Background()
{
    return QCoreApplication::translate("LocalizedStrings", "Background");
}

QString LocalizedStrings::Gradient()
{
    return QCoreApplication::translate("LocalizedStrings", "Gradient");
}

QString LocalizedStrings::Debug()
{
    return QCoreApplication::translate("LocalizedStrings", "Debug");
}

QString LocalizedStrings::EmailDebugInfo()
{
    return QCoreApplication::translate("LocalizedStrings", "EMail Debug Info");
}

QString LocalizedStrings::CharSetInvalid()
{
    return QCoreApplication::translate("LocalizedStrings", "Charset invalid.");
}

QString LocalizedStrings::iOS7Style()
{
    // Only Style() goes through translate. The "iOS7 " prefix comes from a literal that lupdate
    // never sees, so it stays the same in every language; with no translator the result is "iOS7
    // Style".
    return QStringLiteral("iOS7 %1").arg(Style());
}

QString LocalizedStrings::Error()
{
    return QCoreApplication::translate("LocalizedStrings", "Error");
}

QString LocalizedStrings::Information()
{
    return QCoreApplication::translate("LocalizedStrings", "Information");
}

QString LocalizedStrings::OK()
{
    // The key and the untranslated text are "Ok", so a translation entry written for "OK" would
    // not match.
    return QCoreApplication::translate("LocalizedStrings", "Ok");
}

QString LocalizedStrings::Cancel()
{
    return QCoreApplication::translate("LocalizedStrings", "Cancel");
}

QString LocalizedStrings::MailNotConfigured()
{
    return QCoreApplication::translate("LocalizedStrings", "Mail not Configured.");
}

QString LocalizedStrings::AttachedCSV()
{
    return QCoreApplication::translate("LocalizedStrings", "Please find the attached csv file.");
}

QString LocalizedStrings::Delete(const QString &text)
{
    // Delete("Record") gives "Delete Record?" when untranslated. A translation of this key must
    // keep "%@", because fillFormat does not recognise "%1".
    return fillFormat(QCoreApplication::translate("LocalizedStrings", "Delete %@?"), { text });
}

QString LocalizedStrings::NoDrive()
{
    return QCoreApplication::translate("LocalizedStrings", "No Drive selected.");
}

QString LocalizedStrings::InvalidDirectory()
{
    return QCoreApplication::translate("LocalizedStrings", "Invalid Directory.");
}

QString LocalizedStrings::InvalidFileName()
{
    return QCoreApplication::translate("LocalizedStrings", "Invalid File Name.");
}

QString LocalizedStrings::FolderExists()
{
    return QCoreApplication::translate("LocalizedStrings", "Folder already exists.");
}

QString LocalizedStrings::PleaseSelectRow()
{
    return QCoreApplication::translate("LocalizedStrings", "Please select a Row.");
}

QString LocalizedStrings::DeleteRecord()
{
    return QCoreApplication::translate("LocalizedStrings", "Delete Record?");
}

QString LocalizedStrings::Confirmation()
{
    return QCoreApplication::translate("LocalizedStrings", "Confirmation");
}

QString LocalizedStrings::NoDataEmail()
{
    return QCoreApplication::translate("LocalizedStrings", "No data to Email.");
}

QString LocalizedStrings::New()
{
    return QCoreApplication::translate("LocalizedStrings", "New");
}

QString LocalizedStrings::Close()
{
    return QCoreApplication::translate("LocalizedStrings", "Close");
}

QString LocalizedStrings::None()
{
    return QCoreApplication::translate("LocalizedStrings", "None");
}

QString LocalizedStrings::InvalidName()
{
    return QCoreApplication::translate("LocalizedStrings", "Invalid Name.");
}

QString LocalizedStrings::Operator()
{
    return QCoreApplication::translate("LocalizedStrings", "Operator");
}

QString LocalizedStrings::Column()
{
    return QCoreApplication::translate("LocalizedStrings", "Column");
}

QString LocalizedStrings::Value()
{
    return QCoreApplication::translate("LocalizedStrings", "Value");
}

QString LocalizedStrings::Open()
{
    // With no disambiguation text, "Open" has a single translation here whether it acts as a verb
    // or describes a state. Giving the two senses different words would need separate keys.
    return QCoreApplication::translate("LocalizedStrings", "Open");
}

QString LocalizedStrings::Save()
{
    return QCoreApplication::translate("LocalizedStrings", "Save");
}

QString LocalizedStrings::Ascending()
{
    return QCoreApplication::translate("LocalizedStrings", "Ascending");
}

QString LocalizedStrings::Descending()
{
    return QCoreApplication::translate("LocalizedStrings", "Descending");
}

QString LocalizedStrings::First()
{
    return QCoreApplication::translate("LocalizedStrings", "First");
}

QString LocalizedStrings::Last()
{
    return QCoreApplication::translate("LocalizedStrings", "Last");
}

QString LocalizedStrings::Next()
{
    return QCoreApplication::translate("LocalizedStrings", "Next");
}

QString LocalizedStrings::Previous()
{
    return QCoreApplication::translate("LocalizedStrings", "Previous");
}

QString LocalizedStrings::EqualTo()
{
    // Each comparison name is its own key, returned only as display text; nothing in this class
    // maps the names to comparisons.
    return QCoreApplication::translate("LocalizedStrings", "Equal To");
}

QString LocalizedStrings::NotEqualTo()
{
    return QCoreApplication::translate("LocalizedStrings", "Not Equal To");
}

QString LocalizedStrings::GreaterThan()
{
    return QCoreApplication::translate("LocalizedStrings", "Greater Than");
}

QString LocalizedStrings::GreaterThanOrEqualTo()
{
    return QCoreApplication::translate("LocalizedStrings", "Greater Than or Equal To");
}

QString LocalizedStrings::LessThan()
{
    return QCoreApplication::translate("LocalizedStrings", "Less Than");
}

QString LocalizedStrings::LessThanOrEqualTo()
{
    return QCoreApplication::translate("LocalizedStrings", "Less Than or Equal To");
}

QString LocalizedStrings::Contains()
{
    return QCoreApplication::translate("LocalizedStrings", "Contains");
}

QString LocalizedStrings::NotContains()
{
    return QCoreApplication::translate("LocalizedStrings", "Not Contains");
}

QString LocalizedStrings::And()
{
    return QCoreApplication::translate("LocalizedStrings", "And");
}

QString LocalizedStrings::Or()
{
    return QCoreApplication::translate("LocalizedStrings", "Or");
}

QString LocalizedStrings::Sort()
{
    return QCoreApplication::translate("LocalizedStrings", "Sort");
}

QString LocalizedStrings::Filter()
{
    return QCoreApplication::translate("LocalizedStrings", "Filter");
}

QString LocalizedStrings::Add()
{
    return QCoreApplication::translate("LocalizedStrings", "Add");
}

QString LocalizedStrings::Edit()
{
    return QCoreApplication::translate("LocalizedStrings", "Edit");
}

QString LocalizedStrings::Delete()
{
    // This overload with no parameter returns the bare word, while Delete(text) builds a question.
    // The call's arguments choose between them.
    return QCoreApplication::translate("LocalizedStrings", "Delete");
}

QString LocalizedStrings::Detail()
{
    return QCoreApplication::translate("LocalizedStrings", "Detail");
}

QString LocalizedStrings::CreateFolder()
{
    return QCoreApplication::translate("LocalizedStrings", "Create Folder");
}

QString LocalizedStrings::Name()
{
    return QCoreApplication::translate("LocalizedStrings", "Name");
}

QString LocalizedStrings::Server()
{
    return QCoreApplication::translate("LocalizedStrings", "Server");
}

QString LocalizedStrings::Port()
{
    return QCoreApplication::translate("LocalizedStrings", "Port");
}

QString LocalizedStrings::User()
{
    return QCoreApplication::translate("LocalizedStrings", "User");
}

QString LocalizedStrings::LoginInfo()
{
    return QCoreApplication::translate("LocalizedStrings", "Login Info");
}

QString LocalizedStrings::Password()
{
    return QCoreApplication::translate("LocalizedStrings", "Password");
}

QString LocalizedStrings::SortColumns()
{
    return QCoreApplication::translate("LocalizedStrings", "Sort Columns");
}

QString LocalizedStrings::LatestBridgeServer()
{
    return QCoreApplication::translate(
        "LocalizedStrings", "Make sure you have the latest Ostrada Bridge Server running.");
}

QString LocalizedStrings::FolderCreated()
{
    return QCoreApplication::translate("LocalizedStrings", "Folder Created.");
}

QString LocalizedStrings::InvalidData()
{
    return QCoreApplication::translate("LocalizedStrings", "Please enter valid data.");
}

QString LocalizedStrings::Order()
{
    return QCoreApplication::translate("LocalizedStrings", "Order");
}

QString LocalizedStrings::Search()
{
    return QCoreApplication::translate("LocalizedStrings", "Search");
}

QString LocalizedStrings::DataHasChanged()
{
    return QCoreApplication::translate(
        "LocalizedStrings", "Data has been changed or deleted by Sync.");
}

QString LocalizedStrings::SaveSuccess()
{
    return QCoreApplication::translate("LocalizedStrings", "Successfully Saved.");
}

QString LocalizedStrings::Backup()
{
    return QCoreApplication::translate("LocalizedStrings", "Backup");
}

QString LocalizedStrings::OperationFailed()
{
    return QCoreApplication::translate("LocalizedStrings", "Operation Failed");
}

QString LocalizedStrings::Yours()
{
    return QCoreApplication::translate("LocalizedStrings", "Yours");
}

QString LocalizedStrings::FileBrowser()
{
    return QCoreApplication::translate("LocalizedStrings", "File Browser");
}

QString LocalizedStrings::ImportCSV()
{
    return QCoreApplication::translate("LocalizedStrings", "Import CSV");
}

QString LocalizedStrings::TilesTheme()
{
    return QCoreApplication::translate("LocalizedStrings", "Tiles Theme");
}

QString LocalizedStrings::Reminder()
{
    return QCoreApplication::translate("LocalizedStrings", "Reminder");
}

QString LocalizedStrings::Once()
{
    return QCoreApplication::translate("LocalizedStrings", "Once");
}

QString LocalizedStrings::Weekly()
{
    return QCoreApplication::translate("LocalizedStrings", "Weekly");
}

QString LocalizedStrings::ResetReminders()
{
    return QCoreApplication::translate("LocalizedStrings", "Reset Reminders");
}

QString LocalizedStrings::Date()
{
    return QCoreApplication::translate("LocalizedStrings", "Date");
}

QString LocalizedStrings::Reminders()
{
    return QCoreApplication::translate("LocalizedStrings", "Reminders");
}

QString LocalizedStrings::Notifications()
{
    return QCoreApplication::translate("LocalizedStrings", "Notifications");
}

QString LocalizedStrings::FileAlreadyExists()
{
    // This is a different key from FileAlreadyExistsOverwrite and lacks the question, so the two
    // can be translated independently.
    return QCoreApplication::translate("LocalizedStrings", "File already exists.");
}

QString LocalizedStrings::List()
{
    return QCoreApplication::translate("LocalizedStrings", "List");
}

QString LocalizedStrings::Local()
{
    return QCoreApplication::translate("LocalizedStrings", "Local");
}

QString LocalizedStrings::Online()
{
    return QCoreApplication::translate("LocalizedStrings", "Online");
}

QString LocalizedStrings::MailCSV()
{
    return QCoreApplication::translate("LocalizedStrings", "Mail CSV");
}

QString LocalizedStrings::MailPDF()
{
    return QCoreApplication::translate("LocalizedStrings", "Mail PDF");
}

QString LocalizedStrings::MailXLS()
{
    return QCoreApplication::translate("LocalizedStrings", "Mail XLS");
}

QString LocalizedStrings::SaveCSV()
{
    return QCoreApplication::translate("LocalizedStrings", "Save CSV");
}

QString LocalizedStrings::SavePDF()
{
    return QCoreApplication::translate("LocalizedStrings", "Save PDF");
}

QString LocalizedStrings::SaveXLS()
{
    return QCoreApplication::translate("LocalizedStrings", "Save XLS");
}

QString LocalizedStrings::Options()
{
    return QCoreApplication::translate("LocalizedStrings", "Options");
}

QString LocalizedStrings::UnhandledException()
{
    return QCoreApplication::translate("LocalizedStrings", "Unhandled exception");
}

QString LocalizedStrings::SignalRaised(const QString &signal)
{
    // replace substitutes every "%d" in the translated text, so a translation may show the signal
    // twice. If a translation leaves "%d" out, the signal is simply dropped without any warning.
    // For signal "11", the untranslated result is "Signal 11 was raised.".
    return QCoreApplication::translate("LocalizedStrings", "Signal %d was raised.")
        .replace(QStringLiteral("%d"), signal);
}

QString LocalizedStrings::CrashReportMessage(const QString &reason, const QString &details)
{
    // The adjacent literals join into one key at compile time, line breaks included. arg(reason,
    // details) fills %1 and %2 in a single pass, so a "%2" inside reason is left as text and is
    // not replaced by details.
    return QCoreApplication::translate("LocalizedStrings",
        "The application ended unexpectedly when it last ran.\n\n"
        "Debug details follow:\n%1\n%2")
        .arg(reason, details);
}

QString LocalizedStrings::Continue()
{
    return QCoreApplication::translate("LocalizedStrings", "Continue");
}

QString LocalizedStrings::DebugInfo()
{
    return QCoreApplication::translate("LocalizedStrings", "Debug Info");
}

QString LocalizedStrings::UnknownSegue(const QString &segue)
{
    // The escaped quotes are part of the key and appear in the text. UnknownSegue("login") gives:
    // The screen cannot be opened: the segue "login" is not known.
    return QCoreApplication::translate(
        "LocalizedStrings", "The screen cannot be opened: the segue \"%1\" is not known.")
        .arg(segue);
}

QString LocalizedStrings::NoNavigationStack(const QString &segue)
{
    return QCoreApplication::translate(
        "LocalizedStrings", "The screen cannot be opened: \"%1\" has no navigation stack.")
        .arg(segue);
}

QString LocalizedStrings::UnknownScene(const QString &scene)
{
    return QCoreApplication::translate(
        "LocalizedStrings", "The screen cannot be opened: the scene \"%1\" is not known.")
        .arg(scene);
}

QString LocalizedStrings::DataControllerNotMade(const QString &screen, const QString &className)
{
    // Both markers are filled in a single pass of the two-argument arg. A translation may put %2
    // before %1, and each value still lands at its own number.
    return QCoreApplication::translate(
        "LocalizedStrings", "The screen \"%1\" names a data controller that cannot be made: %2.")
        .arg(screen, className);
}

QString LocalizedStrings::RequestNotBuilt(
    const QString &screen, const QString &className, const QString &operation)
{
    // Three values go into %1, %2 and %3 in one pass. A value containing "%3" therefore stays
    // literal and is not replaced by operation.
    return QCoreApplication::translate(
        "LocalizedStrings", "The screen \"%1\" cannot build its request: %2 does not answer %3.")
        .arg(screen, className, operation);
}

QString LocalizedStrings::FormNotShown(const QString &className)
{
    return QCoreApplication::translate("LocalizedStrings", "The form %1 cannot be shown.")
        .arg(className);
}

QString LocalizedStrings::FormOutsideNavigation()
{
    return QCoreApplication::translate(
        "LocalizedStrings", "The form cannot be shown outside a navigation stack.");
}

QString LocalizedStrings::ReplyNotJSON(const QString &problem, qint64 offset)
{
    // QString::number writes the offset in base ten without locale grouping. A "garbage" problem
    // at offset 1234 gives "The reply is not valid JSON (garbage at offset 1234).".
    return QCoreApplication::translate(
        "LocalizedStrings", "The reply is not valid JSON (%1 at offset %2).")
        .arg(problem, QString::number(offset));
}

QString LocalizedStrings::ReplyNotObject()
{
    return QCoreApplication::translate(
        "LocalizedStrings", "The bridge's reply is not a JSON object.");
}

QString LocalizedStrings::ReplyNotReadable(const QString &problem)
{
    return QCoreApplication::translate("LocalizedStrings", "The bridge reply cannot be read: %1.")
        .arg(problem);
}

QString LocalizedStrings::UnexpectedStatusCode(const QString &expected, int status)
{
    // For expected "200, 201" and status 404, the untranslated result is "Expected status code in
    // (200, 201), got 404". A negative status comes out with its minus sign.
    return QCoreApplication::translate("LocalizedStrings", "Expected status code in (%1), got %2")
        .arg(expected, QString::number(status));
}

QString LocalizedStrings::UnexpectedContentType(
    const QString &expected, const QString &contentType)
{
    // Both strings are inserted as given, so a content type carrying parameters, for example a
    // charset, appears in full.
    return QCoreApplication::translate("LocalizedStrings", "Expected content type %1, got %2")
        .arg(expected, contentType);
}

QString LocalizedStrings::RequestTimedOut()
{
    return QCoreApplication::translate("LocalizedStrings", "The request timed out.");
}

QString LocalizedStrings::SynchronousCallOnMainThread()
{
    return QCoreApplication::translate(
        "LocalizedStrings", "A synchronous bridge call cannot be made on the main thread.");
}

QString LocalizedStrings::StoreNotAvailable()
{
    return QCoreApplication::translate("LocalizedStrings", "The data store is not available.");
}

QString LocalizedStrings::StoreNotOpened(const QString &file, const QString &problem)
{
    // Because both arguments are filled in one pass, StoreNotOpened("a%2.db", "locked") gives: The
    // data store "a%2.db" could not be opened: locked.
    return QCoreApplication::translate(
        "LocalizedStrings", "The data store \"%1\" could not be opened: %2")
        .arg(file, problem);
}

QString LocalizedStrings::ReadingFailed(const QString &entity)
{
    // The entity name is inserted as passed; it is not translated here.
    return QCoreApplication::translate("LocalizedStrings", "Reading %1 failed").arg(entity);
}

QString LocalizedStrings::RecordNotSaved(const QString &entity, const QString &problem)
{
    return QCoreApplication::translate("LocalizedStrings", "%1 could not be saved: %2")
        .arg(entity, problem);
}

QString LocalizedStrings::SavingFailed()
{
    return QCoreApplication::translate("LocalizedStrings", "Saving failed");
}

QString LocalizedStrings::NotRecordList(const QString &problem)
{
    return QCoreApplication::translate("LocalizedStrings", "The data is not a list of records: %1")
        .arg(problem);
}

QString LocalizedStrings::GuidWrongFormat(const QString &text)
{
    // This format uses "%@", so it is filled by fillFormat rather than by arg, and its translation
    // must keep "%@".
    return fillFormat(
        QCoreApplication::translate("LocalizedStrings", "The string %@ is not a value guid"),
        { text });
}

QString LocalizedStrings::FileNotShown(const QString &file, const QString &problem)
{
    return QCoreApplication::translate("LocalizedStrings", "The file %1 cannot be shown: %2")
        .arg(file, problem);
}

QString LocalizedStrings::FileNotFound()
{
    return QCoreApplication::translate("LocalizedStrings", "The file does not exist.");
}

QString LocalizedStrings::CloudNotAvailable()
{
    return QCoreApplication::translate("LocalizedStrings", "Cloud documents are not available.");
}

QString LocalizedStrings::VideoAddressRefused(const QString &address)
{
    // The address is shown inside quotes exactly as it was received.
    return QCoreApplication::translate(
        "LocalizedStrings", "The video cannot be played: \"%1\" is not an http or https address.")
        .arg(address);
}

QString LocalizedStrings::NoProgramForFile(const QString &file, const QString &folder)
{
    return QCoreApplication::translate("LocalizedStrings",
        "No program on this computer can show \"%1\". The file is saved in %2.")
        .arg(file, folder);
}

QString LocalizedStrings::WebPageNeedsSandbox()
{
    // The literals join into one key. The environment variable named in it is one that Qt
    // WebEngine reads, so a translation that alters the name would direct users to a setting that
    // has no effect.
    return QCoreApplication::translate("LocalizedStrings",
        "The page cannot open: the app runs as the administrator (root), and the web engine "
        "refuses to run as root inside its sandbox. Run the app as another user, or start "
        "it with QTWEBENGINE_DISABLE_SANDBOX=1 set (see the README).");
}

QString LocalizedStrings::RenameItem()
{
    return QCoreApplication::translate("LocalizedStrings", "Rename Item");
}

QString LocalizedStrings::FolderNotListed(const QString &folder)
{
    // The folder is inserted as passed, so a path shows with the separators it already has.
    return QCoreApplication::translate("LocalizedStrings", "The folder \"%1\" cannot be listed.")
        .arg(folder);
}

QString LocalizedStrings::FolderNotRemoved(const QString &folder)
{
    return QCoreApplication::translate(
        "LocalizedStrings", "The folder \"%1\" could not be removed completely.")
        .arg(folder);
}

QString LocalizedStrings::EncodingNotDetected(const QString &file)
{
    return QCoreApplication::translate(
        "LocalizedStrings", "The text encoding of \"%1\" could not be detected.")
        .arg(file);
}

QString LocalizedStrings::ReplyWithoutRows()
{
    return QCoreApplication::translate(
        "LocalizedStrings", "The bridge answered without a result.");
}

QString LocalizedStrings::Query()
{
    return QCoreApplication::translate("LocalizedStrings", "Query");
}

QString LocalizedStrings::QueryExecutionFailed(const QString &reason)
{
    return QCoreApplication::translate("LocalizedStrings", "The query could not be run: %1")
        .arg(reason);
}

QString LocalizedStrings::TheJob(const QString &verb)
{
    // Unlike ServiceAction and its siblings, this format uses "%1" and is filled by arg. If a
    // translation drops "%1", QString::arg warns and returns the text without the verb.
    return QCoreApplication::translate("LocalizedStrings", "%1 the job?").arg(verb);
}

QString LocalizedStrings::ColumnNameInvalid()
{
    return QCoreApplication::translate("LocalizedStrings", "Column Name is invalid.");
}

QString LocalizedStrings::DuplicateColumn()
{
    return QCoreApplication::translate("LocalizedStrings", "Duplicate Column.");
}

QString LocalizedStrings::ColumnTypeInvalid()
{
    return QCoreApplication::translate("LocalizedStrings", "Column Type is invalid.");
}

QString LocalizedStrings::Type()
{
    return QCoreApplication::translate("LocalizedStrings", "Type");
}

QString LocalizedStrings::Length()
{
    return QCoreApplication::translate("LocalizedStrings", "Length");
}

QString LocalizedStrings::Precision()
{
    return QCoreApplication::translate("LocalizedStrings", "Precision");
}

QString LocalizedStrings::Scale()
{
    return QCoreApplication::translate("LocalizedStrings", "Scale");
}

QString LocalizedStrings::Nullable()
{
    return QCoreApplication::translate("LocalizedStrings", "Nullable");
}

QString LocalizedStrings::PrimaryKey()
{
    return QCoreApplication::translate("LocalizedStrings", "Primary Key");
}

QString LocalizedStrings::Identity()
{
    return QCoreApplication::translate("LocalizedStrings", "Identity");
}

QString LocalizedStrings::Default()
{
    return QCoreApplication::translate("LocalizedStrings", "Default");
}

QString LocalizedStrings::Schema()
{
    return QCoreApplication::translate("LocalizedStrings", "Schema");
}

QString LocalizedStrings::NoSchemaToChoose()
{
    return QCoreApplication::translate(
        "LocalizedStrings", "The database has no schema to choose: the table cannot be scripted.");
}

QString LocalizedStrings::ColumnsNotLoaded()
{
    return QCoreApplication::translate("LocalizedStrings",
        "The columns of the table could not be loaded: columns cannot be added.");
}

QString LocalizedStrings::CellNotInTable(const QString &cell)
{
    // The cell name appears inside the quotes exactly as passed.
    return QCoreApplication::translate(
        "LocalizedStrings", "The column table has no column \"%1\": the column was not written.")
        .arg(cell);
}

QString LocalizedStrings::NoDemoServers()
{
    return QCoreApplication::translate("LocalizedStrings", "There are no demo servers available.");
}

QString LocalizedStrings::DemoServersAdded()
{
    return QCoreApplication::translate("LocalizedStrings", "Demo Servers added.");
}

QString LocalizedStrings::DemoServersPresent()
{
    return QCoreApplication::translate("LocalizedStrings", "The demo servers are already there.");
}

QString LocalizedStrings::DemoServersUnreadable(const QString &problem)
{
    // The problem text is appended as given after the colon.
    return QCoreApplication::translate(
        "LocalizedStrings", "The demo server list cannot be used: %1")
        .arg(problem);
}

QString LocalizedStrings::NotAvailable(const QString &item)
{
    // NotAvailable("Charts") gives "Charts is not available in this version." when untranslated.
    return QCoreApplication::translate("LocalizedStrings", "%1 is not available in this version.")
        .arg(item);
}

QString LocalizedStrings::ServiceAction(const QString &verb)
{
    // ServiceAction(Stop()) gives "Stop the Service?" with no translator installed. The verb is
    // not looked up here, so passing the result of Stop() is what puts it into the user's
    // language.
    return fillFormat(
        QCoreApplication::translate("LocalizedStrings", "%@ the Service?"), { verb });
}

QString LocalizedStrings::SiteAction(const QString &verb)
{
    return fillFormat(QCoreApplication::translate("LocalizedStrings", "%@ the Site?"), { verb });
}

QString LocalizedStrings::ApplicationPoolAction(const QString &verb)
{
    return fillFormat(
        QCoreApplication::translate("LocalizedStrings", "%@ the Application Pool?"), { verb });
}

QString LocalizedStrings::ComputerAction(const QString &verb)
{
    // ComputerAction(Restart()) gives "Restart the Computer?" when untranslated.
    return fillFormat(
        QCoreApplication::translate("LocalizedStrings", "%@ the Computer?"), { verb });
}

QString LocalizedStrings::Pause()
{
    return QCoreApplication::translate("LocalizedStrings", "Pause");
}

QString LocalizedStrings::Suspend()
{
    return QCoreApplication::translate("LocalizedStrings", "Suspend");
}

QString LocalizedStrings::Recycle()
{
    return QCoreApplication::translate("LocalizedStrings", "Recycle");
}

QString LocalizedStrings::Enable()
{
    return QCoreApplication::translate("LocalizedStrings", "Enable");
}

QString LocalizedStrings::Disable()
{
    return QCoreApplication::translate("LocalizedStrings", "Disable");
}

QString LocalizedStrings::Unlock()
{
    return QCoreApplication::translate("LocalizedStrings", "Unlock");
}

QString LocalizedStrings::UserQuestion(const QString &name)
{
    // UserQuestion("guest") gives "User guest?". The name is inserted as passed, and any "%@"
    // inside it is left as text, because fillFormat scans only the format.
    return fillFormat(QCoreApplication::translate("LocalizedStrings", "User %@?"), { name });
}

QString LocalizedStrings::Today()
{
    // Today and Yesterday are separate keys, and neither is derived from the current date.
    return QCoreApplication::translate("LocalizedStrings", "Today");
}

QString LocalizedStrings::Yesterday()
{
    return QCoreApplication::translate("LocalizedStrings", "Yesterday");
}

QString LocalizedStrings::LoginWithoutToken()
{
    // This is a fixed text with no arguments, so it never names the bridge that sent the reply.
    return QCoreApplication::translate(
        "LocalizedStrings", "The bridge accepted the login but sent no token.");
}

QString LocalizedStrings::NoModuleLogin()
{
    // The whole sentence is one key, so a translator words it freely.
    return QCoreApplication::translate(
        "LocalizedStrings", "This kind of server cannot log in in this version.");
}

QString LocalizedStrings::ChartHasNoData()
{
    // This and ChartHasNoDetails are separate keys for the two situations.
    return QCoreApplication::translate("LocalizedStrings", "The chart has no data to show.");
}

QString LocalizedStrings::ChartHasNoDetails()
{
    return QCoreApplication::translate(
        "LocalizedStrings", "There are no details to show for this part of the chart.");
}

QString LocalizedStrings::ChartNotDrawn()
{
    // Like the other texts, this is looked up again on every call, so it follows any translator
    // installed after start-up.
    return QCoreApplication::translate(
        "LocalizedStrings", "The chart has not been drawn, so there is nothing to send or save.");
}
