#include "color/CM_ShareTextureData.h"

#include "color/CM_WorkingFolderSource.h"
#include "color/detail/colorConstants.h"

#include "canvas/VS_Framework.h"
#include "canvas/VS_TextureRegistry.h"

#include "bitmap/BM_ImageFiles.h"
#include "bitmap/BM_PixelFormatConversion.h"
#include "bitmap/BM_PixelMap.h"
#include "bitmap/BM_Resample.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_ErrorCollector.h"
#include "persistence/DB_Exception.h"
#include "persistence/DB_FileWrappers.h"

#include "platform/PL_DeviceContext.h"
#include "platform/QT_Exception.h"
#include "platform/UT_Cache.h"
#include "platform/UT_CacheablePtrRef.h"
#include "platform/UT_FormatString.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Texture files. A project save writes each shared image once (the archive's shared
// references see to that) as a file of the project's "Textures" folder, named after the file
// the image was read from, or after its cache file when it was made in memory. The copy joins
// the save's file transaction; a file already at the destination is not copied again, so an
// image read from "Textures" is not written twice. Two different images whose names coincide
// must not share one file: a name that another file of "Textures", or another copy of this
// save, holds already gets " 2", " 3", ... before its extension. Reading joins the stored name
// to "Textures" only when it is one plain path component.
//
// Snapshots (undo data, clipboard) hold the pixels as the bitmap's inline record (flag true,
// byte count, width, height, bits per pixel, rows, trailing flag), which BM_KwyBitmap::Load
// reads back without touching any file (palette files hold the same record, so it has no room
// for a file name). A file of "Textures" that already holds the very same pixels
// is the image's own and is neither renamed nor copied again. So is the file that a Save As
// copied into the new project's folder.
//
// A new image shader gets a new key, while the pictures drawn earlier remember the key of the
// texture they were drawn with: reading an image tells every registered shader that the colours
// changed, so that those pictures look their textures up again.

namespace {

using color_detail::kOpaque;
// Maps made for one conversion stay out of the disk cache: nothing would read them back.
constexpr bool kTemporaryMap = true;
// How far the numbering of coinciding names goes before the save gives up.
constexpr int kMaxNameNumber = 10000;

// Channel c of a pixel with alpha a laid over white, each product truncated by itself.
int overWhite(int c, int a) { return c * a / 255 + 255 * (255 - a) / 255; }

UT_String lastComponent(const UT_String& path) {
    const std::size_t slash = path.find_last_of(u"/\\");
    return slash == UT_String::npos ? path : path.substr(slash + 1);
}

PL_FileSpec texturesFolder(const UT_String& workingFolder) {
    PL_FileSpec folder(workingFolder);
    if (!folder.IsSet()) return {};
    UT_String path = folder.GetString();
    if (!path.empty() && path.back() != u'/') path += u'/';
    return PL_FileSpec(path + CM_ShareTextureData::kTexturesFolder);
}

PL_FileSpec childOf(const PL_FileSpec& folder, const UT_String& name) {
    return PL_FileSpec(folder.GetString() + u"/" + name);
}

// Whether the image file at path holds exactly the map's pixels (compared as RGBA 32).
bool holdsPixels(const PL_FileSpec& path, const BM_UncompressedBitmap& map) {
    std::unique_ptr<BM_UncompressedBitmap> stored;
    try {
        stored = BM_ReadImageFile(path, 0, kTemporaryMap);
    } catch (const QT_Exception&) {
        return false;
    }
    if (!stored || stored->GetWidth() != map.GetWidth() || stored->GetHeight() != map.GetHeight()) return false;
    BM_PixelMap<BM_PixelRgba32> ours(map.GetWidth(), map.GetHeight(), true, kTemporaryMap);
    BM_PixelMap<BM_PixelRgba32> theirs(map.GetWidth(), map.GetHeight(), true, kTemporaryMap);
    if (!BM_ConvertInto(ours, map) || !BM_ConvertInto(theirs, *stored)) return false;
    const auto rowBytes = static_cast<std::size_t>(map.GetWidth()) * 4;
    for (std::int32_t y = 0; y < map.GetHeight(); ++y) {
        const std::uint8_t* a = ours.GetConstPixelAddress(0, y);
        const std::uint8_t* b = theirs.GetConstPixelAddress(0, y);
        if (a == nullptr || b == nullptr || std::memcmp(a, b, rowBytes) != 0) return false;
    }
    return true;
}

// Whether a copy of this save other than one from `ownFile` already goes to target.
bool claimedBySave(const PL_FileSpec& target, const UT_String& ownFile) {
    const SharedHandle<DB_FileTransaction> transaction = DB_GetCurrentTransaction();
    for (const DB_FileOperation& operation : transaction->GetOperations())
        if (operation.kind == DB_FileOperation::kCopy && operation.target == target &&
            operation.source.GetString() != ownFile)
            return true;
    return false;
}

}  // namespace

