/*
 * Pairs a counted reference to an image with a tile flag, and passes the flag on to the image's
 * shader when the value is built, changed or loaded.
 */
#include "color/CM_TextureData.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_Exception.h"

CM_TextureData::CM_TextureData(std::unique_ptr<BM_UncompressedBitmap> pixelMap, bool tile)
    : m_data(new CM_ShareTextureData(std::move(pixelMap))), m_tile(tile) {
    m_data->SetTiled(tile);
}

CM_TextureData::CM_TextureData(const PL_FileSpec& path, bool tile)
    : m_data(new CM_ShareTextureData(path)), m_tile(tile) {
    m_data->SetTiled(tile);
}

// The new image is complete before Reset runs, so an exception from the reader leaves the previous
// image in place.
void CM_TextureData::LoadFile(const PL_FileSpec& path) { m_data.Reset(new CM_ShareTextureData(path)); }

void CM_TextureData::SetTile(bool tile) {
    m_tile = tile;
    if (m_data) m_data->SetTiled(tile);
}

BM_UncompressedBitmap* CM_TextureData::GetPixelMap() const noexcept { return m_data ? m_data->GetPixelMap() : nullptr; }

std::int32_t CM_TextureData::GetRenderKey() const noexcept { return m_data ? m_data->GetRenderKey() : 0; }

void CM_TextureData::Store(DB_Archive& archive) const {
    archive.WriteBool(m_tile);
    if (!archive.WriteSharedRef(m_data.Get())) throw DB_Exception("CM_ShareTextureData is not a registered persistent type");
}

void CM_TextureData::Load(DB_Archive& archive) {
    const bool tile = archive.ReadBool();
    UT_SharePtr<CM_ShareTextureData> data(archive.ReadSharedRefOf<CM_ShareTextureData>(DB_Archive::ForeignRef::kRefuse).Release());
    // The flag is stored with this value and not with the image, so the shader has to be given it
    // again after a load. Members are assigned last: a read that throws leaves the value as it
    // was.
    if (data) data->SetTiled(tile);
    m_data = std::move(data);
    m_tile = tile;
}
