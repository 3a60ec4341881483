#include "color/CM_ShareTextureData.h"

#include "color/CM_WorkingFolderSource.h"
#include "color/detail/colorConstants.h"

#include "render/canvas/VS_Framework.h"
#include "render/canvas/VS_TextureRegistry.h"

#include "bitmap/BM_PixelMap.h"
#include "bitmap/BM_Resample.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_Exception.h"
#include "persistence/DB_FileWrappers.h"

#include "platform/PL_DeviceContext.h"
#include "platform/UT_Cache.h"
#include "platform/UT_CacheablePtrRef.h"
#include "platform/UT_QtString.h"

#include <QtCore/QDebug>

#include <cmath>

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
// reads back without touching any file.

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
    const UT_String workingFolder = CM_WorkingFolderSource::GetCurrentFolder();
    qDebug() << "CM_ShareTextureData::Store" << UT_QStringFromWString(workingFolder);
    // Files older than 58 hold the pixels inline, without either flag.
    if (archive.GetVersion() < kFileNameVersion) {
        StorePixels(archive);
        return;
    }
    archive.WriteBool(!archive.IsCopyMode());
    if (archive.IsCopyMode()) StorePixels(archive);
    else StoreAsFile(archive);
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
    if (GetPixelMap() == nullptr) {
        archive.WriteString(UT_String());
        return;
    }
    const PL_FileSpec folder = texturesFolder(CM_WorkingFolderSource::GetCurrentFolder());
    if (!folder.IsSet() || folder.CreateDirectories() != 0) DB_Archive::ThrowError("IDS_DB_CANT_SAVE_IMAGE");
    const UT_String name = ChooseFileName(folder);
    const PL_FileSpec path = childOf(folder, name);
    qDebug() << "CM_ShareTextureData::Store" << UT_QStringFromWString(path.GetString());
    if (!m_image.SaveToFile(path)) DB_Archive::ThrowError("IDS_DB_CANT_SAVE_IMAGE");
    archive.WriteString(name);
}

UT_String CM_ShareTextureData::ChooseFileName(const PL_FileSpec& folder) {
    UT_CacheablePtr<BM_CacheableBitmapBuffer>& holder = GetPixelMap()->GetBuffer();
    UT_String name = lastComponent(holder.GetSourceFileName());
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
        return !path.IsFile() && !claimedBySave(path, current);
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

void CM_ShareTextureData::Load(DB_Archive& archive) {
    if (archive.GetVersion() < kFileNameVersion || !archive.ReadBool()) {
        m_image.Load(archive);
    } else {
        const UT_String name = archive.ReadString();
        if (!name.empty()) {
            if (!IsPlainFileName(name)) archive.ThrowUnexpectedData();
            const PL_FileSpec folder = texturesFolder(CM_WorkingFolderSource::GetCurrentFolder());
            // Without a project there is no folder to read from: the image stays empty.
            if (folder.IsSet()) (void)m_image.LoadFromFile(childOf(folder, name), true, false, UT_String());
        }
    }
    ClearSwatches();
    RegisterShader();
}
