/*
 * Declares the catalog of user-visible texts as class methods of a type that cannot be
 * constructed. Two general methods work from a key: one looks up any text, the other fills a "%@"
 * format from a list of arguments. Each named method stands for one text, and its parameters,
 * where it has any, are the caller's values for that text. Among the callers, MessageHelper takes
 * its alert titles and its validation message from here, and MailHelper takes its refusal, failure
 * and mail-body texts.
 */
#pragma once

#include <QString>

// Every user-visible text of the system, one class method per text. The
// English text is both the look-up key (context "LocalizedStrings" of the
// loaded Qt translations) and the fall-back, so the app works without any
// translation installed. Class methods only; safe from any thread.
class LocalizedStrings
{
public:
    // Deleting the default constructor leaves no way to make an instance, so every text is reached
    // through the class, as in LocalizedStrings::OK().
    LocalizedStrings() = delete;

    // The translation of the key, or the key itself when there is none.
    static QString getLocalizedString(const QString &key);
    // The translation of a "%@" format, filled with the arguments in order.
    static QString getMessageWithFormat(const QString &formatKey, const QStringList &arguments);

    // From here to Options each method takes no argument, and a caller reaches a text only by its
    // method name, so renaming one means changing every call site.
    static QString InvalidTable();
    static QString NoColumns();
    static QString PreferencesUpdated();
    static QString NoQueryEmail();
    static QString NoQuerySave();
    static QString QueryWindowNotAvaialble();
    static QString CheckedOut();
    static QString NotCheckedOut();
    static QString CheckedOutSuccess();
    static QString CheckedInSuccess();
    static QString UndoChangesCompleted();
    static QString ItemNotLocked();
    static QString OperationSuccessful();
    static QString WorkspaceDeleted();
    static QString WorkspaceMappingDeleted();
    static QString CreateBlankSolution();
    static QString SolutionCreated();
    static QString MachineStateChanged();
    static QString UserRemoved();
    static QString UserCreated();
    static QString UserAddedToGroup();
    static QString UserRemovedFromGroup();
    static QString PasswordNotMatch();
    static QString PasswordChanged();
    static QString UserAlreadyUnlocked();
    static QString UserUnlocked();
    static QString ProjectIsNotOpen();
    static QString UserStateChanged();
    static QString DuplicateServer();
    static QString NameInvalid();
    static QString ServerInvalid();
    static QString UserInvalid();
    static QString PasswordInvalid();
    static QString PortInvalid();
    static QString DataSourceInvalid();
    static QString FileAlreadyExistsOverwrite();
    static QString DuplicateEntry();
    static QString MachineInvalid();
    static QString DomainInvalid();
    static QString BridgeServerInvalid();
    static QString TimeoutInvalid();
    static QString DatabaseInvalid();
    static QString Timeout();
    static QString SSL();
    static QString Yes();
    static QString No();
    static QString BridgeServer();
    static QString Database();
    static QString DataSource();
    static QString WindowsAuthentication();
    static QString ImageTheme();
    static QString Tiles();
    static QString Rows();
    static QString AutofitFont();
    static QString SSLValidation();
    static QString HideStatusbar();
    static QString IncomeingPort();
    static QString Defaults();
    static QString Preferences();
    static QString Others();
    static QString Style();
    static QString SaveQuery();
    static QString OpenQuery();
    static QString FileCheckedOut();
    static QString FileCheckedIn();
    static QString SelectedItem(const QString &text);
    static QString WorkItemTypeInvalid();
    static QString TitleInvalid();
    static QString DescriptionInvalid();
    static QString AssignedToInvalid();
    static QString StateIsInvalid();
    static QString ReasonIsInvalid();
    static QString TFSUrlIsInvalid();
    static QString TFSUrl();
    static QString TestResults();
    static QString CreateSolutionFolder();
    static QString ProjectName();
    static QString ItemName();
    static QString OpenSolution();
    static QString NewSolution();
    static QString AddExistingProject();
    static QString AddExistingitem();
    static QString OpenTestDll();
    static QString SelectTemplate();
    static QString SelectProject();
    static QString SelectAssembly();
    static QString OpenAssembly();
    static QString Errors();
    static QString FirstNameIsInvalid();
    static QString LastNameIsInvalid();
    static QString LogonNameIsInvalid();
    static QString NewPassword();
    static QString RetypePassword();
    static QString Machine();
    static QString Domain();
    static QString FirstName();
    static QString LastName();
    static QString LogonName();
    static QString AddWorkItem();
    static QString EditWorkItem();
    static QString QueryExecutionCompleted();
    static QString Record();
    static QString QueryInvalid();
    static QString feature();
    static QString Table();
    static QString Start();
    static QString Stop();
    static QString Result();
    static QString BarTheme();
    static QString AddColumn();
    static QString EditColumn();
    static QString AddTable();
    static QString EditTable();
    static QString UndoSelectedItem();
    static QString Language();
    static QString UnlockSelectedItem();
    static QString Restart();
    static QString Background();
    static QString Gradient();
    static QString Debug();
    static QString EmailDebugInfo();
    static QString CharSetInvalid();
    static QString iOS7Style();
    // Error is the alert title MessageHelper::ShowMessage uses when its error flag is set. That is
    // the case for every alert raised by ShowError, ShowException and the validators.
    static QString Error();
    // Information titles every other alert, such as MailNotConfigured, which MailHelper shows with
    // the flag false.
    static QString Information();
    // ShowMessage writes its single button as a literal "OK" rather than calling this method, so a
    // translation of OK never reaches that button.
    static QString OK();
    static QString Cancel();
    // MailHelper shows this once the launch check has answered that there is no mail program,
    // whether that answer was already known or arrives later through whenMailProgramKnown.
    static QString MailNotConfigured();
    // Body of the mail built by MailHelper::sendEmailToWithAttachment, above the CSV attachment
    // named data.csv.
    static QString AttachedCSV();
    // This overload takes a text and sits beside the argument-free Delete further down; a call
    // with a string picks this one, a call with none picks the other.
    static QString Delete(const QString &text);
    static QString NoDrive();
    static QString InvalidDirectory();
    static QString InvalidFileName();
    static QString FolderExists();
    static QString PleaseSelectRow();
    static QString DeleteRecord();
    static QString Confirmation();
    static QString NoDataEmail();
    static QString New();
    static QString Close();
    static QString None();
    static QString InvalidName();
    static QString Operator();
    static QString Column();
    static QString Value();
    static QString Open();
    static QString Save();
    static QString Ascending();
    static QString Descending();
    static QString First();
    static QString Last();
    static QString Next();
    static QString Previous();
    static QString EqualTo();
    static QString NotEqualTo();
    static QString GreaterThan();
    static QString GreaterThanOrEqualTo();
    static QString LessThan();
    static QString LessThanOrEqualTo();
    static QString Contains();
    static QString NotContains();
    static QString And();
    static QString Or();
    static QString Sort();
    static QString Filter();
    static QString Add();
    static QString Edit();
    static QString Delete();
    static QString Detail();
    static QString CreateFolder();
    static QString Name();
    static QString Server();
    static QString Port();
    static QString User();
    static QString LoginInfo();
    static QString Password();
    static QString SortColumns();
    static QString LatestBridgeServer();
    static QString FolderCreated();
    // The message of each MessageHelper validator that reports, shown as an error on the first
    // empty field, string or string value found. The object and gadget checks return false without
    // showing it.
    static QString InvalidData();
    static QString Order();
    static QString Search();
    static QString DataHasChanged();
    static QString SaveSuccess();
    static QString Backup();
    // Serves as a fallback message in several places. MessageHelper shows it for a thrown value
    // that is not a std::exception. MailHelper shows it for a compose that ends in failure,
    // keeping the platform error's domain and code. MailHelper also shows it, followed by a line
    // break and the native path, for a file that cannot be read.
    static QString OperationFailed();
    static QString Yours();
    static QString FileBrowser();
    static QString ImportCSV();
    static QString TilesTheme();
    static QString Reminder();
    static QString Once();
    static QString Weekly();
    static QString ResetReminders();
    static QString Date();
    static QString Reminders();
    static QString Notifications();
    static QString FileAlreadyExists();
    static QString List();
    static QString Local();
    static QString Online();
    static QString MailCSV();
    static QString MailPDF();
    static QString MailXLS();
    static QString SaveCSV();
    static QString SavePDF();
    static QString SaveXLS();
    // Options closes the argument-free list; the groups below are split by the part of the app
    // that shows them, as their comments say.
    static QString Options();

