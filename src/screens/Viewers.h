#pragma once

#include <QGenericArgument>
#include <QObject>
#include <QString>

#include <functional>

// The viewers of the view layer (file preview, browser, video page) as the
// screens below it open them: made by their registered names, with the
// user told when one is not there. Class methods only; main thread only.
class Viewers
{
public:
    // The viewer of that registered name made with those constructor
    // arguments; null, after an error alert, when it cannot be made. The
    // caller owns it until it is shown.
    static QObject *make(const QString &className, QGenericArgument first = QGenericArgument(),
        QGenericArgument second = QGenericArgument(), QGenericArgument third = QGenericArgument(),
        QGenericArgument fourth = QGenericArgument());

    // Why a viewer of that name cannot be made in this process (the web
    // pages, while the web engine would refuse to start), or empty: make()
    // then tells the user so, and makes nothing. The application sets it.
    using Refusal = std::function<QString(const QString &className)>;
    static void setRefusal(Refusal refusal);

    // Previews the file from the screen (a cloud document by its name) with
    // the file preview's own way in; says so when there is no preview.
    static void showPreview(const QString &file, bool cloud, QObject *screen);
};
