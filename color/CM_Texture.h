#pragma once
#include "color/CM_ColorVersion.h"
#include "color/CM_TextureData.h"

#include "platform/PL_FileSpec.h"
#include "platform/PL_PixmapRef.h"

#include <cstdint>
#include <memory>

class BM_UncompressedBitmap;

// A palette entry whose value is an image, one image and tile flag per version; versions,
// entries and snapshots may share one image. Never opaque. The version-reading operations
// give empty results for a version the texture does not hold.
// Persistent type 124, "CM_Texture"; stored as its versions, then name and id.
class CM_Texture : public CM_ColorVersion<CM_TextureData> {
public:
    static constexpr std::uint16_t kTypeId = 124;

    // The archive's texture: no versions until it is read.
    CM_Texture() = default;
    CM_Texture(const UT_UniqueId& version, const UT_String& name, std::unique_ptr<BM_UncompressedBitmap> pixelMap,
               bool tile, const UT_UniqueId& id);
    CM_Texture(const UT_UniqueId& version, const UT_String& name, std::unique_ptr<BM_UncompressedBitmap> pixelMap,
               bool tile);
    CM_Texture(const UT_UniqueId& version, const UT_String& name, const PL_FileSpec& path, bool tile);

    [[nodiscard]] bool IsTexture() const override { return true; }
    [[nodiscard]] bool IsOpaque(const UT_UniqueId& /*version*/) const override { return false; }

    [[nodiscard]] BM_UncompressedBitmap* GetBitmap(const UT_UniqueId& version) const;
    [[nodiscard]] PL_PixmapRef GetSwatch32(const UT_UniqueId& version) const;
    [[nodiscard]] PL_PixmapRef GetSwatch64(const UT_UniqueId& version) const;
    [[nodiscard]] std::int32_t GetRenderKey(const UT_UniqueId& version) const;
    [[nodiscard]] bool IsTiled(const UT_UniqueId& version) const;
    // Both create the version's value when it is absent.
    void SetTiled(const UT_UniqueId& version, bool tile);
    void LoadVersionFile(const UT_UniqueId& version, const PL_FileSpec& path);
    // The destination version takes the source texture's value of the source version (which
    // must exist there): the same image, shared, and its tile flag.
    void CopyVersionFrom(const UT_UniqueId& destination, const UT_UniqueId& sourceVersion, const CM_Texture& source);

protected:
    void LoadValue(DB_Archive& archive, CM_TextureData& value) override { value.Load(archive); }
    void StoreValue(DB_Archive& archive, const CM_TextureData& value) override { value.Store(archive); }
};