CM_ShareTextureData::CM_ShareTextureData() : m_renderKey(VS_TextureRegistry::Instance().NewKey()) {}

CM_ShareTextureData::CM_ShareTextureData(std::unique_ptr<BM_UncompressedBitmap> pixelMap)
    : m_image(std::move(pixelMap)), m_renderKey(VS_TextureRegistry::Instance().NewKey()) {
    RegisterShader();
}

CM_ShareTextureData::CM_ShareTextureData(const PL_FileSpec& path) : m_renderKey(VS_TextureRegistry::Instance().NewKey()) {
    // The file becomes the pixels' source file, after which a project save names the image.
    if (!m_image.LoadFromFile(path, true, false, UT_String())) m_image.SetPixelMap(MakePlaceholder());
    RegisterShader();
}

CM_ShareTextureData::~CM_ShareTextureData() { VS_TextureRegistry::Instance().RemoveKey(m_renderKey); }

void CM_ShareTextureData::RegisterShader() {
    VS_TextureRegistry& registry = VS_TextureRegistry::Instance();
    registry.RemoveKey(m_renderKey);  // a shader over pixels read before
    registry.Insert(m_renderKey, VS_ShaderRef(VS_Framework::GetCurrent().CreateTextureShader(GetPixelMap())), 0.0f);
}

std::unique_ptr<BM_UncompressedBitmap> CM_ShareTextureData::MakePlaceholder() {
    auto map = std::make_unique<BM_PixelMap<BM_PixelRgba32>>(kPlaceholderSize, kPlaceholderSize);
    const std::int32_t half = kPlaceholderSize / 2;
    const std::uint8_t red[4] = {255, 0, 0, 255};
    const std::uint8_t clearWhite[4] = {255, 255, 255, 0};
    for (std::int32_t y = 0; y < kPlaceholderSize; ++y)
        for (std::int32_t x = 0; x < kPlaceholderSize; ++x)
            map->SetPixelBytes(x, y, (x < half) == (y < half) ? red : clearWhite);
    return map;
}

bool CM_ShareTextureData::IsPlainFileName(const UT_String& name) {
    return !name.empty() && name.size() < kMaxFileNameLength && name != u"." && name != u".." &&
           name.find_first_of(u"/\\") == UT_String::npos && name.find(u'\0') == UT_String::npos;
}

void CM_ShareTextureData::SetTiled(bool tiled) {
    const VS_ShaderRef shader = VS_TextureRegistry::Instance().FindMatch(m_renderKey, 0.0f, 2.0f);
    if (auto* texture = dynamic_cast<VS_TextureShader*>(shader.Get())) texture->SetTiled(tiled);
}

// ---- Swatches

PL_PixmapRef CM_ShareTextureData::GetSwatch32() {
    BuildSwatches();
    return m_swatch32;
}

PL_PixmapRef CM_ShareTextureData::GetSwatch64() {
    BuildSwatches();
    return m_swatch64;
}

void CM_ShareTextureData::ClearSwatches() {
    m_swatch32 = PL_PixmapRef();
    m_swatch64 = PL_PixmapRef();
}

void CM_ShareTextureData::BuildSwatches() {
    if (m_swatch32.IsSet() || m_swatch64.IsSet() || m_image.GetDataSize() <= 0) return;
    m_swatch32 = BuildSwatch(kSmallSwatch);
    m_swatch64 = BuildSwatch(kLargeSwatch);
}

