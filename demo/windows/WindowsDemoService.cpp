/*
 * Registers the demo bridge's Windows calls and answers them from one WindowsDemoMachine that the
 * service owns. The constructor hooks up the login first, then the lists, the state changes and
 * the directory changes. Every call after the login checks that its session was opened by this
 * login and reads its text parameters by name. A list call answers with one page written by
 * MatrixReplyWriter, and a change call answers with the machine's or the directory's outcome.
 * Directory calls act on the domain the login named, which is kept in the session, and each
 * directory change that succeeds is written to the machine's Security log.
 */
#include "demo/windows/WindowsDemoService.h"

#include "demo/bridge/MatrixReplyWriter.h"

#include <QJsonObject>

namespace {

// The server type that a Windows login must match in the demo data and stamps on its session;
// every later call refuses a session that carries another type.
constexpr int WindowsType = 6;
// The only date form GetEventLogs accepts, parsed with QDateTime::fromString.
const QString DateFormat = QStringLiteral("yyyy/MM/dd HH:mm");

// The parameter after the token at `index` as text (a number as its
// decimal text); null when it is missing or neither.
QString textAt(const QJsonArray &parameters, qsizetype index)
{
    // Index 0 is the token, so callers pass positions counted from it; a position past the end
    // gives a null string rather than reading out of range.
    if (index >= parameters.size())
        return QString();
    const QJsonValue value = parameters.at(index);
    if (value.isString())
        return value.toString();
    // Numbers are turned into text with 17 significant digits, so an integer such as 42 comes back
    // as "42" with no exponent or trailing zeros.
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 17);
    return QString();
}

// The parameters after the token, one per name; null, with the reason,
// when one is missing.
std::optional<QStringList> texts(
    const DemoBridge::Call &call, const QStringList &names, QString *error)
{
    // The names only label the values and appear in the error; value i comes from position i + 1,
    // just after the token. For example, with the names "the name" and "the change" and the
    // parameters [token, "Spooler"], the loop stops at i = 1 and reports "the change" as missing.
    const QJsonArray parameters = call.parameters();
    QStringList values;
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString value = textAt(parameters, i + 1);
        if (value.isNull()) {
            *error
                = QStringLiteral("%1 expects %2 after the token (%3 is missing or not a "
                                 "text).")
                      .arg(call.request.method(), names.join(QStringLiteral(", ")), names.at(i));
            return std::nullopt;
        }
        values << value;
    }
    // With no names this is an empty list, so the parameters are not read at all.
    return values;
}

// A failure reply carrying only the message, used by the calls that answer with JSON.
QJsonObject failure(const QString &message)
{
    return BridgeDouble::failure(message);
}

// The failed form of a written reply: not ok, the message, and the writer's failure document, for
// the calls that answer with a table.
DemoBridge::Written writtenFailure(const QString &message)
{
    return { false, message, MatrixReplyWriter::failure(message) };
}

