#pragma once

#include <QObject>
#include <QPointer>

class Preferences;
class TrelkAppDelegate;

// Keeps the bridge client's configuration in step with an application
// delegate: the addresses calls go to, both ways (the delegate's setters
// reach the client, and the client's resetBridgeUrl shows in the delegate),
// and the certificate rule of the delegate's preferences, now and whenever
// the preferences change. The product delegate binds itself when it is made;
// a test binds a bare delegate the same way. Owned by the delegate (its
// child, so the binding ends with it); main thread only.
class BridgeCallerSettings : public QObject
{
    Q_OBJECT
public:
    static void bind(TrelkAppDelegate *delegate);

private:
    explicit BridgeCallerSettings(TrelkAppDelegate *delegate);
    void takeAddresses();
    void takePreferences();

    TrelkAppDelegate *m_delegate;
    QPointer<Preferences> m_preferences;
    bool m_mirroring = false;
};
