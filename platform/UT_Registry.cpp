/*
 * Turns a root, base path, group and name into an INI file and a key, and moves the value through
 * QSettings. StoreFile picks the file and SettingsKey the key; every writer ends in WriteValue,
 * and every reader opens its store through OpenForReading, all but UT_RegReadInt by way of
 * ReadText. While a UT_RegWriteBatch is in force, writes and deletes go to its kept store if that
 * store is usable, and reach the disk when the batch saves. The folder overrides are the only
 * state that changes between calls.
 */
#include "platform/UT_Registry.h"

#include "platform/PL_CString.h"
#include "platform/UT_RegWriteBatch.h"
#include "platform/UT_QtString.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QSettings>
#include <QtCore/QStandardPaths>
#include <QtCore/QStringList>
#include <QtCore/QVariant>

#include <array>
#include <memory>

namespace {

constexpr char16_t kHexDigits[] = u"0123456789ABCDEF";
const QString kSoftwareComponent = QStringLiteral("Software");
const QString kFileExtension = QStringLiteral(".ini");

std::array<std::filesystem::path, 2> g_folderOverrides;  // by root; empty: the standard folder

std::size_t RootIndex(UT_RegRoot root) { return root == UT_RegRoot::CurrentUser ? 0 : 1; }

// The non-empty components of a key path, "\" and "/" both separating.
QStringList SplitKeyPath(const UT_String& path) {
    QString text = UT_QStringFromWString(path);
    text.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Skipping empty parts makes leading, trailing and doubled separators count for nothing, so
    // "Maker\Product\" and "/Maker/Product" give the same two components.
    return text.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

QString StandardFolder(UT_RegRoot root) {
    if (root == UT_RegRoot::CurrentUser)
        return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // Qt lists these folders in falling priority, the user's own first, so the last one is a
    // system-wide folder.
    const QStringList all = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    return all.isEmpty() ? QString() : all.last();
}

QString StoreFile(UT_RegRoot root, const UT_String& base) {
    QStringList components = SplitKeyPath(base);
    if (!components.isEmpty() && components.first().compare(kSoftwareComponent, Qt::CaseInsensitive) == 0)
        components.removeFirst();
    // An empty base, or "Software" alone, leaves nothing to name a file. The empty result makes
    // writers fail and readers act as for an unreadable store.
    if (components.isEmpty()) return {};
    const std::filesystem::path& override = g_folderOverrides[RootIndex(root)];
    const QString folder = override.empty() ? StandardFolder(root) : QString::fromStdString(override.string());
    if (folder.isEmpty()) return {};
    // The extension is appended rather than put in place of a suffix, so the ".0" of "Product 2.0"
    // stays in the file name.
    return folder + QLatin1Char('/') + components.join(QLatin1Char('/')) + kFileExtension;
}

// The key inside the file: the group's components, then the name's.
QString SettingsKey(const UT_String& group, const UT_String& name) {
    QStringList components = SplitKeyPath(group);
    components += SplitKeyPath(name);
    return components.join(QLatin1Char('/'));
}

// The store of a base key for reading; null when it cannot be read.
std::unique_ptr<QSettings> OpenForReading(UT_RegRoot root, const UT_String& base) {
    const QString file = StoreFile(root, base);
    if (file.isEmpty()) return nullptr;
    // This is a separate object from the one a batch keeps, but QSettings objects on the same file
    // in one process share their unsaved changes, which is how a read sees a batch's writes. A
    // file that does not exist opens without error and simply holds no values.
    auto settings = std::make_unique<QSettings>(file, QSettings::IniFormat);
    if (settings->status() != QSettings::NoError) return nullptr;
    return settings;
}

bool WriteValue(UT_RegRoot root, const UT_String& base, const UT_String& group, const UT_String& name,
                const QVariant& value) {
    const QString file = StoreFile(root, base);
    const QString key = SettingsKey(group, name);
    if (file.isEmpty() || key.isEmpty()) return false;
    // Done before the batch is asked, so that the folder also exists when the batch saves later.
    // mkpath succeeds as well when the folder is already there.
    if (!QDir().mkpath(QFileInfo(file).absolutePath())) return false;
    // Inside a batch the value waits in the kept store for the batch's save.
    if (QSettings* kept = UT_RegWriteBatch::StoreFor(file)) {
        kept->setValue(key, value);
        // True here means that the value was accepted in memory; a save that fails later shows
        // only in the result of the batch's Commit.
        return kept->status() == QSettings::NoError;
    }
    QSettings settings(file, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError) return false;
    settings.setValue(key, value);
    // Saves now instead of in the destructor, because the status checked next must already tell
    // how the save went.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

// The value as text; nothing when it is missing or the store cannot be read.
std::optional<QString> ReadText(UT_RegRoot root, const UT_String& base, const UT_String& group,
                                const UT_String& name) {
    const auto settings = OpenForReading(root, base);
    const QString key = SettingsKey(group, name);
    if (!settings || key.isEmpty()) return std::nullopt;
    const QVariant value = settings->value(key);
    // Invalid means that the key is missing. A stored empty text is valid and goes on, so callers
    // can tell the two apart.
    if (!value.isValid()) return std::nullopt;
    // An unquoted text with commas, written by hand, reads as a list.
    if (value.typeId() == QMetaType::QStringList) return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}

// '0' is 48, so '7' (55) gives 7. Letters have 55 taken off: 'A' (65) gives 10, and 'f' is first
// raised to 'F' (70) and gives 15.
int HexValue(char16_t c) {
    if (c < u'9' + 1) return c - 48;
    const char16_t upper = (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - (u'a' - u'A')) : c;
    return upper - 55;
}

}  // namespace

// Takes effect from the next call that builds a file name. Values that a batch already holds stay
// with the file they were written for, since its stores are kept by full file name.
void UT_RegSetStoreFolder(UT_RegRoot root, const std::filesystem::path& folder) {
    g_folderOverrides[RootIndex(root)] = folder;
}

std::filesystem::path UT_RegGetStoreFile(UT_RegRoot root, const UT_String& base) {
    return std::filesystem::path(StoreFile(root, base).toStdString());
}

UT_String UT_BytesToHex(const std::string& bytes) {
    UT_String text;
    text.reserve(2 * bytes.size());
    for (const char byte : bytes) {
        // char may be signed, so a byte such as 0xE9 could be negative and index outside the digit
        // table. As unsigned it gives 14 and 9, hence "E9".
        const auto value = static_cast<unsigned char>(byte);
        text += kHexDigits[value >> 4];
        text += kHexDigits[value & 0x0F];
    }
    return text;
}

std::string UT_HexToBytes(const UT_String& text) {
    std::string bytes;
    bytes.reserve(text.size() / 2);
    // Testing i + 1 rather than size() - 1 keeps an empty text from wrapping the unsigned size.
    // "4F7" gives one byte, 4 * 16 + 15 = 79, and the lone "7" is dropped.
    for (std::size_t i = 0; i + 1 < text.size(); i += 2)
        bytes += static_cast<char>(HexValue(text[i]) * 16 + HexValue(text[i + 1]));
    return bytes;
}

bool UT_RegWriteInt(UT_RegRoot root, const UT_String& base, const UT_String& group, const UT_String& name,
                    std::int32_t value) {
    return WriteValue(root, base, group, name, QVariant(static_cast<int>(value)));
}

bool UT_RegWriteString(UT_RegRoot root, const UT_String& base, const UT_String& group, const UT_String& name,
                       const UT_String& text) {
    return WriteValue(root, base, group, name, QVariant(UT_QStringFromWString(text)));
}

bool UT_RegWriteHexBinary(UT_RegRoot root, const UT_String& base, const UT_String& group,
                          const UT_String& name, const std::string& bytes) {
    return UT_RegWriteString(root, base, group, name, UT_BytesToHex(bytes));
}

bool UT_RegWriteBinary(UT_RegRoot root, const UT_String& base, const UT_String& group, const UT_String& name,
                       const void* bytes, std::size_t size) {
    // Null is accepted only with size 0, which stores an empty text; UT_RegReadBinary later
    // reports such a value as nothing.
    if (bytes == nullptr && size != 0) return false;
    const std::string data = size == 0 ? std::string() : std::string(static_cast<const char*>(bytes), size);
    return UT_RegWriteHexBinary(root, base, group, name, data);
}

bool UT_RegWritePath(UT_RegRoot root, const UT_String& base, const UT_String& group, const UT_String& name,
                     const PL_FileSpec& path) {
    PL_CString stored;
    // Only the result of StoreTo matters here: it decides whether the path's text or an empty one
    // is written, and what it puts in stored is dropped.
    const UT_String text = path.StoreTo(stored) == 0 ? path.GetString() : UT_String();
    return UT_RegWriteString(root, base, group, name, text);
}

std::int32_t UT_RegReadInt(UT_RegRoot root, const UT_String& base, const UT_String& group,
                           const UT_String& name, std::int32_t defaultValue) {
    const auto settings = OpenForReading(root, base);
    const QString key = SettingsKey(group, name);
    // ReadText is not used here because it answers alike for an unreadable store and a missing
    // value, while this method gives 0 for the first and the default for the second. A base or key
    // that names nothing also gives 0.
    if (!settings || key.isEmpty()) return 0;
    const QVariant value = settings->value(key);
    if (!value.isValid()) return defaultValue;
    bool ok = false;
    // Parsed as 64 bits first, so that 4294967295 is still a number and becomes -1 in the cast
    // below. Text beyond the 64-bit range fails to parse and gives the default.
    const qlonglong number = value.toString().trimmed().toLongLong(&ok);
    // Like a 32-bit registry number, only the low 32 bits of a larger one are kept.
    return ok ? static_cast<std::int32_t>(static_cast<std::uint32_t>(number)) : defaultValue;
}

UT_String UT_RegReadString(UT_RegRoot root, const UT_String& base, const UT_String& group,
                           const UT_String& name, const UT_String& defaultValue) {
    const std::optional<QString> text = ReadText(root, base, group, name);
    // The default goes back as it was passed; only stored text has its NUL units removed.
    if (!text) return defaultValue;
    UT_String result = UT_WStringFromQString(*text);
    std::erase(result, u'\0');
    return result;
}

std::optional<std::string> UT_RegReadBinary(UT_RegRoot root, const UT_String& base, const UT_String& group,
                                            const UT_String& name) {
    const std::optional<QString> text = ReadText(root, base, group, name);
    if (!text || text->isEmpty()) return std::nullopt;
    std::string bytes = UT_HexToBytes(UT_WStringFromQString(*text));
    // A text of a single character holds no full pair and decodes to no bytes, which counts as no
    // value.
    if (bytes.empty()) return std::nullopt;
    return bytes;
}

std::string UT_RegReadHexBinary(UT_RegRoot root, const UT_String& base, const UT_String& group,
                                const UT_String& name, const std::string& defaultValue) {
    const UT_String text = UT_RegReadString(root, base, group, name, UT_String());
    // The default depends on the text, not on the decoded bytes: a stored single character is not
    // empty, so it gives an empty result and not the default.
    return text.empty() ? defaultValue : UT_HexToBytes(text);
}

PL_FileSpec UT_RegReadPath(UT_RegRoot root, const UT_String& base, const UT_String& group,
                           const UT_String& name, const PL_FileSpec& defaultPath) {
    // The default stands in only for a missing value. The empty text that UT_RegWritePath stores
    // for a path not on disk is a value, so it does not bring the default back.
    const UT_String text = UT_RegReadString(root, base, group, name, defaultPath.GetString());
    PL_FileSpec path;
    [[maybe_unused]] const int refused = path.SetPath(text);  // a refused text leaves the path empty
    return path;
}

void UT_RegDelete(UT_RegRoot root, const UT_String& base, const UT_String& group, const UT_String& name) {
    const QString file = StoreFile(root, base);
    const QString key = SettingsKey(group, name);
    // The check on the key matters: QSettings::remove with an empty key would clear the whole
    // file.
    if (file.isEmpty() || key.isEmpty()) return;
    // A batch's store may hold values that are not in the file yet.
    if (QSettings* kept = UT_RegWriteBatch::StoreFor(file)) {
        kept->remove(key);
        return;
    }
    if (!QFileInfo::exists(file)) return;
    QSettings settings(file, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError) return;
    // Removes the value of this name and also everything below it, so one call deals with a value
    // and a sub-group alike.
    settings.remove(key);
    settings.sync();
}