// One page of the listing, as the request asks for it.
DemoBridge::Written page(const DemoBridge::Call &call, const WindowsDemoListing &listing)
{
    const BridgeDouble::Request::PageAsk ask = call.request.pageAsk();
    // Any filter or sort in the request makes the whole call fail, even when the list is empty.
    if (!ask.filters.isEmpty() || !ask.sorts.isEmpty())
        return writtenFailure(QStringLiteral(
            "The Windows machine neither filters nor sorts its lists: ask without them."));
    const qint64 pageSize = ask.pageSize;
    qint64 pageNumber = ask.page;
    const qint64 total = listing.rows.size();
    qint64 totalPages = 1;
    qint64 first = 0;
    qint64 count = total;
    // A page size of zero or less returns every row as page 1 of 1. Otherwise the page is clamped
    // into range: with 23 rows, a page size of 10 and page 5 asked for, totalPages is 3, the page
    // becomes 3, first is 20 and count is 3.
    if (pageSize > 0) {
        // The max keeps an empty list at one page, so the clamp below has a valid range and count
        // comes out as zero.
        totalPages = std::max<qint64>(1, (total + pageSize - 1) / pageSize);
        pageNumber = std::clamp<qint64>(pageNumber, 1, totalPages);
        first = (pageNumber - 1) * pageSize;
        count = std::min(pageSize, total - first);
    } else {
        pageNumber = 1;
    }

    MatrixReplyWriter writer;
    // The writer is told the page number and page count as they were worked out above, not as they
    // were asked for.
    writer.beginTable(listing.table, quint64(pageNumber), quint64(totalPages));
    for (const WindowsDemoListing::Column &column : listing.columns)
        writer.addColumn(column.name, column.type);
    for (qint64 r = first; r < first + count; ++r) {
        const QJsonArray &row = listing.rows.at(r);
        writer.beginRow();
        // Cells are written by column, 1-based for the writer. A row with fewer values than the
        // listing has columns gets null cells, because QJsonArray::at past the end gives an
        // undefined value.
        for (int c = 0; c < listing.columns.size(); ++c) {
            const QJsonValue value = row.at(c);
            if (value.isString())
                writer.textCell(c + 1, value.toString());
            else if (value.isDouble())
                writer.integerCell(c + 1, value.toInteger());
            else
                writer.nullCell(c + 1);
        }
        writer.endRow();
    }
    writer.endTable();
    // The reply is tied to the request's query id, so the caller can match the page to what it
    // asked for.
    const QString id = call.request.queryId();
    return { true, QString(), writer.finish(QString(), id) };
}

QJsonObject reply(const WindowsDemoOutcome &outcome)
{
    // On success the outcome's message becomes the reply's single value; on failure it is the
    // failure's message.
    return outcome.ok ? BridgeDouble::success({ outcome.message }) : failure(outcome.message);
}

} // namespace

// The note names the machine and its two domains; a service is returned every time.
std::unique_ptr<DemoService> WindowsDemoService::start(DemoBridge &bridge, QString *note)
{
    *note = QStringLiteral("Windows: the demo machine %1 with the domains DEMO and LAB")
                .arg(WindowsDemoMachine::machineName());
    return std::make_unique<WindowsDemoService>(bridge);
}

// The handlers below capture this object or its machine by reference, so they depend on this
// service living as long as the bridge can still call them.
WindowsDemoService::WindowsDemoService(DemoBridge &bridge, WindowsDemoMachine::Clock clock)
    : m_bridge(bridge)
    , m_machine(std::move(clock))
{
    addLogin();
    addLists();
    addStateChanges();
    addDirectoryChanges();
}

WindowsDemoService::~WindowsDemoService() = default;

QString WindowsDemoService::serviceType(const QString &service)
{
    return QStringLiteral("Velmora.Bridge.Windows.%1, Velmora.Bridge.Windows").arg(service);
}

QString WindowsDemoService::notWindowsMessage()
{
    return QStringLiteral("This call needs a login to a Windows machine.");
}

QString WindowsDemoService::unreadablePasswordMessage()
{
    return QStringLiteral("The password could not be read: it must be encrypted with the "
                          "first 16 characters of the application token.");
}

// The login's parameters are the machine, the user, the encrypted password, the domain, and
// finally the text whose value readSecret uses to decrypt the password.
void WindowsDemoService::addLogin()
{
    m_bridge.handle(serviceType(QStringLiteral("Token")), QStringLiteral("GetToken"),
        DemoBridge::Access::BridgeLogin,
        [this](const DemoBridge::Call &call) {
            const QJsonArray parameters = call.parameters();
            const QString machine = textAt(parameters, 0);
            const QString user = textAt(parameters, 1);
            const QString domain = textAt(parameters, 3);
            const QString password
                = BridgeDouble::readSecret(textAt(parameters, 2), parameters.last().toString());
            const DemoData::Server *known = nullptr;
            // Only demo servers of the Windows type count, matched by machine and user in any
            // letter case; if more than one matches, the last one is kept.
            for (const DemoData::Server &server : m_bridge.data().servers) {
                if (server.type == WindowsType
                    && server.server.compare(machine, Qt::CaseInsensitive) == 0
                    && server.user.compare(user, Qt::CaseInsensitive) == 0)
                    known = &server;
            }
            // Every login failure gets the same message: the wrong parameter count, an unknown
            // machine or user, an unreadable password, and a wrong password cannot be told apart.
            if (parameters.size() != 5 || !known || password.isNull()
                || password != known->password)
                return failure(DemoBridge::loginFailedMessage());
            const WindowsDemoDirectory *directory = m_machine.directory(domain);
            // The domain may instead be the server's own name, in any letter case, which makes
            // this a login with a local account.
            const bool local = domain.compare(known->server, Qt::CaseInsensitive) == 0;
            if (!directory && !local)
                return failure(QStringLiteral("Login failed: %1 knows no domain \"%2\" (DEMO, "
                                              "LAB, or %1 for a local account).")
                                   .arg(known->server, domain));
            DemoBridge::Session session;
            session.bridgeUser = call.session->bridgeUser;
            session.serverType = WindowsType;
            session.server = known->server;
            session.user = user;
            // The domain whose directory this login manages; empty for a local one.
            session.database = directory ? directory->name() : QString();
            return BridgeDouble::success({ m_bridge.openSession(session) });
        },
        { 2 });
}

