#pragma once
#include "color/CM_ShareTextureData.h"

#include "platform/PL_FileSpec.h"
#include "platform/UT_SharePtr.h"

#include <cstdint>
#include <memory>

class BM_UncompressedBitmap;
class DB_Archive;

// The value of one texture version: the shared image and whether it repeats across the
// filled area (tile) or is clamped at its edges. Copies share the image. A value without an
// image (made empty, or read as a null reference) shows nothing and stores a null reference.
class CM_TextureData {
public:
    CM_TextureData() = default;
    // A new shared image that owns the pixel map; the tile flag is applied to its shader.
    CM_TextureData(std::unique_ptr<BM_UncompressedBitmap> pixelMap, bool tile);
    // A new shared image read from the file (the placeholder when it gives no pixels).
    CM_TextureData(const PL_FileSpec& path, bool tile);

    // A new image read from the file; the tile flag is neither changed nor applied.
    void LoadFile(const PL_FileSpec& path);
    void SetTile(bool tile);
    [[nodiscard]] bool GetTile() const noexcept { return m_tile; }
    [[nodiscard]] BM_UncompressedBitmap* GetPixelMap() const noexcept;
    // The canvas key of the image's texture shader; 0 without an image.
    [[nodiscard]] std::int32_t GetRenderKey() const noexcept;
    [[nodiscard]] CM_ShareTextureData* GetData() const noexcept { return m_data.Get(); }

    // The tile flag (one byte), then the image as a shared reference.
    void Store(DB_Archive& archive) const;
    // A reference to an object that is not an image is damaged data.
    void Load(DB_Archive& archive);

    bool operator==(const CM_TextureData&) const = default;

private:
    UT_SharePtr<CM_ShareTextureData> m_data;
    bool m_tile = false;
};
