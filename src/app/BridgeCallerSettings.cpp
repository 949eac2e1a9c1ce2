/*
 * Binds one settings object to a delegate: it copies the addresses between the delegate and the
 * bridge client in both directions, and pushes the current preferences' certificate rule to the
 * client. It rewires itself whenever the preferences object is replaced.
 */
#include "app/BridgeCallerSettings.h"

#include "bridge/BridgeCaller.h"
#include "core/Preferences.h"
#include "core/TrelkAppDelegate.h"

void BridgeCallerSettings::bind(TrelkAppDelegate *delegate)
{
    // There is at most one binding per delegate. A second bind on the same delegate finds the
    // direct child and does nothing, and a null delegate is ignored.
    if (delegate
        && !delegate->findChild<BridgeCallerSettings *>(QString(), Qt::FindDirectChildrenOnly))
        new BridgeCallerSettings(delegate);
}

BridgeCallerSettings::BridgeCallerSettings(TrelkAppDelegate *delegate)
    : QObject(delegate)
    , m_delegate(delegate)
{
    // A delegate that names no addresses yet shows the client's; one that
    // does sends them.
    if (delegate->urlBridge().isEmpty() && delegate->urlBridgeMatrix().isEmpty()) {
        const BridgeCaller::Configuration configuration = BridgeCaller::configuration();
        delegate->setUrlBridge(configuration.urlBridge);
        delegate->setUrlBridgeMatrix(configuration.urlBridgeMatrix);
    } else {
        takeAddresses();
    }
    takePreferences();
    connect(delegate, &TrelkAppDelegate::bridgeUrlsChanged, this,
        &BridgeCallerSettings::takeAddresses);
    connect(delegate, &TrelkAppDelegate::currentPreferencesChanged, this,
        &BridgeCallerSettings::takePreferences);
    BridgeCaller::setConfigurationListener(
        this, [this](const BridgeCaller::Configuration &configuration) {
            // Both addresses change before the client hears of them again.
            m_mirroring = true;
            m_delegate->setUrlBridge(configuration.urlBridge);
            m_delegate->setUrlBridgeMatrix(configuration.urlBridgeMatrix);
            m_mirroring = false;
        });
}

void BridgeCallerSettings::takeAddresses()
{
    // The flag is set while the client's own change is being shown in the delegate; writing back
    // then would send a half-updated pair.
    if (m_mirroring)
        return;
    // Starts from the client's whole configuration, so only the two addresses change and other
    // settings, such as the certificate rule, are kept.
    BridgeCaller::Configuration configuration = BridgeCaller::configuration();
    configuration.urlBridge = m_delegate->urlBridge();
    configuration.urlBridgeMatrix = m_delegate->urlBridgeMatrix();
    BridgeCaller::setConfiguration(configuration);
}

void BridgeCallerSettings::takePreferences()
{
    // Drops the link to the previous preferences, so its sslvalidationChanged no longer reaches
    // the client.
    if (m_preferences)
        m_preferences->disconnect(this);
    m_preferences = m_delegate->currentPreferences();
    const auto takeRule = [](bool sslvalidation) {
        BridgeCaller::Configuration configuration = BridgeCaller::configuration();
        configuration.sslvalidation = sslvalidation;
        BridgeCaller::setConfiguration(configuration);
    };
    // Without preferences certificates are checked: the safe rule.
    takeRule(!m_preferences || m_preferences->sslvalidation());
    if (m_preferences)
        connect(m_preferences, &Preferences::sslvalidationChanged, this, takeRule);
}