WindowsDemoDirectory *WindowsDemoService::directoryOf(const DemoBridge::Call &call, QString *error)
{
    // A local login stored no domain name, so the lookup finds no directory and the call gets an
    // error telling it to log in with DEMO or LAB.
    WindowsDemoDirectory *directory = m_machine.directory(call.session->database);
    if (!directory)
        *error = QStringLiteral("%1 was logged in to with a local account, which manages no "
                                "directory: log in with the domain DEMO or LAB.")
                     .arg(call.session->server);
    return directory;
}

void WindowsDemoService::list(const QString &service, const QString &method,
    const QStringList &names,
    const std::function<std::optional<WindowsDemoListing>(const QStringList &, QString *)> &answer)
{
    m_bridge.handleWritten(serviceType(service), method, DemoBridge::Access::Session,
        [names, answer](const DemoBridge::Call &call) {
            if (call.session->serverType != WindowsType)
                return writtenFailure(notWindowsMessage());
            QString error;
            const Texts values = texts(call, names, &error);
            if (!values)
                return writtenFailure(error);
            const std::optional<WindowsDemoListing> listing = answer(*values, &error);
            return listing ? page(call, *listing) : writtenFailure(error);
        });
}

void WindowsDemoService::change(const QString &service, const QString &method,
    const QStringList &names,
    const std::function<WindowsDemoOutcome(const DemoBridge::Call &, const QStringList &)> &answer,
    const QList<int> &secrets)
{
    m_bridge.handle(
        serviceType(service), method, DemoBridge::Access::Session,
        [names, answer](const DemoBridge::Call &call) {
            if (call.session->serverType != WindowsType)
                return failure(notWindowsMessage());
            QString error;
            const Texts values = texts(call, names, &error);
            if (!values)
                return failure(error);
            // The answer receives the whole call as well, so an answer that needs the session can
            // use it.
            return reply(answer(call, *values));
        },
        secrets);
}