    // Texts of the crash report, the screen flow, the bridge client and the
    // store. "%1"-style formats are filled in the order of the arguments.
    static QString UnhandledException();
    // The crash texts take their values as ready strings: SignalRaised gets the signal already as
    // text, and CrashReportMessage gets the reason first and the details second.
    static QString SignalRaised(const QString &signal);
    static QString CrashReportMessage(const QString &reason, const QString &details);
    static QString Continue();
    // DebugInfo is the body of the mail that MailHelper::sendEmailToWithFile builds from a file
    // path, with the file attached as debug.log whatever its own name.
    static QString DebugInfo();
    // UnknownSegue and NoNavigationStack take the same segue argument, so a caller can pass one
    // name to whichever fits.
    static QString UnknownSegue(const QString &segue);
    static QString NoNavigationStack(const QString &segue);
    static QString UnknownScene(const QString &scene);
    // DataControllerNotMade and RequestNotBuilt take screen and class name in the same order;
    // RequestNotBuilt adds the operation as a third value.
    static QString DataControllerNotMade(const QString &screen, const QString &className);
    static QString RequestNotBuilt(
        const QString &screen, const QString &className, const QString &operation);
    static QString FormNotShown(const QString &className);
    static QString FormOutsideNavigation();
    // The parse problem comes first and the offset second, as a qint64.
    static QString ReplyNotJSON(const QString &problem, qint64 offset);
    static QString ReplyNotObject();
    static QString ReplyNotReadable(const QString &problem);
    // The expected value arrives as text while the status is an int, so the caller passes whatever
    // it expected already formatted.
    static QString UnexpectedStatusCode(const QString &expected, int status);
    static QString UnexpectedContentType(const QString &expected, const QString &contentType);
    static QString RequestTimedOut();
    static QString SynchronousCallOnMainThread();
    static QString StoreNotAvailable();
    // StoreNotOpened and RecordNotSaved both end with the problem text; the first value names the
    // file or the entity.
    static QString StoreNotOpened(const QString &file, const QString &problem);
    static QString ReadingFailed(const QString &entity);
    static QString RecordNotSaved(const QString &entity, const QString &problem);
    static QString SavingFailed();
    static QString NotRecordList(const QString &problem);
    static QString GuidWrongFormat(const QString &text);

