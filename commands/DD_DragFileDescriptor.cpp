/*
 * Turns file names into drag descriptors. DD_SplitUriList cuts uri-list data into lines; the
 * external descriptor's constructor then decodes each line with DD_DecodeUriEntry and keeps the
 * paths the installed importer accepts. Files chosen in a dialog skip both decoding and filter. A
 * library file is judged by its extension alone, tested in a fixed order against templates,
 * images, sounds and movies.
 */
#include "commands/DD_DragFileDescriptor.h"

#include "commands/DC_FileImporter.h"

#include "bitmap/BM_ImageFiles.h"

#include "platform/UT_Config.h"
#include "platform/UT_QtString.h"

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QString>
#include <QtCore/QUrl>

namespace {

// Configuration string of the template file extension, and its value when none is installed.
constexpr std::int32_t kTemplateExtensionString = 6;
constexpr char16_t kDefaultTemplateExtension[] = u"kwy";
constexpr char16_t kMovieExtension[] = u"swf";

// What the general importer takes from outside: every kind it imports into cells.
constexpr std::int32_t kExternalCategories = DC_FileImporter::kFlashCategory | DC_FileImporter::kImageCategory |
                                             DC_FileImporter::kSoundCategory | DC_FileImporter::kVectorCategory |
                                             DC_FileImporter::kMovieCategory;

bool sameExtension(const UT_String& a, const UT_String& b) {
    return UT_QStringFromWString(a).compare(UT_QStringFromWString(b), Qt::CaseInsensitive) == 0;
}

// Looked up anew on each call; a missing configuration and an empty setting both fall back to the
// default.
UT_String templateExtension() {
    const UT_Config* config = UT_Config::Instance();
    const UT_String configured = config != nullptr ? config->GetString(kTemplateExtensionString) : UT_String();
    return configured.empty() ? UT_String(kDefaultTemplateExtension) : configured;
}

// Qt's suffix is the text after the last dot, so "a.tar.gz" is judged as "gz". A name without a
// suffix is refused, and so is every path while no importer is installed.
bool isImportable(const UT_String& path) {
    DC_FileImporter* importer = DC_GetFileImporter();
    if (importer == nullptr) return false;
    const QString suffix = QFileInfo(UT_QStringFromWString(path)).suffix();
    return !suffix.isEmpty() && importer->IsImportable(UT_WStringFromQString(suffix), kExternalCategories);
}

}  // namespace

DD_DragExternalFileDescriptor::DD_DragExternalFileDescriptor(std::span<const UT_String> uriLines) {
    for (const UT_String& line : uriLines) {
        std::optional<UT_String> path = DD_DecodeUriEntry(line);
        if (path && isImportable(*path)) m_paths.push_back(std::move(*path));
    }
}

// Fills m_paths directly, so the importer's filter in the other constructor is not applied.
std::unique_ptr<DD_DragExternalFileDescriptor> DD_DragExternalFileDescriptor::FromChosenPaths(
    std::vector<UT_String> paths) {
    auto chosen = std::make_unique<DD_DragExternalFileDescriptor>();
    chosen->m_paths = std::move(paths);
    return chosen;
}

// The first match wins: with "png" configured as the template extension, a "png" file becomes a
// template and not an image. Without an importer the sound test is skipped, but the others still
// run.
std::unique_ptr<DD_DragFileDescriptor> DD_CreateFileDescriptorForExtension(const UT_String& extension) {
    if (extension.empty()) return nullptr;
    if (sameExtension(extension, templateExtension())) return std::make_unique<DD_DragTemplateFileDescriptor>();
    if (BM_IsImportableImageExtension(extension)) return std::make_unique<DD_DragImageFileDescriptor>();
    DC_FileImporter* importer = DC_GetFileImporter();
    if (importer != nullptr && importer->IsImportable(extension, DC_FileImporter::kSoundCategory))
        return std::make_unique<DD_DragSoundFileDescriptor>();
    if (sameExtension(extension, kMovieExtension)) return std::make_unique<DD_DragMovieFileDescriptor>();
    return nullptr;
}

// A fresh object of the same class is a full copy, since these descriptors add no fields. The
// tests are for the exact class, so a plain DD_DragFileDescriptor yields null.
std::unique_ptr<DD_DragFileDescriptor> DD_CopyFileDescriptor(const DD_DragObjectDescriptor& descriptor) {
    if (descriptor.IsExactly(*DD_FindDragObjectType(DD_DragTemplateFileDescriptor::kTypeName)))
        return std::make_unique<DD_DragTemplateFileDescriptor>();
    if (descriptor.IsExactly(*DD_FindDragObjectType(DD_DragMovieFileDescriptor::kTypeName)))
        return std::make_unique<DD_DragMovieFileDescriptor>();
    if (descriptor.IsExactly(*DD_FindDragObjectType(DD_DragSoundFileDescriptor::kTypeName)))
        return std::make_unique<DD_DragSoundFileDescriptor>();
    if (descriptor.IsExactly(*DD_FindDragObjectType(DD_DragImageFileDescriptor::kTypeName)))
        return std::make_unique<DD_DragImageFileDescriptor>();
    return nullptr;
}

std::optional<UT_String> DD_DecodeUriEntry(const UT_String& line) {
    const QString text = UT_QStringFromWString(line).trimmed();
    // Lines of a uri-list that begin with "#" are comments.
    if (text.isEmpty() || text.startsWith(u'#')) return std::nullopt;
    const QUrl url = QUrl::fromEncoded(text.toUtf8(), QUrl::StrictMode);
    if (!url.isValid() || !url.isLocalFile()) return std::nullopt;
    const QString path = url.toLocalFile();
    // An escaped NUL would cut the path short wherever it reaches the file system. The path must
    // start at the root: Qt calls a resource path (":...") absolute too.
    if (path.isEmpty() || path.contains(QChar(u'\0')) || !path.startsWith(u'/') || !QDir::isAbsolutePath(path))
        return std::nullopt;
    return UT_WStringFromQString(path);
}

// For "a\r\n\r\nb" the result is "a\r", "\r" and "b": a line holding just a carriage return is not
// empty here, and DD_DecodeUriEntry drops it after trimming.
std::vector<UT_String> DD_SplitUriList(std::span<const char> data) {
    std::vector<UT_String> lines;
    const QString text = QString::fromUtf8(data.data(), static_cast<qsizetype>(data.size()));
    for (const QStringView piece : QStringView(text).split(u'\n', Qt::SkipEmptyParts))
        lines.push_back(UT_WStringFromQString(piece.toString()));
    return lines;
}
