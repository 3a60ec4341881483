#include "bitmap/BM_KwyBitmap.h"

#include "bitmap/BM_ImageFiles.h"
#include "bitmap/BM_PixelFormatConversion.h"
#include "bitmap/BM_PixelMap.h"

#include "bitmap/detail/imageFormatNames.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_ErrorCollector.h"
#include "persistence/DB_Exception.h"
#include "persistence/DB_File.h"
#include "persistence/DB_FileObserver.h"
#include "persistence/DB_FileWrappers.h"

#include "platform/PR_Preferences.h"
#include "platform/QT_Exception.h"
#include "platform/UT_Cache.h"
#include "platform/UT_FormatString.h"
#include "platform/UT_StringUtils.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr char16_t kKwyCacheExtension[] = u"tga";

// Whether path names a file that can be read.
bool isReadableFile(const PL_FileSpec& path) { return path.IsSet() && path.IsFile() && path.CheckAccess() == 0; }

// Whether path lies inside folder once both are resolved (symbolic links followed, "." and
// ".." applied): a recorded path never leads out of the folder it must stay in.
bool liesInside(const UT_String& path, const UT_String& folder) {
    namespace fs = std::filesystem;
    if (path.empty() || folder.empty()) return false;
    std::error_code error;
    const fs::path resolvedPath = fs::weakly_canonical(fs::path(std::u16string(path)), error);
    if (error) return false;
    const fs::path resolvedFolder = fs::weakly_canonical(fs::path(std::u16string(folder)), error);
    if (error) return false;
    const fs::path relative = resolvedPath.lexically_relative(resolvedFolder);
    if (relative.empty() || relative == ".") return false;
    return *relative.begin() != "..";
}

// The file name of a recorded cache file, safe to use in this run's cache folder: the text
// after the last separator, refused when it is no valid name, with control characters
// replaced and the extension "tga". Empty when nothing usable is left.
UT_String cacheFileName(const UT_String& recorded) {
    const std::size_t slash = recorded.find_last_of(u"/\\");
    UT_String name = slash == UT_String::npos ? recorded : recorded.substr(slash + 1);
    if (name.empty() || name == u"." || name == u".." || !IsValidFileName(name)) return {};
    for (char16_t& c : name)
        if (c < u' ' || c == 0x7F) c = u'_';
    const std::size_t dot = name.rfind(u'.');
    if (dot == UT_String::npos || dot == 0) name += u'.';
    else name.resize(dot + 1);
    return name + kKwyCacheExtension;
}

// Whether both names end in the same extension, ignoring case.
bool sameExtension(const UT_String& a, const UT_String& b) {
    const auto lower = [](const UT_String& name) {
        return bitmap_detail::asciiLower(UT_CStringFromWString(PL_FileSpec(name).GetExtension()));
    };
    return lower(a) == lower(b);
}

// The image writer's key for the target's extension: its first three letters, as the writers
// are listed (BM_GetGraphicsExporters).
std::string writerFor(const PL_FileSpec& target) {
    constexpr std::size_t kWriterKeyLength = 3;
    return bitmap_detail::asciiLower(UT_CStringFromWString(target.GetExtension())).substr(0, kWriterKeyLength);
}

// A new cache file name given the target's extension; empty when the cache has no folder.
UT_String picturePathFor(const UT_String& cacheName, const PL_FileSpec& target) {
    if (cacheName.empty()) return {};
    PL_FileSpec name(cacheName);
    name.SetExtension(target.GetExtension());
    return name.GetString();
}

// Adds "the image cannot be saved" with the file's name to the current error collector and
// throws it.
[[noreturn]] void throwCannotSave(const UT_String& file) {
    const std::size_t slash = file.find_last_of(u'/');
    const UT_String text =
        UT_FormatWString(DB_GetString("IDS_DB_CANT_SAVE_IMAGE"), slash == UT_String::npos ? file : file.substr(slash + 1));
    DB_GetCurrentErrorCollector()->AddError(text);
    throw DB_Exception(text);
}

void reportMissingImage(const UT_String& cacheFile, const UT_String& sourceFile) {
    const UT_String& shown = sourceFile.empty() ? cacheFile : sourceFile;
    const std::size_t slash = shown.find_last_of(u"/\\");
    const UT_String name = slash == UT_String::npos ? shown : shown.substr(slash + 1);
    DB_GetCurrentErrorCollector()->AddError(UT_FormatWString(DB_GetString("IDS_DB_CANT_LOAD_IMAGE"), name));
}

