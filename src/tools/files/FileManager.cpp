#include "tools/files/FileManager.h"

#include "platform/Error.h"
#include "platform/Paths.h"
#include "utilities/LocalizedStrings.h"
#include "utilities/MessageHelper.h"
#include "utilities/TCUtils.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <unicode/ucnv.h>
#include <unicode/ucsdet.h>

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

// The text, or nothing when the bytes are not wholly in the encoding. A
// sequence cut off at the end is an error too: a stateful decoder would keep
// it for more bytes that never come, and lose it (a Latin-1 "caf\xE9" read as
// UTF-8 would be "caf").
std::optional<QString> decodeWith(QStringConverter::Encoding encoding, QByteArrayView bytes)
{
    if (encoding == QStringConverter::Utf16 && bytes.size() % 2 != 0)
        return std::nullopt;
    // UTF-8's mark has been taken off by the caller: a second one is text.
    const QStringConverter::Flags flags = encoding == QStringConverter::Utf8
        ? QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom
        : QStringConverter::Flags(QStringConverter::Flag::Stateless);
    QStringDecoder decoder(encoding, flags);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// The bytes in the named charset; nothing when a sequence of them has no
// character there (where ICU would otherwise put a substitute).
std::optional<QString> convertStrictly(const char *charset, const QByteArray &bytes)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UConverter, decltype(&ucnv_close)> converter(
        ucnv_open(charset, &status), &ucnv_close);
    if (U_FAILURE(status))
        return std::nullopt;
    ucnv_setToUCallBack(
        converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    const auto convert = [&](QString &text) {
        return ucnv_toUChars(converter.get(), reinterpret_cast<UChar *>(text.data()),
            int32_t(text.size()), bytes.constData(), int32_t(bytes.size()), &status);
    };
    QString text(bytes.size() + 1, Qt::Uninitialized);
    int32_t length = convert(text);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        status = U_ZERO_ERROR;
        text.resize(length + 1);
        length = convert(text);
    }
    if (U_FAILURE(status))
        return std::nullopt;
    text.truncate(length);
    return text;
}

// Text that is neither UTF-8 nor marked. ICU's guesses, likeliest first,
// less those that cannot be: UTF-8 (the caller found the bytes are not),
// one that has no character for some of the bytes, UTF-16 or UTF-32 without
// a mark guessed only because the byte count allows it. ICU needs more than
// a few letters to tell a single-byte charset: text without control
// characters that none of its guesses reads is taken as Windows Latin-1
// (ISO 8859-1 with its letters in 0x80-0x9F), whose letters such short
// texts usually are. Nothing when none of these reads the bytes.
std::optional<QString> detectCharset(const QByteArray &bytes)
{
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UCharsetDetector, decltype(&ucsdet_close)> detector(
        ucsdet_open(&status), &ucsdet_close);
    if (U_FAILURE(status))
        return std::nullopt;
    ucsdet_setText(detector.get(), bytes.constData(), int32_t(bytes.size()), &status);
    int32_t count = 0;
    const UCharsetMatch **matches = ucsdet_detectAll(detector.get(), &count, &status);
    for (int32_t i = 0; U_SUCCESS(status) && matches && i < count; ++i) {
        const char *name = ucsdet_getName(matches[i], &status);
        const int32_t confidence = ucsdet_getConfidence(matches[i], &status);
        if (U_FAILURE(status) || !name)
            break;
        const QByteArrayView charset(name);
        if (charset == "UTF-8"
            || ((charset.startsWith("UTF-16") || charset.startsWith("UTF-32"))
                && confidence <= 10))
            continue;
        if (std::optional<QString> text = convertStrictly(name, bytes))
            return text;
    }
    for (const char byte : bytes) {
        const uchar c = uchar(byte);
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f')
            return std::nullopt;
    }
    return convertStrictly("windows-1252", bytes);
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
    // An item without a folder is one of Documents, where the dialogs that
    // make such items check their names.
    const QString folder = info.hasParent() ? info.parent().fullName() : documentsDirectory();
    return Paths::entryPath(folder, info.name());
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
        const QString path = Paths::entryPath(folder.fullName(), name);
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
    const QString path = Paths::entryPath(documentsDirectory(), name);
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
    const QString folder = Paths::entryPath(documentsDirectory(), QStringLiteral("logs"));
    QDir().mkpath(folder);
    // A date format of the locale may hold a path separator.
    QString fileName = QStringLiteral("%1_%2.txt")
                           .arg(name, TCUtils::getDateTimeString(QDateTime::currentDateTime()));
    fileName.replace(QLatin1Char('/'), QLatin1Char('-'));
    fileName.replace(QLatin1Char('\\'), QLatin1Char('-'));
    const QString path = Paths::entryPath(folder, fileName);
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
    std::optional<QString> text;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        text = decodeWith(QStringConverter::Utf8, QByteArrayView(bytes).sliced(3));
    else if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        text = decodeWith(QStringConverter::Utf16, bytes);
    else
        text = decodeWith(QStringConverter::Utf8, bytes);
    // Bytes that do not decode as their mark or UTF-8 say are in another
    // encoding.
    return text ? text : detectCharset(bytes);
}

bool FileManager::isNameInside(const QString &folder, const QString &name)
{
    if (!Paths::isPlainFileName(name))
        return false;
    const QFileInfo entry(Paths::entryPath(folder, name));
    if (!entry.isSymLink())
        return true;
    // A link is inside when what it leads to is.
    const QString target = entry.canonicalFilePath();
    const QString root = QFileInfo(folder).canonicalFilePath();
    return !target.isEmpty() && !root.isEmpty() && target.startsWith(root + QLatin1Char('/'));
}
