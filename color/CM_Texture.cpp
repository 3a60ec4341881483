/*
 * Answers questions about one version of a texture by looking up its value and asking that value's
 * shared image. A missing version and a version without an image give the same empty result, so
 * callers cannot tell the two apart. The changing methods create or replace a version's value.
 */
#include "color/CM_Texture.h"

// Passes the given id on to be kept; the two constructors below pass an empty id and false
// instead.
CM_Texture::CM_Texture(const UT_UniqueId& version, const UT_String& name,
                       std::unique_ptr<BM_UncompressedBitmap> pixelMap, bool tile, const UT_UniqueId& id)
    : CM_ColorVersion(name, id, true) {
    SetVersion(version, CM_TextureData(std::move(pixelMap), tile));
}

CM_Texture::CM_Texture(const UT_UniqueId& version, const UT_String& name,
                       std::unique_ptr<BM_UncompressedBitmap> pixelMap, bool tile)
    : CM_ColorVersion(name, UT_UniqueId(), false) {
    SetVersion(version, CM_TextureData(std::move(pixelMap), tile));
}

CM_Texture::CM_Texture(const UT_UniqueId& version, const UT_String& name, const PL_FileSpec& path, bool tile)
    : CM_ColorVersion(name, UT_UniqueId(), false) {
    SetVersion(version, CM_TextureData(path, tile));
}

BM_UncompressedBitmap* CM_Texture::GetBitmap(const UT_UniqueId& version) const {
    const CM_TextureData* value = FindVersion(version);
    return value != nullptr ? value->GetPixelMap() : nullptr;
}

PL_PixmapRef CM_Texture::GetSwatch32(const UT_UniqueId& version) const {
    const CM_TextureData* value = FindVersion(version);
    return value != nullptr && value->GetData() != nullptr ? value->GetData()->GetSwatch32() : PL_PixmapRef();
}

PL_PixmapRef CM_Texture::GetSwatch64(const UT_UniqueId& version) const {
    const CM_TextureData* value = FindVersion(version);
    return value != nullptr && value->GetData() != nullptr ? value->GetData()->GetSwatch64() : PL_PixmapRef();
}

std::int32_t CM_Texture::GetRenderKey(const UT_UniqueId& version) const {
    const CM_TextureData* value = FindVersion(version);
    return value != nullptr ? value->GetRenderKey() : 0;
}

bool CM_Texture::IsTiled(const UT_UniqueId& version) const {
    const CM_TextureData* value = FindVersion(version);
    return value != nullptr && value->GetTile();
}

// For a version that did not exist, the new value has no image yet, so only the flag is recorded.
void CM_Texture::SetTiled(const UT_UniqueId& version, bool tile) { GetOrCreateVersion(version).SetTile(tile); }

// The version is created before the file is read, so a reader exception leaves a new version in
// place without an image.
void CM_Texture::LoadVersionFile(const UT_UniqueId& version, const PL_FileSpec& path) {
    GetOrCreateVersion(version).LoadFile(path);
}

void CM_Texture::CopyVersionFrom(const UT_UniqueId& destination, const UT_UniqueId& sourceVersion,
                                 const CM_Texture& source) {
    const CM_TextureData* value = source.FindVersion(sourceVersion);
    if (!UT_ASSERT(value != nullptr)) return;
    // Copied before SetVersion because the source may be this same texture, and value points into
    // the versions that SetVersion changes. The copy also holds its own reference to the image.
    const CM_TextureData copy = *value;
    SetVersion(destination, copy);
}
