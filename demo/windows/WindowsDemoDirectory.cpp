/*
 * Keeps an in-memory Windows domain of users, groups and computers, built by demo() or lab() with
 * times relative to a given now. Distinguished names are never stored. userDn, groupDn and
 * computerDn rebuild them from each entry's name and the DNS-derived base, so every lookup
 * regenerates and compares them ignoring case. Group membership is a list of logon names, kept in
 * step with users by createUser, removeUser and changeMembership. Listings turn the lists into
 * typed tables, and each change returns a done or refused WindowsDemoOutcome, after checks that
 * leave the data untouched when refused.
 */
#include "demo/windows/WindowsDemoDirectory.h"

namespace {

// Users and non-built-in groups sit under CN=Users, while built-in groups sit under CN=Builtin.
const QString UsersContainer = QStringLiteral("CN=Users");
const QString BuiltInContainer = QStringLiteral("CN=Builtin");
// The group createUser adds every new logon to, matched by exact name.
const QString DomainUsers = QStringLiteral("Domain Users");
const QString TimeFormat = QStringLiteral("yyyy/MM/dd HH:mm:ss");
// What a logon name (its pre-Windows 2000 form) may not hold.
const QString LogonForbidden = QStringLiteral("\"/\\[]:;|=,+*?<>@");
// createUser refuses trimmed logon names longer than this.
constexpr qsizetype LogonLength = 20;

QString yesNo(bool value)
{
    return value ? QStringLiteral("Yes") : QStringLiteral("No");
}

// An invalid time gives an empty cell, as for Guest, who has no password-set time. Otherwise the
// format is year/month/day with a 24-hour time.
QString timeText(const QDateTime &time)
{
    return time.isValid() ? time.toString(TimeFormat) : QString();
}

} // namespace

// Only the two names are set here. The user, group and computer lists stay empty until demo() or
// lab() fills them.
WindowsDemoDirectory::WindowsDemoDirectory(QString name, QString dnsName)
    : m_name(std::move(name))
    , m_dnsName(std::move(dnsName))
{
}

// User fields are, in order: name, logon, first name, last name, active, locked and password set.
// The named users all set their password 30 days before now. Bob is locked, while Carol and Guest
// are disabled. Group members below must match these logon names.
WindowsDemoDirectory WindowsDemoDirectory::demo(const QDateTime &now)
{
    WindowsDemoDirectory domain(QStringLiteral("DEMO"), QStringLiteral("demo.local"));
    const QDateTime set = now.addDays(-30);
    domain.m_users = {
        { QStringLiteral("Administrator"), QStringLiteral("Administrator"), {}, {}, true, false,
            now.addDays(-90) },
        { QStringLiteral("Guest"), QStringLiteral("Guest"), {}, {}, false, false, {} },
        { QStringLiteral("Alice Adams"), QStringLiteral("alice"), QStringLiteral("Alice"),
            QStringLiteral("Adams"), true, false, set },
        { QStringLiteral("Bob Brown"), QStringLiteral("bob"), QStringLiteral("Bob"),
            QStringLiteral("Brown"), true, true, set },
        { QStringLiteral("Carol Clark"), QStringLiteral("carol"), QStringLiteral("Carol"),
            QStringLiteral("Clark"), false, false, set },
        { QStringLiteral("Backup Service"), QStringLiteral("svc-backup"), QStringLiteral("Backup"),
            QStringLiteral("Service"), true, false, now.addDays(-200) },
    };
    domain.m_groups = {
        { QStringLiteral("Domain Admins"),
            QStringLiteral("Designated administrators of the domain"), false,
            { QStringLiteral("Administrator") } },
        { DomainUsers, QStringLiteral("All domain users"), false,
            { QStringLiteral("Administrator"), QStringLiteral("alice"), QStringLiteral("bob"),
                QStringLiteral("carol"), QStringLiteral("svc-backup") } },
        { QStringLiteral("Developers"), QStringLiteral("Writes and builds the software"), false,
            { QStringLiteral("alice"), QStringLiteral("bob") } },
        { QStringLiteral("Helpdesk"), QStringLiteral("Resets passwords and unlocks accounts"),
            false, { QStringLiteral("carol") } },
        { QStringLiteral("Administrators"),
            QStringLiteral("Administrators have complete and unrestricted access"), true,
            { QStringLiteral("Administrator") } },
        { QStringLiteral("Users"),
            QStringLiteral("Users are prevented from making system-wide changes"), true, {} },
        { QStringLiteral("Guests"),
            QStringLiteral("Guests have the same access as members of the Users group by default"),
            true, { QStringLiteral("Guest") } },
        { QStringLiteral("Backup Operators"),
            QStringLiteral("Backup Operators can override security restrictions to back up files"),
            true, { QStringLiteral("svc-backup") } },
        { QStringLiteral("Remote Desktop Users"),
            QStringLiteral("Members are granted the right to logon remotely"), true,
            { QStringLiteral("alice") } },
    };
    // Computer fields are name, container, operating system, running and last boot. DEMO-WS02 is
    // stopped, so computers() hides its boot time.
    domain.m_computers = {
        { QStringLiteral("DEMO-DC01"), QStringLiteral("OU=Domain Controllers"),
            QStringLiteral("Windows Server 2022 Standard"), true, now.addDays(-12) },
        { QStringLiteral("DEMO-PC"), QStringLiteral("CN=Computers"),
            QStringLiteral("Windows Server 2022 Datacenter"), true, now.addDays(-3) },
        { QStringLiteral("DEMO-WS01"), QStringLiteral("CN=Computers"),
            QStringLiteral("Windows 11 Pro"), true, now.addDays(-1) },
        { QStringLiteral("DEMO-WS02"), QStringLiteral("CN=Computers"),
            QStringLiteral("Windows 10 Pro"), false, now.addDays(-20) },
    };
    return domain;
}