template <class P>
std::unique_ptr<BM_UncompressedBitmap> readRows(DB_Archive& archive, std::uint32_t byteCount, std::int32_t width,
                                                std::int32_t height) {
    const std::int64_t rowBytes = BM_PixelMap<P>::AlignedRowBytes(width, BM_PixelMap<P>::kRowAlignment);
    if (static_cast<std::int64_t>(byteCount) < rowBytes * height) archive.ThrowUnexpectedData();
    archive.CheckAvailable(byteCount);
    std::unique_ptr<std::uint8_t[]> block(new std::uint8_t[byteCount]);  // owned here until the map takes it
    archive.ReadBytes(block.get(), byteCount);
    (void)archive.ReadBool();  // the trailing flag, unused
    return std::make_unique<BM_PixelMap<P>>(block.release(), width, height, true);
}

// Writes an inline record's byte count, sizes, rows (by the row rule the reader wraps them
// with) and trailing flag for a map of pixel type P. False when the pixels cannot be had or
// the reader would refuse the sizes.
template <class P>
bool writeRows(DB_Archive& archive, const BM_UncompressedBitmap& map, std::int32_t bitsPerPixel) {
    const std::int32_t width = map.GetWidth();
    const std::int32_t height = map.GetHeight();
    const std::int64_t rowBytes = BM_PixelMap<P>::AlignedRowBytes(width, BM_PixelMap<P>::kRowAlignment);
    const std::int64_t byteCount = rowBytes * height;
    if (BM_ExceedsImageByteLimit(width, height, bitsPerPixel) || byteCount >= PR_Preferences::GetMaxBitmapBytes())
        return false;
    UT_CacheablePtrRef<BM_CacheableBitmapBuffer> pin;
    if (!map.LockPixels(pin, false) || pin.GetConst() == nullptr || pin.GetConst()->GetData() == nullptr) return false;
    const std::uint8_t* data = pin.GetConst()->GetData();
    const std::int64_t stride = map.GetBytesPerRow();
    // A wrapped map may hold its rows closer than the row rule: each row is padded with zeros.
    const std::int64_t copied = std::min(stride, rowBytes);
    if (copied < (width * BM_PixelMap<P>::kBitsPerPixel + 7) / 8 || stride * (height - 1) + copied > map.GetDataSize())
        return false;
    const std::vector<std::uint8_t> padding(static_cast<std::size_t>(rowBytes - copied), 0);
    archive.WriteUInt32(static_cast<std::uint32_t>(byteCount));
    archive.WriteInt32(width).WriteInt32(height).WriteInt32(bitsPerPixel);
    for (std::int32_t y = 0; y < height; ++y) {
        archive.WriteBytes(data + stride * y, static_cast<std::size_t>(copied));
        if (!padding.empty()) archive.WriteBytes(padding.data(), padding.size());
    }
    archive.WriteBool(false);  // the trailing flag
    return true;
}

}  // namespace

// The bitmap's pixel file as the save transaction sees it: where the save copied it becomes
// the pixel map's source file.
class BM_KwyBitmap::FileReference final : public DB_FileObserver {
public:
    explicit FileReference(BM_KwyBitmap& bitmap) noexcept : m_bitmap(bitmap) {}
    void FileRelocated(const PL_FileSpec& newPath, bool /*moved*/) override {
        (void)m_bitmap.SetFileName(newPath.GetString(), false);
    }

private:
    BM_KwyBitmap& m_bitmap;
};

BM_KwyBitmap::BM_KwyBitmap() : m_fileReference(std::make_unique<FileReference>(*this)) {}

BM_KwyBitmap::BM_KwyBitmap(std::unique_ptr<BM_UncompressedBitmap> pixelMap)
    : m_pixelMap(std::move(pixelMap)), m_fileReference(std::make_unique<FileReference>(*this)) {}

BM_KwyBitmap::~BM_KwyBitmap() {
    m_pixelMap.reset();
    m_hook.reset();
}

std::int32_t BM_KwyBitmap::GetWidth() const noexcept { return m_pixelMap ? m_pixelMap->GetWidth() : 0; }
std::int32_t BM_KwyBitmap::GetHeight() const noexcept { return m_pixelMap ? m_pixelMap->GetHeight() : 0; }
std::int32_t BM_KwyBitmap::GetDataSize() const noexcept { return m_pixelMap ? m_pixelMap->GetDataSize() : 0; }

