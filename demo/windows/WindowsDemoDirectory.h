#pragma once

#include "demo/windows/WindowsDemoListing.h"
#include "demo/windows/WindowsDemoOutcome.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One directory domain of the demo Windows machine: its users, its groups
// (the domain's own and the built-in ones), who is a member of which, and
// its computers. Everything is found by distinguished name ("CN=Alice
// Adams,CN=Users,DC=demo,DC=local"), compared ignoring case as a directory
// does; a user's password is never kept, only when it was last set.
//
// The two demo domains are DEMO (demo.local) and LAB (lab.local). A plain
// value owned by the demo machine; one thread at a time.
class WindowsDemoDirectory
{
public:
    struct User
    {
        QString name; // the common name, "First Last"
        QString logonName;
        QString firstName;
        QString lastName;
        bool active = true;
        bool locked = false;
        QDateTime passwordLastSet; // null: never
    };

    struct Group
    {
        QString name;
        QString description;
        bool builtIn = false;
        QStringList members; // logon names
    };

    struct Computer
    {
        QString name;
        QString container; // "CN=Computers" or "OU=Domain Controllers"
        QString operatingSystem;
        bool running = true;
        QDateTime lastBoot;
    };

    WindowsDemoDirectory(QString name, QString dnsName);
    static WindowsDemoDirectory demo(const QDateTime &now);
    static WindowsDemoDirectory lab(const QDateTime &now);

    QString name() const { return m_name; }
    QString dnsName() const { return m_dnsName; }
    // Whether the text names this domain: its name or its DNS name, in any
    // letter case.
    bool isNamed(const QString &domain) const;
    // "DC=demo,DC=local".
    QString baseDn() const;

    // The lists (columns as the bridge answers them; the app reads Name, DN,
    // IsActive, IsLocked and Group).
    WindowsDemoListing users() const;
    WindowsDemoListing groups() const;
    WindowsDemoListing builtIn() const;
    WindowsDemoListing computers() const;
    // The groups the user is a member of (Group, DN, Description); nothing
    // when no user has that name, with the reason in *error.
    std::optional<WindowsDemoListing> memberOf(const QString &userDn, QString *error) const;

    // The changes. `password` is the clear text the bridge read from the
    // wire; it is checked and forgotten.
    WindowsDemoOutcome createUser(const QString &logonName, const QString &firstName,
        const QString &lastName, const QString &password, const QDateTime &now);
    WindowsDemoOutcome removeUser(const QString &userDn);
    // `remove` false adds the user to the group, true removes it.
    WindowsDemoOutcome changeMembership(
        const QString &userDn, const QString &groupDn, bool remove);
    WindowsDemoOutcome setPassword(
        const QString &userDn, const QString &password, const QDateTime &now);
    WindowsDemoOutcome setActive(const QString &userDn, bool active);
    WindowsDemoOutcome unlock(const QString &userDn);
    // "Start", "Stop" or "Restart" a computer of the domain, by name.
    WindowsDemoOutcome changeComputerState(
        const QString &name, const QString &verb, const QDateTime &now);

    // "DEMO\alice" for the user of that name; empty when there is none.
    QString accountOf(const QString &userDn) const;
    const User *user(const QString &userDn) const;
    const Group *group(const QString &groupDn) const;
    QString userDn(const User &user) const;
    QString groupDn(const Group &group) const;
    // A common name as a distinguished name holds it: , + " \ < > ; = and a
    // leading # or blank (and a trailing blank) escaped with a backslash.
    static QString escapeName(const QString &name);

private:
    User *findUser(const QString &userDn);
    Group *findGroup(const QString &groupDn);
    QString computerDn(const Computer &computer) const;
    static QString passwordRule(const QString &password);

    QString m_name;
    QString m_dnsName;
    QList<User> m_users;
    QList<Group> m_groups;
    QList<Computer> m_computers;
};
