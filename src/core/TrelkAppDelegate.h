#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class Preferences;

// The application-wide access point: preferences, bridge addresses and the
// other objects that live for the whole run. One instance per process, made
// by main() (or by a test) and reached through ApplicationDelegate().
// Main thread only, except for reading the preferences.
class TrelkAppDelegate : public QObject
{
    Q_OBJECT
public:
    explicit TrelkAppDelegate(QObject *parent = nullptr);
    ~TrelkAppDelegate() override;

    // The running delegate; nullptr before one exists.
    static TrelkAppDelegate *ApplicationDelegate();

    Preferences *currentPreferences() const;
    void setCurrentPreferences(Preferences *preferences);

    QString urlBridge() const { return m_urlBridge; }
    void setUrlBridge(const QString &url) { m_urlBridge = url; }
    QString urlBridgeMatrix() const { return m_urlBridgeMatrix; }
    void setUrlBridgeMatrix(const QString &url) { m_urlBridgeMatrix = url; }

private:
    QPointer<Preferences> m_preferences;
    QString m_urlBridge;
    QString m_urlBridgeMatrix;
};
