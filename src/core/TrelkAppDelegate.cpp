#include "TrelkAppDelegate.h"

#include "Preferences.h"

namespace {
TrelkAppDelegate *runningDelegate = nullptr;
}

TrelkAppDelegate::TrelkAppDelegate(QObject *parent) : QObject(parent)
{
    runningDelegate = this;
}

TrelkAppDelegate::~TrelkAppDelegate()
{
    if (runningDelegate == this)
        runningDelegate = nullptr;
}

TrelkAppDelegate *TrelkAppDelegate::ApplicationDelegate()
{
    return runningDelegate;
}

Preferences *TrelkAppDelegate::currentPreferences() const
{
    return m_preferences;
}

void TrelkAppDelegate::setCurrentPreferences(Preferences *preferences)
{
    if (preferences && !preferences->parent())
        preferences->setParent(this);
    m_preferences = preferences;
}