// A smaller second domain. Erin is locked, and Frank is disabled with no password-set time.
WindowsDemoDirectory WindowsDemoDirectory::lab(const QDateTime &now)
{
    WindowsDemoDirectory domain(QStringLiteral("LAB"), QStringLiteral("lab.local"));
    const QDateTime set = now.addDays(-10);
    domain.m_users = {
        { QStringLiteral("Administrator"), QStringLiteral("Administrator"), {}, {}, true, false,
            now.addDays(-60) },
        { QStringLiteral("Dan Diaz"), QStringLiteral("dan"), QStringLiteral("Dan"),
            QStringLiteral("Diaz"), true, false, set },
        { QStringLiteral("Erin Evans"), QStringLiteral("erin"), QStringLiteral("Erin"),
            QStringLiteral("Evans"), true, true, set },
        { QStringLiteral("Frank Fox"), QStringLiteral("frank"), QStringLiteral("Frank"),
            QStringLiteral("Fox"), false, false, {} },
    };
    domain.m_groups = {
        { QStringLiteral("Domain Admins"),
            QStringLiteral("Designated administrators of the domain"), false,
            { QStringLiteral("Administrator") } },
        { DomainUsers, QStringLiteral("All domain users"), false,
            { QStringLiteral("Administrator"), QStringLiteral("dan"), QStringLiteral("erin"),
                QStringLiteral("frank") } },
        { QStringLiteral("Testers"), QStringLiteral("Runs the test benches"), false,
            { QStringLiteral("dan"), QStringLiteral("erin") } },
        { QStringLiteral("Administrators"),
            QStringLiteral("Administrators have complete and unrestricted access"), true,
            { QStringLiteral("Administrator") } },
        { QStringLiteral("Users"),
            QStringLiteral("Users are prevented from making system-wide changes"), true, {} },
    };
    domain.m_computers = {
        { QStringLiteral("LAB-DC01"), QStringLiteral("OU=Domain Controllers"),
            QStringLiteral("Windows Server 2019 Standard"), true, now.addDays(-40) },
        { QStringLiteral("LAB-BENCH1"), QStringLiteral("CN=Computers"),
            QStringLiteral("Windows 11 Enterprise"), true, now.addDays(-2) },
    };
    return domain;
}