void WindowsDemoService::addLists()
{
    // The handlers reach the machine through this reference, so they always see the current state
    // and never a copy.
    WindowsDemoMachine &machine = m_machine;
    list(QStringLiteral("Services"), QStringLiteral("GetServices"), {},
        [&machine](const QStringList &, QString *) { return machine.services(); });
    list(QStringLiteral("Processes"), QStringLiteral("GetAllProcesses"), {},
        [&machine](const QStringList &, QString *) { return machine.processes(); });
    list(QStringLiteral("EventLogs"), QStringLiteral("GetEventLogs"),
        { QStringLiteral("the log's name"), QStringLiteral("the date") },
        [&machine](
            const QStringList &values, QString *error) -> std::optional<WindowsDemoListing> {
            // A date that does not match DateFormat exactly is refused before the log is searched.
            const QDateTime since = QDateTime::fromString(values.at(1), DateFormat);
            if (!since.isValid()) {
                *error = QStringLiteral("The date \"%1\" is not of the form yyyy/MM/dd HH:mm.")
                             .arg(values.at(1));
                return std::nullopt;
            }
            std::optional<WindowsDemoListing> entries
                = machine.eventLog().entriesSince(values.at(0), since);
            // Only an unknown log name gives no entries; in that case the error lists the three
            // logs the machine has.
            if (!entries)
                *error = QStringLiteral("The event log \"%1\" does not exist on %2 (it has "
                                        "Application, System and Security).")
                             .arg(values.at(0), WindowsDemoMachine::machineName());
            return entries;
        });
    list(QStringLiteral("ApplicationPools"), QStringLiteral("GetApplicationPools"), {},
        [&machine](const QStringList &, QString *) { return machine.applicationPools(); });
    list(QStringLiteral("Sites"), QStringLiteral("GetSites"), {},
        [&machine](const QStringList &, QString *) { return machine.sites(); });
    // GetSites and GetApplications share the Sites service and are told apart by the method name.
    list(QStringLiteral("Sites"), QStringLiteral("GetApplications"),
        { QStringLiteral("the site's name") },
        [&machine](const QStringList &values, QString *error) {
            return machine.applications(values.at(0), error);
        });
    list(QStringLiteral("HyperVisor"), QStringLiteral("GetVirtualMachines"), {},
        [&machine](const QStringList &, QString *) { return machine.hyperVisorMachines(); });
    // The same method name is used under HyperVisor and VmxHost; the service type decides which
    // host's machines are listed.
    list(QStringLiteral("VmxHost"), QStringLiteral("GetVirtualMachines"), {},
        [&machine](const QStringList &, QString *) { return machine.esxGuests(); });

    // The directory's lists are those of the login's domain.
    const QString directory = QStringLiteral("ActiveDirectory");
    const auto directoryList
        = [this, directory](const QString &method, const QStringList &names,
              const std::function<std::optional<WindowsDemoListing>(
                  WindowsDemoDirectory &, const QStringList &, QString *)> &answer) {
              // Like list(), except that the parameters are read before the login's domain is
              // looked up, and the answer then gets that domain.
              m_bridge.handleWritten(serviceType(directory), method, DemoBridge::Access::Session,
                  [this, names, answer](const DemoBridge::Call &call) {
                      if (call.session->serverType != WindowsType)
                          return writtenFailure(notWindowsMessage());
                      QString error;
                      const Texts values = texts(call, names, &error);
                      if (!values)
                          return writtenFailure(error);
                      WindowsDemoDirectory *domain = directoryOf(call, &error);
                      if (!domain)
                          return writtenFailure(error);
                      const std::optional<WindowsDemoListing> listing
                          = answer(*domain, *values, &error);
                      return listing ? page(call, *listing) : writtenFailure(error);
                  });
          };
    directoryList(QStringLiteral("GetBuiltIn"), {},
        [](WindowsDemoDirectory &domain, const QStringList &, QString *) {
            return domain.builtIn();
        });
    directoryList(QStringLiteral("GetGroups"), {},
        [](WindowsDemoDirectory &domain, const QStringList &, QString *) {
            return domain.groups();
        });
    directoryList(QStringLiteral("GetComputers"), {},
        [](WindowsDemoDirectory &domain, const QStringList &, QString *) {
            return domain.computers();
        });
    directoryList(QStringLiteral("GetUsers"), {},
        [](WindowsDemoDirectory &domain, const QStringList &, QString *) {
            return domain.users();
        });
    // The user's DN is passed through as given; memberOf sets the error when it cannot answer.
    directoryList(QStringLiteral("GetUserMemberof"), { QStringLiteral("the user's DN") },
        [](WindowsDemoDirectory &domain, const QStringList &values, QString *error) {
            return domain.memberOf(values.at(0), error);
        });
}