PL_PixmapRef CM_ShareTextureData::BuildSwatch(std::int32_t size) const {
    PL_PixmapRef swatch = PL_PixmapRef::Create(size, size);
    PL_DeviceContext context;
    context.BeginOnPixmap(swatch);
    BM_PixelMap<BM_PixelBgra32> resampled(size, size, true, kTemporaryMap);
    if (!BM_ResizeBitmap(*GetPixelMap(), size, size, resampled)) return swatch;
    UT_CacheablePtrRef<BM_CacheableBitmapBuffer> pin;
    if (!resampled.LockPixels(pin)) return swatch;
    for (std::int32_t y = 0; y < size; ++y) {
        const std::uint8_t* row = resampled.GetConstPixelAddress(0, y);
        for (std::int32_t x = 0; x < size; ++x) {
            const std::uint8_t* p = row + 4 * x;  // blue, green, red, alpha
            const int a = p[3];
            const int color = overWhite(p[2], a) | overWhite(p[1], a) << 8 | overWhite(p[0], a) << 16;
            context.DrawPoint(UT_Point{x, y}, color);
        }
    }
    return swatch;
}

// ---- Storing

void CM_ShareTextureData::Store(DB_Archive& archive) {
    // Files older than 58 hold the pixels inline, without either flag.
    if (archive.GetVersion() < kFileNameVersion) {
        StorePixels(archive);
        return;
    }
    archive.WriteBool(!archive.IsCopyMode());
    if (!archive.IsCopyMode()) {
        StoreAsFile(archive);
        return;
    }
    // The map as it is (RGB 24 or RGBA 32; other formats as RGBA 32), so that the image put
    // back is drawn as the one it replaces.
    const BM_UncompressedBitmap* map = GetPixelMap();
    const bool empty = map == nullptr || map->GetWidth() <= 0 || map->GetHeight() <= 0;
    BM_KwyBitmap::StoreEmbeddedPixelMap(archive, empty ? nullptr : map);
}

UT_String CM_ShareTextureData::GetFileName() const {
    if (const BM_UncompressedBitmap* map = GetPixelMap()) {
        const UT_String source = lastComponent(map->GetBuffer().GetSourceFileName());
        if (!source.empty()) return source;
    }
    return m_fileName;
}

void CM_ShareTextureData::StorePixels(DB_Archive& archive) const {
    // The bitmap's inline record, the pixels always as RGBA 32.
    const BM_UncompressedBitmap* map = GetPixelMap();
    if (map == nullptr || map->GetWidth() <= 0 || map->GetHeight() <= 0) {
        BM_KwyBitmap::StoreEmbeddedPixelMap(archive, nullptr);
        return;
    }
    BM_PixelMap<BM_PixelRgba32> rgba(map->GetWidth(), map->GetHeight(), true, kTemporaryMap);
    if (!BM_ResizeBitmap(*map, map->GetWidth(), map->GetHeight(), rgba)) DB_Archive::ThrowError("IDS_DB_CANT_SAVE_IMAGE");
    BM_KwyBitmap::StoreEmbeddedPixelMap(archive, &rgba);
}

void CM_ShareTextureData::StoreAsFile(DB_Archive& archive) {
    if (!m_missingFileName.empty()) {
        archive.WriteString(m_missingFileName);
        return;
    }
    if (GetPixelMap() == nullptr) {
        archive.WriteString(UT_String());
        return;
    }
    const PL_FileSpec folder = texturesFolder(CM_WorkingFolderSource::GetCurrentFolder());
    if (!folder.IsSet() || folder.CreateDirectories() != 0) DB_Archive::ThrowError("IDS_DB_CANT_SAVE_IMAGE");
    bool alreadyThere = false;
    const UT_String name = ChooseFileName(folder, alreadyThere);
    const PL_FileSpec path = childOf(folder, name);
    if (!alreadyThere && !m_image.SaveToFile(path)) DB_Archive::ThrowError("IDS_DB_CANT_SAVE_IMAGE");
    m_fileName = name;
    archive.WriteString(name);
}