// Either the NetBIOS or the DNS name matches, ignoring case. For demo(), both "demo" and
// "DEMO.LOCAL" match.
bool WindowsDemoDirectory::isNamed(const QString &domain) const
{
    return domain.compare(m_name, Qt::CaseInsensitive) == 0
        || domain.compare(m_dnsName, Qt::CaseInsensitive) == 0;
}

// Each DNS label becomes a DC part, so "demo.local" gives "DC=demo,DC=local".
QString WindowsDemoDirectory::baseDn() const
{
    QStringList parts;
    for (const QString &label : m_dnsName.split(QLatin1Char('.')))
        parts << QStringLiteral("DC=") + label;
    return parts.join(QLatin1Char(','));
}

QString WindowsDemoDirectory::escapeName(const QString &name)
{
    QString escaped;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name.at(i);
        const bool special = QStringLiteral(",+\"\\<>;=").contains(c)
            || (i == 0 && (c == QLatin1Char('#') || c == QLatin1Char(' ')))
            || (i == name.size() - 1 && c == QLatin1Char(' '));
        if (special)
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    return escaped;
}

// For example "CN=Alice Adams,CN=Users,DC=demo,DC=local". A caller's DN must use the same escaping
// to be found.
QString WindowsDemoDirectory::userDn(const User &user) const
{
    return QStringLiteral("CN=%1,%2,%3").arg(escapeName(user.name), UsersContainer, baseDn());
}

QString WindowsDemoDirectory::groupDn(const Group &group) const
{
    return QStringLiteral("CN=%1,%2,%3")
        .arg(escapeName(group.name), group.builtIn ? BuiltInContainer : UsersContainer, baseDn());
}

// The container is used as stored, giving for example "CN=DEMO-DC01,OU=Domain
// Controllers,DC=demo,DC=local".
QString WindowsDemoDirectory::computerDn(const Computer &computer) const
{
    return QStringLiteral("CN=%1,%2,%3")
        .arg(escapeName(computer.name), computer.container, baseDn());
}

// Reuses the non-const search. Only a const pointer is handed back, so nothing is written through
// it.
const WindowsDemoDirectory::User *WindowsDemoDirectory::user(const QString &dn) const
{
    return const_cast<WindowsDemoDirectory *>(this)->findUser(dn);
}

const WindowsDemoDirectory::Group *WindowsDemoDirectory::group(const QString &dn) const
{
    return const_cast<WindowsDemoDirectory *>(this)->findGroup(dn);
}

// A linear search that builds each user's DN and compares it ignoring case, returning the first
// match. The pointer points into m_users, so it holds only until that list changes.
WindowsDemoDirectory::User *WindowsDemoDirectory::findUser(const QString &dn)
{
    for (User &candidate : m_users) {
        if (userDn(candidate).compare(dn, Qt::CaseInsensitive) == 0)
            return &candidate;
    }
    return nullptr;
}

WindowsDemoDirectory::Group *WindowsDemoDirectory::findGroup(const QString &dn)
{
    for (Group &candidate : m_groups) {
        if (groupDn(candidate).compare(dn, Qt::CaseInsensitive) == 0)
            return &candidate;
    }
    return nullptr;
}

// For example "DEMO\alice". The result is empty when the DN names no user.
QString WindowsDemoDirectory::accountOf(const QString &dn) const
{
    const User *found = user(dn);
    return found ? m_name + QLatin1Char('\\') + found->logonName : QString();
}

// One row per user, with the flags as Yes/No and PasswordLastSet typed as DateTime.
WindowsDemoListing WindowsDemoDirectory::users() const
{
    WindowsDemoListing listing;
    listing.table = QStringLiteral("Users");
    listing.columns
        = { { QStringLiteral("Name") }, { QStringLiteral("DN") }, { QStringLiteral("LogonName") },
              { QStringLiteral("FirstName") }, { QStringLiteral("LastName") },
              { QStringLiteral("IsActive") }, { QStringLiteral("IsLocked") },
              { QStringLiteral("PasswordLastSet"), QStringLiteral("DateTime") } };
    for (const User &user : m_users) {
        listing.rows.append(
            QJsonArray { user.name, userDn(user), user.logonName, user.firstName, user.lastName,
                yesNo(user.active), yesNo(user.locked), timeText(user.passwordLastSet) });
    }
    return listing;
}