void WindowsDemoService::addStateChanges()
{
    WindowsDemoMachine &machine = m_machine;
    // The name comes first and the verb second, just as the machine's change methods take them.
    const QStringList nameAndVerb { QStringLiteral("the name"), QStringLiteral("the change") };
    change(QStringLiteral("Services"), QStringLiteral("ChangeServiceStatus"), nameAndVerb,
        [&machine](const DemoBridge::Call &, const QStringList &values) {
            return machine.changeServiceStatus(values.at(0), values.at(1));
        });
    change(QStringLiteral("Sites"), QStringLiteral("ChangeStatus"), nameAndVerb,
        [&machine](const DemoBridge::Call &, const QStringList &values) {
            return machine.changeSiteStatus(values.at(0), values.at(1));
        });
    change(QStringLiteral("ApplicationPools"), QStringLiteral("ChangeStatus"), nameAndVerb,
        [&machine](const DemoBridge::Call &, const QStringList &values) {
            return machine.changeApplicationPoolStatus(values.at(0), values.at(1));
        });
    change(QStringLiteral("HyperVisor"), QStringLiteral("ChangeVirtualMachineState"),
        { QStringLiteral("the machine's name"), QStringLiteral("the state") },
        [&machine](const DemoBridge::Call &, const QStringList &values) {
            return machine.changeHyperVisorState(values.at(0), values.at(1));
        });
    change(QStringLiteral("VmxHost"), QStringLiteral("ChangeGuestState"),
        { QStringLiteral("the guest's path"), QStringLiteral("the state") },
        [&machine](const DemoBridge::Call &, const QStringList &values) {
            return machine.changeGuestState(values.at(0), values.at(1));
        });
    // Computers belong to the login's domain, so a local login is refused here before the change
    // is tried; the machine's clock stamps the change.
    change(QStringLiteral("Computer"), QStringLiteral("ChangeMachineState"), nameAndVerb,
        [this](const DemoBridge::Call &call, const QStringList &values) {
            QString error;
            WindowsDemoDirectory *domain = directoryOf(call, &error);
            if (!domain)
                return WindowsDemoOutcome::refused(error);
            return domain->changeComputerState(values.at(0), values.at(1), m_machine.now());
        });
}

