#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// Points every folder and the settings file at `root` and forgets what an
// earlier test left in the process (registered defaults, the device profile).
// The vendor address goes to a closed local port (an address given in the
// environment is dropped), so nothing a test starts ever leaves the machine.
// Test programs reach it through FreshAppRoot.
void useFreshAppRoot(const QString &root);

// The folder that OSTRADA_GRAB_DIR names, where tests leave pictures of what
// they showed; empty when it is not set, and then no picture is written.
QString pictureFolder();
// Saves a picture of the widget as `file` in the picture folder (made when
// missing). Without a picture folder it writes nothing and answers true;
// false only when a picture was asked for and could not be saved.
bool savePicture(QWidget *widget, const QString &file);

// The alerts on screen, each as "title: message", oldest first.
QStringList alertTexts();