// Built-in groups are left out here. Members is the number of logon names in the group.
WindowsDemoListing WindowsDemoDirectory::groups() const
{
    WindowsDemoListing listing;
    listing.table = QStringLiteral("Groups");
    listing.columns = { { QStringLiteral("Name") }, { QStringLiteral("DN") },
        { QStringLiteral("Description") },
        { QStringLiteral("Members"), QStringLiteral("Int32") } };
    for (const Group &group : m_groups) {
        if (!group.builtIn)
            listing.rows.append(QJsonArray {
                group.name, groupDn(group), group.description, int(group.members.size()) });
    }
    return listing;
}

// The built-in counterpart of groups(), without a member count.
WindowsDemoListing WindowsDemoDirectory::builtIn() const
{
    WindowsDemoListing listing;
    listing.table = QStringLiteral("BuiltIn");
    listing.columns = { { QStringLiteral("Name") }, { QStringLiteral("DN") },
        { QStringLiteral("Description") } };
    for (const Group &group : m_groups) {
        if (group.builtIn)
            listing.rows.append(QJsonArray { group.name, groupDn(group), group.description });
    }
    return listing;
}

// A stopped computer shows an empty LastBoot even though its last boot time is kept.
WindowsDemoListing WindowsDemoDirectory::computers() const
{
    WindowsDemoListing listing;
    listing.table = QStringLiteral("Computers");
    listing.columns = { { QStringLiteral("Name") }, { QStringLiteral("DN") },
        { QStringLiteral("OperatingSystem") }, { QStringLiteral("State") },
        { QStringLiteral("LastBoot"), QStringLiteral("DateTime") } };
    for (const Computer &computer : m_computers) {
        listing.rows.append(
            QJsonArray { computer.name, computerDn(computer), computer.operatingSystem,
                computer.running ? QStringLiteral("Running") : QStringLiteral("Stopped"),
                computer.running ? timeText(computer.lastBoot) : QString() });
    }
    return listing;
}

// error is written only when the DN names no user. Membership is matched by logon name, ignoring
// case. In demo(), alice belongs to Domain Users, Developers and Remote Desktop Users.
std::optional<WindowsDemoListing> WindowsDemoDirectory::memberOf(
    const QString &userDn, QString *error) const
{
    const User *found = user(userDn);
    if (!found) {
        *error = QStringLiteral("No user of %1 has the name \"%2\".").arg(m_name, userDn);
        return std::nullopt;
    }
    WindowsDemoListing listing;
    listing.table = QStringLiteral("MemberOf");
    listing.columns = { { QStringLiteral("Group") }, { QStringLiteral("DN") },
        { QStringLiteral("Description") } };
    for (const Group &group : m_groups) {
        if (group.members.contains(found->logonName, Qt::CaseInsensitive))
            listing.rows.append(QJsonArray { group.name, groupDn(group), group.description });
    }
    return listing;
}

// Only an empty password is refused. An empty return string means the password is acceptable.
QString WindowsDemoDirectory::passwordRule(const QString &password)
{
    if (password.isEmpty())
        return QStringLiteral(
            "The password does not meet the password policy requirements: it may not be empty.");
    return QString();
}