void WindowsDemoService::addDirectoryChanges()
{
    const QString service = QStringLiteral("ActiveDirectory");
    const QString userDn = QStringLiteral("the user's DN");

    // Every directory change acts on the login's domain and is audited in
    // the Security log when it is made.
    using Action = std::function<WindowsDemoOutcome(
        const DemoBridge::Call &, WindowsDemoDirectory &, const QStringList &)>;
    // Each directory change is registered with change() and wrapped so that the login's domain is
    // looked up first; an action runs only when there is a domain.
    const auto directoryChange = [this, service](const QString &method, const QStringList &names,
                                     const Action &action, const QList<int> &secrets = {}) {
        change(
            service, method, names,
            [this, action](const DemoBridge::Call &call, const QStringList &values) {
                QString error;
                WindowsDemoDirectory *domain = directoryOf(call, &error);
                if (!domain)
                    return WindowsDemoOutcome::refused(error);
                return action(call, *domain, values);
            },
            secrets);
    };
    // The password sent at `position` after the token, in the clear; null
    // when it was not encrypted with the caller's token.
    const auto password = [](const DemoBridge::Call &call, qsizetype position) {
        const QJsonArray parameters = call.parameters();
        return BridgeDouble::readSecret(
            textAt(parameters, position), parameters.first().toString());
    };

    directoryChange(QStringLiteral("CreateUser"),
        { QStringLiteral("the logon name"), QStringLiteral("the first name"),
            QStringLiteral("the last name"), QStringLiteral("the password") },
        [this, password](const DemoBridge::Call &call, WindowsDemoDirectory &domain,
            const QStringList &values) {
            // Position 4 is the password's encrypted text, after the token and the three names;
            // values.at(3) holds the same encrypted text, so the readable password comes only from
            // this call.
            const QString clear = password(call, 4);
            if (clear.isNull())
                return WindowsDemoOutcome::refused(unreadablePasswordMessage());
            const WindowsDemoOutcome outcome = domain.createUser(
                values.at(0), values.at(1), values.at(2), clear, m_machine.now());
            if (outcome.ok)
                m_machine.auditDirectoryChange(4720, QStringLiteral("A user account was created"),
                    domain.name() + QLatin1Char('\\') + values.at(0).trimmed());
            return outcome;
        },
        { 4 });
    directoryChange(QStringLiteral("RemoveUser"), { userDn },
        [this](const DemoBridge::Call &, WindowsDemoDirectory &domain, const QStringList &values) {
            // The account is looked up before the removal, so the audit can still name the account
            // after the user is gone.
            const QString account = domain.accountOf(values.at(0));
            const WindowsDemoOutcome outcome = domain.removeUser(values.at(0));
            if (outcome.ok)
                m_machine.auditDirectoryChange(
                    4726, QStringLiteral("A user account was deleted"), account);
            return outcome;
        });
    directoryChange(QStringLiteral("AddRemoveUserToGroup"),
        { userDn, QStringLiteral("the group's DN"), QStringLiteral("Yes or No") },
        [this](const DemoBridge::Call &, WindowsDemoDirectory &domain, const QStringList &values) {
            const QString &answer = values.at(2);
            // The answer is matched exactly, so "yes" is refused. "No" adds the user and "Yes"
            // removes it.
            if (answer != QLatin1String("Yes") && answer != QLatin1String("No"))
                return WindowsDemoOutcome::refused(
                    QStringLiteral("AddRemoveUserToGroup takes \"No\" to add and \"Yes\" to "
                                   "remove, not \"%1\".")
                        .arg(answer));
            const bool remove = answer == QLatin1String("Yes");
            // The group is looked up before the change, and whether it is built in picks the
            // event: 4733 or 4729 for a removal, 4732 or 4728 for an addition, the first of each
            // pair for a built-in group.
            const WindowsDemoDirectory::Group *group = domain.group(values.at(1));
            const bool local = group && group->builtIn;
            const WindowsDemoOutcome outcome
                = domain.changeMembership(values.at(0), values.at(1), remove);
            if (outcome.ok)
                m_machine.auditDirectoryChange(
                    remove ? (local ? 4733 : 4729) : (local ? 4732 : 4728),
                    remove ? QStringLiteral("A member was removed from %1").arg(group->name)
                           : QStringLiteral("A member was added to %1").arg(group->name),
                    domain.accountOf(values.at(0)));
            return outcome;
        });
    directoryChange(QStringLiteral("ChangeUserPassword"),
        { userDn, QStringLiteral("the password") },
        [this, password](const DemoBridge::Call &call, WindowsDemoDirectory &domain,
            const QStringList &values) {
            // Position 2 is the new password's encrypted text, right after the user's DN.
            const QString clear = password(call, 2);
            if (clear.isNull())
                return WindowsDemoOutcome::refused(unreadablePasswordMessage());
            const WindowsDemoOutcome outcome
                = domain.setPassword(values.at(0), clear, m_machine.now());
            if (outcome.ok)
                m_machine.auditDirectoryChange(4724,
                    QStringLiteral("An attempt was made to reset an account's password"),
                    domain.accountOf(values.at(0)));
            return outcome;
        },
        { 2 });
    directoryChange(QStringLiteral("ChangeUserState"), { userDn, QStringLiteral("Yes or No") },
        [this](const DemoBridge::Call &, WindowsDemoDirectory &domain, const QStringList &values) {
            const QString &answer = values.at(1);
            // Unlike AddRemoveUserToGroup, here "Yes" enables the account and "No" disables it;
            // any other text, in any other letter case too, is refused.
            if (answer != QLatin1String("Yes") && answer != QLatin1String("No"))
                return WindowsDemoOutcome::refused(
                    QStringLiteral("ChangeUserState takes \"Yes\" to enable and \"No\" to "
                                   "disable, not \"%1\".")
                        .arg(answer));
            const bool enable = answer == QLatin1String("Yes");
            const WindowsDemoOutcome outcome = domain.setActive(values.at(0), enable);
            if (outcome.ok)
                m_machine.auditDirectoryChange(enable ? 4722 : 4725,
                    enable ? QStringLiteral("A user account was enabled")
                           : QStringLiteral("A user account was disabled"),
                    domain.accountOf(values.at(0)));
            return outcome;
        });
    directoryChange(QStringLiteral("UnlockUser"), { userDn },
        [this](const DemoBridge::Call &, WindowsDemoDirectory &domain, const QStringList &values) {
            // An unlock is audited only when the directory reports success.
            const WindowsDemoOutcome outcome = domain.unlock(values.at(0));
            if (outcome.ok)
                m_machine.auditDirectoryChange(4767, QStringLiteral("A user account was unlocked"),
                    domain.accountOf(values.at(0)));
            return outcome;
        });
}