void BM_KwyBitmap::NotifyChanged() {
    if (m_hook) m_hook->OnChanged();
}

void BM_KwyBitmap::TakePixelMap(std::unique_ptr<BM_UncompressedBitmap> pixelMap) {
    if (pixelMap.get() == m_pixelMap.get()) (void)pixelMap.release();  // ours already
    else m_pixelMap = std::move(pixelMap);
    m_missingCacheFile.clear();
    m_missingSourceFile.clear();
}

void BM_KwyBitmap::SetPixelMap(std::unique_ptr<BM_UncompressedBitmap> pixelMap) {
    TakePixelMap(std::move(pixelMap));
    NotifyChanged();
}

void BM_KwyBitmap::SetHook(std::unique_ptr<BM_KwyBitmapHook> hook) { m_hook = std::move(hook); }

bool BM_KwyBitmap::SetFileName(const UT_String& path, bool isCacheFile) {
    if (!m_pixelMap) return false;
    m_pixelMap->GetBuffer().SetFileName(path, isCacheFile);
    return true;
}

bool BM_KwyBitmap::LoadFromFile(const PL_FileSpec& path, bool registerFile, bool isCacheFile,
                                const UT_String& cacheName) {
    std::unique_ptr<BM_UncompressedBitmap> map = BM_ReadImageFile(path, 0, false);
    if (!map) return false;
    UT_CacheablePtr<BM_CacheableBitmapBuffer>& holder = map->GetBuffer();
    if (!cacheName.empty()) holder.SetFileName(cacheName, true);
    if (registerFile) holder.SetFileName(path.GetString(), isCacheFile);
    else UT_Cache::Instance()->StoreIfMissing(holder);
    TakePixelMap(std::move(map));
    NotifyChanged();
    return true;
}

bool BM_KwyBitmap::TryLoadFromFile(const PL_FileSpec& path, bool registerFile, bool isCacheFile,
                                   const UT_String& cacheName) {
    if (!isReadableFile(path)) return false;
    try {
        return LoadFromFile(path, registerFile, isCacheFile, cacheName);
    } catch (const QT_Exception&) {
        return false;  // not an image after all: the next recorded file may serve
    }
}

bool BM_KwyBitmap::LoadFromRecordedFiles(DB_Archive& archive, const UT_String& cacheFile,
                                         const UT_String& sourceFile) {
    UT_Cache* cache = UT_Cache::Instance();
    const UT_String runFolder = cache->GetRunFolder();
    const PL_FileSpec recordedCache(cacheFile);
    if (recordedCache.IsSet() && liesInside(recordedCache.GetString(), runFolder) &&
        TryLoadFromFile(recordedCache, true, true, {}))
        return true;

    const UT_String name = cacheFileName(cacheFile);
    const UT_String runCopy = name.empty() || runFolder.empty() ? UT_String() : runFolder + name;
    if (!runCopy.empty() && TryLoadFromFile(PL_FileSpec(runCopy), true, true, {})) return true;

    // The source image is followed only inside the folder of the file the user opened; an
    // archive in memory was made by this run.
    const PL_FileSpec source(sourceFile);
    if (!source.IsSet()) return false;
    if (const auto* file = dynamic_cast<const DB_File*>(archive.GetStream())) {
        PL_FileSpec folder = file->GetPath();
        if (folder.RemoveLastComponent() != 0 || !liesInside(source.GetString(), folder.GetString())) return false;
    }
    if (!runCopy.empty()) (void)PL_FileSpec(runFolder).CreateDirectories();
    return TryLoadFromFile(source, false, false, runCopy);
}

void BM_KwyBitmap::Load(DB_Archive& archive) {
    const bool embedded = archive.GetVersion() < kFileNameVersion || archive.ReadBool();
    if (embedded) {
        std::unique_ptr<BM_UncompressedBitmap> map = ReadEmbeddedPixelMap(archive);
        if (!map) return;
        SetPixelMap(std::move(map));
        return;
    }
    const UT_String cacheFile = archive.ReadString();
    const UT_String sourceFile = archive.ReadString();
    if (!LoadFromRecordedFiles(archive, cacheFile, sourceFile) && (!cacheFile.empty() || !sourceFile.empty())) {
        if (!m_pixelMap) {
            m_missingCacheFile = cacheFile;
            m_missingSourceFile = sourceFile;
        }
        reportMissingImage(cacheFile, sourceFile);
    }
    NotifyChanged();
}