// All checks run before any change, so a refused call leaves the directory as it was. The order
// is: empty logon, length, characters, duplicates, then password.
WindowsDemoOutcome WindowsDemoDirectory::createUser(const QString &logonName,
    const QString &firstName, const QString &lastName, const QString &password,
    const QDateTime &now)
{
    const QString logon = logonName.trimmed();
    if (logon.isEmpty())
        return WindowsDemoOutcome::refused(QStringLiteral("A user needs a logon name."));
    if (logon.size() > LogonLength)
        return WindowsDemoOutcome::refused(
            QStringLiteral("The logon name \"%1\" is longer than %2 characters.")
                .arg(logon)
                .arg(LogonLength));
    // Control characters are refused as well as the listed ones, so "a@b" is rejected.
    for (const QChar c : logon) {
        if (LogonForbidden.contains(c) || c.category() == QChar::Other_Control)
            return WindowsDemoOutcome::refused(QStringLiteral(
                "The logon name \"%1\" holds a character a logon name cannot hold (%2).")
                                                   .arg(logon, LogonForbidden));
    }
    // The common name is "First Last", or the logon name when both are empty.
    QString common = (firstName.trimmed() + QLatin1Char(' ') + lastName.trimmed()).trimmed();
    // First "Alice" with an empty last name gives "Alice". Both names empty trims to an empty
    // string, so the logon name is used instead.
    if (common.isEmpty())
        common = logon;
    // For each existing user, the logon name is checked before the common name, both ignoring
    // case. "ALICE" therefore collides with alice, and "alice adams" collides with Alice Adams.
    for (const User &user : std::as_const(m_users)) {
        if (user.logonName.compare(logon, Qt::CaseInsensitive) == 0)
            return WindowsDemoOutcome::refused(
                QStringLiteral("The logon name \"%1\" is already in use in %2.")
                    .arg(logon, m_name));
        if (user.name.compare(common, Qt::CaseInsensitive) == 0)
            return WindowsDemoOutcome::refused(
                QStringLiteral("An account named \"%1\" already exists in %2.")
                    .arg(common, m_name));
    }
    const QString problem = passwordRule(password);
    if (!problem.isEmpty())
        return WindowsDemoOutcome::refused(problem);

    // Fields not set here keep the User struct's defaults.
    User user;
    user.name = common;
    user.logonName = logon;
    user.firstName = firstName.trimmed();
    user.lastName = lastName.trimmed();
    user.passwordLastSet = now;
    m_users.append(user);
    // The comparison is exact, so only a group named precisely Domain Users gains the new logon.
    for (Group &group : m_groups) {
        if (group.name == DomainUsers)
            group.members.append(logon);
    }
    return WindowsDemoOutcome::done(QStringLiteral("User %1 created.").arg(userDn(user)));
}

// The built-in Administrator is protected by its logon name. The user's logon is purged from every
// group before the user itself is removed.
WindowsDemoOutcome WindowsDemoDirectory::removeUser(const QString &dn)
{
    const User *found = user(dn);
    if (!found)
        return WindowsDemoOutcome::refused(
            QStringLiteral("No user of %1 has the name \"%2\".").arg(m_name, dn));
    const QString logon = found->logonName;
    if (logon.compare(QStringLiteral("Administrator"), Qt::CaseInsensitive) == 0)
        return WindowsDemoOutcome::refused(
            QStringLiteral("The built-in Administrator account cannot be removed."));
    for (Group &group : m_groups)
        group.members.removeIf([&](const QString &member) {
            return member.compare(logon, Qt::CaseInsensitive) == 0;
        });
    // found points into m_users, so its distance from constData() is its index. logon was copied
    // earlier because found dangles once the entry is removed.
    m_users.removeAt(found - m_users.constData());
    return WindowsDemoOutcome::done(QStringLiteral("User %1 removed.").arg(dn));
}

// Both the user and the group must exist. Removing is refused when the user is not a member, and
// adding is refused when the user already is one.
WindowsDemoOutcome WindowsDemoDirectory::changeMembership(
    const QString &dn, const QString &groupDnText, bool remove)
{
    const User *member = user(dn);
    if (!member)
        return WindowsDemoOutcome::refused(
            QStringLiteral("No user of %1 has the name \"%2\".").arg(m_name, dn));
    Group *target = findGroup(groupDnText);
    if (!target)
        return WindowsDemoOutcome::refused(
            QStringLiteral("No group of %1 has the name \"%2\".").arg(m_name, groupDnText));
    const bool isMember = target->members.contains(member->logonName, Qt::CaseInsensitive);
    if (remove) {
        if (!isMember)
            return WindowsDemoOutcome::refused(
                QStringLiteral("%1 is not a member of %2.").arg(member->name, target->name));
        // Removes every case-insensitive match of the logon, not only the first.
        target->members.removeIf([&](const QString &candidate) {
            return candidate.compare(member->logonName, Qt::CaseInsensitive) == 0;
        });
        return WindowsDemoOutcome::done(
            QStringLiteral("%1 removed from %2.").arg(member->name, target->name));
    }
    if (isMember)
        return WindowsDemoOutcome::refused(
            QStringLiteral("%1 is already a member of %2.").arg(member->name, target->name));
    target->members.append(member->logonName);
    return WindowsDemoOutcome::done(
        QStringLiteral("%1 added to %2.").arg(member->name, target->name));
}