UT_String CM_ShareTextureData::ChooseFileName(const PL_FileSpec& folder, bool& alreadyThere) {
    alreadyThere = false;
    UT_CacheablePtr<BM_CacheableBitmapBuffer>& holder = GetPixelMap()->GetBuffer();
    UT_String name = lastComponent(holder.GetSourceFileName());
    // An image without a source file of its own (put back from a snapshot) takes the file it
    // was saved to before only while that file still holds its pixels: another image's file,
    // or one of another format, is never written over.
    if (name.empty() && IsPlainFileName(m_fileName)) {
        const PL_FileSpec previous = childOf(folder, m_fileName);
        if (previous.IsFile() && !claimedBySave(previous, holder.GetCurrentFile()) &&
            holdsPixels(previous, *GetPixelMap())) {
            alreadyThere = true;
            return m_fileName;
        }
    }
    if (name.empty()) {
        if (!holder.IsOnDisk()) UT_Cache::Instance()->StoreIfMissing(holder);
        name = lastComponent(holder.GetCacheFileName());
        if (name.empty()) name = lastComponent(holder.GetCurrentFile());
    }
    if (!IsPlainFileName(name)) DB_Archive::ThrowError("IDS_DB_CANT_SAVE_IMAGE");

    // Our own files: an existing file at one of these paths is this very image.
    const UT_String source = PL_FileSpec(holder.GetSourceFileName()).GetString();
    const UT_String current = holder.GetCurrentFile();
    const auto isFree = [&](const UT_String& candidate) {
        const PL_FileSpec path = childOf(folder, candidate);
        if (path.GetString() == source || path.GetString() == current) return true;
        if (claimedBySave(path, current)) return false;
        if (!path.IsFile()) return true;
        // A file of ours from before: a Save As copied it here, or the image was saved under
        // this name before it went through a snapshot.
        alreadyThere = holdsPixels(path, *GetPixelMap());
        return alreadyThere;
    };
    if (isFree(name)) return name;
    const std::size_t dot = name.rfind(u'.');
    const UT_String stem = dot == UT_String::npos || dot == 0 ? name : name.substr(0, dot);
    const UT_String extension = dot == UT_String::npos || dot == 0 ? UT_String() : name.substr(dot);
    for (int number = 2; number <= kMaxNameNumber; ++number) {
        const std::string digits = std::to_string(number);
        UT_String candidate = stem + u" " + UT_String(digits.begin(), digits.end()) + extension;
        if (candidate.size() < kMaxFileNameLength && isFree(candidate)) return candidate;
    }
    DB_Archive::ThrowError("IDS_DB_CANT_SAVE_IMAGE");
}

// ---- Reading

void CM_ShareTextureData::LoadTextureFile(const PL_FileSpec& path, const UT_String& name) {
    bool read = false;
    try {
        read = m_image.LoadFromFile(path, true, false, UT_String());
    } catch (const QT_Exception&) {
        read = false;  // missing, unreadable or not a picture: told below
    }
    if (read) return;
    // The rest of the project reads on. The user is told which picture is missing, the fill
    // shows the placeholder, and a save names the file again (writing none), so that the
    // picture put back into "Textures" is found by the next open.
    const SharedHandle<DB_ErrorCollector> collector = DB_GetCurrentErrorCollector();
    const UT_String text = UT_FormatWString(DB_GetString("IDS_DB_CANT_LOAD_IMAGE"), name);
    // The palettes and every drawing that uses the texture name the file: it is told once.
    const std::vector<UT_String>& told = collector->GetErrors();
    if (std::find(told.begin(), told.end(), text) == told.end()) collector->AddError(text);
    m_image.SetPixelMap(MakePlaceholder());
    m_missingFileName = name;
}

void CM_ShareTextureData::Load(DB_Archive& archive) {
    const bool storedAsFile = archive.GetVersion() >= kFileNameVersion && archive.ReadBool();
    m_missingFileName.clear();
    if (!storedAsFile) {
        m_image.Load(archive);
    } else {
        const UT_String name = archive.ReadString();
        if (!name.empty()) {
            if (!IsPlainFileName(name)) archive.ThrowUnexpectedData();
            const PL_FileSpec folder = texturesFolder(CM_WorkingFolderSource::GetCurrentFolder());
            // Without a project there is no folder to read from: the image stays empty.
            if (folder.IsSet()) LoadTextureFile(childOf(folder, name), name);
        }
        m_fileName = name;
    }
    ClearSwatches();
    RegisterShader();
    VS_TextureRegistry::Instance().MarkColoursEdited();
}