    // Texts of the viewers: the file preview and the video page.
    static QString FileNotShown(const QString &file, const QString &problem);
    // FileNotFound takes no path, unlike FileNotShown just above, which takes file and problem.
    static QString FileNotFound();
    static QString CloudNotAvailable();
    static QString VideoAddressRefused(const QString &address);
    // NoProgramForFile takes the file first and the folder second.
    static QString NoProgramForFile(const QString &file, const QString &folder);
    static QString WebPageNeedsSandbox();

    // Texts of the file dialogs and the file stores.
    static QString RenameItem();
    static QString FolderNotListed(const QString &folder);
    static QString FolderNotRemoved(const QString &folder);
    static QString EncodingNotDetected(const QString &file);
    static QString ReplyWithoutRows();

    // Texts of the database modules and the query studio.
    static QString Query();
    // QueryExecutionFailed takes the reason as text, while QueryExecutionCompleted in the first
    // group takes none.
    static QString QueryExecutionFailed(const QString &reason);

    // Texts of the SQL Server module and the table designer.
    static QString TheJob(const QString &verb);
    static QString ColumnNameInvalid();
    static QString DuplicateColumn();
    static QString ColumnTypeInvalid();
    static QString Type();
    static QString Length();
    static QString Precision();
    static QString Scale();
    static QString Nullable();
    static QString PrimaryKey();
    static QString Identity();
    static QString Default();
    static QString Schema();
    static QString NoSchemaToChoose();
    static QString ColumnsNotLoaded();
    // CellNotInTable takes the cell as one text, so a row and column pair must be formatted by the
    // caller first.
    static QString CellNotInTable(const QString &cell);

    // Texts of the Bridges screen.
    static QString NoDemoServers();
    static QString DemoServersAdded();
    static QString DemoServersPresent();
    // Of the demo-server texts only DemoServersUnreadable takes a value, the problem text.
    static QString DemoServersUnreadable(const QString &problem);
    static QString NotAvailable(const QString &item);

    // Texts of the Windows module: the confirmations of the machine actions
    // (the verb shown in its own translation), the directory-user prompts and
    // the event-log date picker.
    static QString ServiceAction(const QString &verb);
    // ServiceAction, SiteAction, ApplicationPoolAction and ComputerAction each take just the verb
    // as text.
    static QString SiteAction(const QString &verb);
    static QString ApplicationPoolAction(const QString &verb);
    static QString ComputerAction(const QString &verb);
    // Pause, Suspend, Recycle, Enable, Disable and Unlock take no argument, so a caller can hand
    // the returned text straight to one of the action methods above as its verb.
    static QString Pause();
    static QString Suspend();
    static QString Recycle();
    static QString Enable();
    static QString Disable();
    static QString Unlock();
    // UserQuestion takes the user's name as text for the directory-user prompt.
    static QString UserQuestion(const QString &name);
    static QString Today();
    static QString Yesterday();
    // Texts of the module logins.
    static QString LoginWithoutToken();
    // NoModuleLogin takes no argument, so it cannot name the module that lacks a login.
    static QString NoModuleLogin();

    // Texts of the charts.
    static QString ChartHasNoData();
    // ChartHasNoData, ChartHasNoDetails and ChartNotDrawn take no values, so none of them can say
    // which chart was affected.
    static QString ChartHasNoDetails();
    static QString ChartNotDrawn();
};