WindowsDemoOutcome WindowsDemoDirectory::setPassword(
    const QString &dn, const QString &password, const QDateTime &now)
{
    User *found = findUser(dn);
    if (!found)
        return WindowsDemoOutcome::refused(
            QStringLiteral("No user of %1 has the name \"%2\".").arg(m_name, dn));
    const QString problem = passwordRule(password);
    if (!problem.isEmpty())
        return WindowsDemoOutcome::refused(problem);
    found->passwordLastSet = now;
    return WindowsDemoOutcome::done(QStringLiteral("Password of %1 set.").arg(found->name));
}

// There is no check of the current state, so enabling an enabled account still succeeds.
WindowsDemoOutcome WindowsDemoDirectory::setActive(const QString &dn, bool active)
{
    User *found = findUser(dn);
    if (!found)
        return WindowsDemoOutcome::refused(
            QStringLiteral("No user of %1 has the name \"%2\".").arg(m_name, dn));
    found->active = active;
    return WindowsDemoOutcome::done(QStringLiteral("%1 %2.").arg(
        found->name, active ? QStringLiteral("enabled") : QStringLiteral("disabled")));
}

// Succeeds even when the account was not locked.
WindowsDemoOutcome WindowsDemoDirectory::unlock(const QString &dn)
{
    User *found = findUser(dn);
    if (!found)
        return WindowsDemoOutcome::refused(
            QStringLiteral("No user of %1 has the name \"%2\".").arg(m_name, dn));
    found->locked = false;
    return WindowsDemoOutcome::done(QStringLiteral("%1 unlocked.").arg(found->name));
}

// The loop does not stop at the first match, so the last case-insensitive match wins. Verbs are
// compared case-sensitively.
WindowsDemoOutcome WindowsDemoDirectory::changeComputerState(
    const QString &name, const QString &verb, const QDateTime &now)
{
    Computer *found = nullptr;
    for (Computer &candidate : m_computers) {
        if (candidate.name.compare(name, Qt::CaseInsensitive) == 0)
            found = &candidate;
    }
    if (!found)
        return WindowsDemoOutcome::refused(
            QStringLiteral("No computer of %1 is named \"%2\".").arg(m_name, name));
    if (verb == QLatin1String("Start")) {
        if (found->running)
            return WindowsDemoOutcome::refused(
                QStringLiteral("%1 is already running.").arg(found->name));
        found->running = true;
        found->lastBoot = now;
        return WindowsDemoOutcome::done(QStringLiteral("%1 started.").arg(found->name));
    }
    // Stop keeps lastBoot, which computers() then hides. Restart refreshes it to now.
    if (verb == QLatin1String("Stop") || verb == QLatin1String("Restart")) {
        if (!found->running)
            return WindowsDemoOutcome::refused(
                QStringLiteral("%1 is not running.").arg(found->name));
        if (verb == QLatin1String("Stop")) {
            found->running = false;
            return WindowsDemoOutcome::done(QStringLiteral("%1 shut down.").arg(found->name));
        }
        found->lastBoot = now;
        return WindowsDemoOutcome::done(QStringLiteral("%1 restarted.").arg(found->name));
    }
    return WindowsDemoOutcome::refused(
        QStringLiteral("A computer can be started, stopped or restarted, not \"%1\".").arg(verb));
}
