/*
 * Before QSettings reads or writes its file, creates the file's folder, creates the file itself
 * when missing, and sets its mode to read and write for the owner only.
 */
#include "platform/AppSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
void keepPrivate(const QString &fileName)
{
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    const QByteArray native = QFile::encodeName(fileName);
    const int fd = ::open(native.constData(), O_RDONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    ::fchmod(fd, S_IRUSR | S_IWUSR);
    ::close(fd);
}
} // namespace

AppSettings::AppSettings(QObject *parent)
    : QSettings(parent)
{
    keepPrivate(fileName());
}