void BM_KwyBitmap::Store(DB_Archive& archive) {
    if (archive.GetVersion() < kFileNameVersion) {
        StoreEmbeddedPixelMap(archive, m_pixelMap.get());
        return;
    }
    UT_String cacheFile = m_missingCacheFile;
    UT_String sourceFile = m_missingSourceFile;
    if (m_pixelMap) {
        UT_CacheablePtr<BM_CacheableBitmapBuffer>& holder = m_pixelMap->GetBuffer();
        UT_Cache::Instance()->StoreIfMissing(holder);
        cacheFile = holder.GetCacheFileName();
        sourceFile = holder.GetSourceFile();
        if (!holder.IsOnDisk()) throwCannotSave(cacheFile);
    }
    archive.WriteBool(false);
    archive.WriteString(cacheFile);
    archive.WriteString(sourceFile);
    if (!cacheFile.empty()) archive.AddFileMapEntry(cacheFile, sourceFile);
}

void BM_KwyBitmap::StoreEmbeddedPixelMap(DB_Archive& archive, const BM_UncompressedBitmap* map) {
    if (archive.GetVersion() >= kFileNameVersion) archive.WriteBool(true);
    if (map == nullptr || map->GetWidth() <= 0 || map->GetHeight() <= 0) {
        archive.WriteUInt32(0);
        return;
    }
    const UT_String shownName = map->GetBuffer().GetCurrentFile();
    bool written = false;
    if (map->GetFormat() == BM_PixelRgb24::kFormat) {
        written = writeRows<BM_PixelRgb24>(archive, *map, 24);
    } else if (map->GetFormat() == BM_PixelRgba32::kFormat) {
        written = writeRows<BM_PixelRgba32>(archive, *map, 32);
    } else {
        // The record knows two formats: any other is written as RGBA 32.
        BM_PixelMap<BM_PixelRgba32> rgba(true, true);
        written = BM_ConvertInto(rgba, *map) && writeRows<BM_PixelRgba32>(archive, rgba, 32);
    }
    if (!written) throwCannotSave(shownName);
}

bool BM_KwyBitmap::SaveToFile(const PL_FileSpec& path) {
    if (!m_pixelMap) return false;
    UT_CacheablePtr<BM_CacheableBitmapBuffer>& holder = m_pixelMap->GetBuffer();
    UT_Cache* cache = UT_Cache::Instance();
    cache->StoreIfMissing(holder);  // a file that holds the pixels as they are now
    const UT_String current = holder.GetCurrentFile();
    if (current.empty()) return false;  // the pixels could not be written
    if (current == path.GetString()) return true;
    // The file is copied when it is of the target's format: the picture the pixels were read
    // from, unchanged, or a cache file for a TGA target. Otherwise the pixels are written in
    // the target's format into the cache folder first.
    UT_String copied = current;
    if (!sameExtension(current, path.GetString())) {
        copied = picturePathFor(cache->NewCacheFileName(), path);
        if (copied.empty() || !BM_WriteImageFile(PL_FileSpec(copied), *m_pixelMap, writerFor(path).c_str(), 0))
            return false;
    }
    DB_CopyAtCommit(PL_FileSpec(copied), path, m_fileReference.get());
    return true;
}

std::unique_ptr<BM_UncompressedBitmap> BM_KwyBitmap::ReadEmbeddedPixelMap(DB_Archive& archive) {
    const std::uint32_t byteCount = archive.ReadUInt32();
    if (byteCount == 0) return nullptr;
    const std::int32_t width = archive.ReadInt32();
    const std::int32_t height = archive.ReadInt32();
    const std::int32_t bitsPerPixel = archive.ReadInt32();
    const int depth = bitsPerPixel == 24 ? 24 : 32;
    if (width <= 0 || height <= 0 || BM_ExceedsImageByteLimit(width, height, depth) ||
        byteCount >= PR_Preferences::GetMaxBitmapBytes())
        archive.ThrowUnexpectedData();
    if (depth == 24) return readRows<BM_PixelRgb24>(archive, byteCount, width, height);
    return readRows<BM_PixelRgba32>(archive, byteCount, width, height);
}
