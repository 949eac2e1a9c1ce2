#include "tools/files/FileManager.h"

#include "platform/Error.h"
#include "platform/Paths.h"
#include "utilities/IcuConvert.h"
#include "utilities/LocalizedStrings.h"
#include "utilities/MessageHelper.h"
#include "utilities/TCUtils.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <unicode/ucsdet.h>
#include <unicode/unistr.h>

#include <cerrno>
#include <memory>
#include <sys/stat.h>

namespace {

[[noreturn]] void raise(const QString &description)
{
    MessageHelper::throwIfErrorRaise(Error(QStringLiteral("FileManager"), 1, description));
}

void writeAtomically(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        raise(file.errorString());
}

std::optional<QString> decodeWith(QStringConverter::Encoding encoding, const QByteArray &bytes)
{
    QStringDecoder decoder(encoding);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// The charset ICU finds most likely for the bytes, converted; nothing when
// it finds none or the conversion fails.
std::optional<QString> detectWithIcu(const QByteArray &bytes)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UCharsetDetector, decltype(&ucsdet_close)> detector(
        ucsdet_open(&status), &ucsdet_close);
    if (U_FAILURE(status))
        return std::nullopt;
    ucsdet_setText(detector.get(), bytes.constData(), int32_t(bytes.size()), &status);
    const UCharsetMatch *match = ucsdet_detect(detector.get(), &status);
    if (U_FAILURE(status) || !match)
        return std::nullopt;
    const char *name = ucsdet_getName(match, &status);
    if (U_FAILURE(status) || !name)
        return std::nullopt;
    const icu::UnicodeString text(bytes.constData(), int32_t(bytes.size()), name);
    if (text.isBogus())
        return std::nullopt;
    return IcuConvert::fromIcu(text);
}

} // namespace

FileInfo FileManager::getHomeDirectory()
{
    return FileInfo(QStringLiteral("Documents"), true, documentsDirectory());
}

QString FileManager::documentsDirectory()
{
    return Paths::documentsDirectory();
}

QString FileManager::joinedPath(const FileInfo &info)
{
    const QString folder = info.hasParent() ? info.parent().fullName() : QString();
    return folder.isEmpty() ? info.name() : QDir(folder).filePath(info.name());
}

QList<FileInfo> FileManager::getChilds(const FileInfo &folder)
{
    const QDir dir(folder.fullName());
    const QFileInfo entry(folder.fullName());
    if (!entry.isDir() || !entry.isReadable())
        raise(LocalizedStrings::FolderNotListed(folder.fullName()));
    QList<FileInfo> children;
    const QStringList names = dir.entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QString &name : names) {
        const QString path = dir.filePath(name);
        FileInfo child(name, QFileInfo(path).isDir(), path);
        child.setParent(folder);
        children.append(child);
    }
    return children;
}

QList<FileInfo> FileManager::getHomeDirectoryContents()
{
    return getChilds(getHomeDirectory());
}

bool FileManager::createDirectory(FileInfo &info)
{
    const QString path = joinedPath(info);
    info.setFullName(path);
    const QFileInfo entry(path);
    if (entry.exists() || entry.isSymLink()) {
        MessageHelper::ShowMessage(LocalizedStrings::FolderExists(), false);
        return false;
    }
    if (::mkdir(QFile::encodeName(path).constData(), 0777) != 0)
        raise(qt_error_string(errno));
    return true;
}

QString FileManager::createDirectoryName(const QString &name)
{
    if (!Paths::isPlainFileName(name))
        return QString();
    const QString path = QDir(documentsDirectory()).filePath(name);
    if (QFileInfo(path).isDir())
        return path;
    return ::mkdir(QFile::encodeName(path).constData(), 0777) == 0 ? path : QString();
}

bool FileManager::isFileExists(const FileInfo &info)
{
    const QFileInfo entry(joinedPath(info));
    return entry.exists() || entry.isSymLink();
}

void FileManager::removeFileInfo(FileInfo &info)
{
    const QString path = joinedPath(info);
    info.setFullName(path);
    const QFileInfo entry(path);
    if (!entry.exists() && !entry.isSymLink())
        return;
    // A link goes as a file would: what it points to stays.
    if (entry.isSymLink() || !entry.isDir()) {
        QFile file(path);
        if (!file.remove())
            raise(file.errorString());
        return;
    }
    if (!QDir(path).removeRecursively())
        raise(LocalizedStrings::FolderNotRemoved(path));
}

void FileManager::writeToTextFile(const FileInfo &info, const QString &content)
{
    writeAtomically(joinedPath(info), content.toUtf8());
}

QString FileManager::readtTextFile(const FileInfo &info)
{
    const QString path = joinedPath(info);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        raise(file.errorString());
    const std::optional<QString> text = decodeText(file.readAll());
    if (!text)
        raise(LocalizedStrings::EncodingNotDetected(info.name()));
    return *text;
}

QString FileManager::writeLogFile(const QString &name, const QString &content)
{
    const QString folder = QDir(documentsDirectory()).filePath(QStringLiteral("logs"));
    QDir().mkpath(folder);
    // A date format of the locale may hold a path separator.
    QString fileName = QStringLiteral("%1_%2.txt")
                           .arg(name, TCUtils::getDateTimeString(QDateTime::currentDateTime()));
    fileName.replace(QLatin1Char('/'), QLatin1Char('-'));
    fileName.replace(QLatin1Char('\\'), QLatin1Char('-'));
    const QString path = QDir(folder).filePath(fileName);
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(content.toUtf8());
        file.commit();
    }
    return path;
}

std::optional<QString> FileManager::decodeText(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return QString();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return decodeWith(QStringConverter::Utf8, bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        return decodeWith(QStringConverter::Utf16, bytes);
    if (std::optional<QString> text = decodeWith(QStringConverter::Utf8, bytes))
        return text;
    return detectWithIcu(bytes);
}

bool FileManager::isNameInside(const QString &folder, const QString &name)
{
    if (!Paths::isPlainFileName(name))
        return false;
    const QFileInfo entry(QDir(folder).filePath(name));
    if (!entry.isSymLink())
        return true;
    // A link is inside when what it leads to is.
    const QString target = entry.canonicalFilePath();
    const QString root = QFileInfo(folder).canonicalFilePath();
    return !target.isEmpty() && !root.isEmpty() && target.startsWith(root + QLatin1Char('/'));
}
