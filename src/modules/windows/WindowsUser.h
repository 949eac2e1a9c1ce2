#pragma once

#include <QMetaType>
#include <QObject>
#include <QString>

// A directory user to be created: the new-user form edits it and the
// create call reads it. The password is in the clear while the form is
// open; nothing of it is stored. Value record; main thread.
class WindowsUser
{
    Q_GADGET
    Q_PROPERTY(QString firstName MEMBER firstName)
    Q_PROPERTY(QString lastName MEMBER lastName)
    Q_PROPERTY(QString logonName MEMBER logonName)
    Q_PROPERTY(QString password MEMBER password)
public:
    QString firstName;
    QString lastName;
    QString logonName;
    QString password;
};

Q_DECLARE_METATYPE(WindowsUser)
