#pragma once
#include "bitmap/BM_KwyBitmap.h"

#include "persistence/CPersistentObjBase.h"

#include "platform/PL_FileSpec.h"
#include "platform/PL_PixmapRef.h"
#include "platform/UT_ShareBase.h"

#include <cstdint>
#include <memory>

class BM_UncompressedBitmap;

// The image behind texture entries, shared with a reference count by every texture value,
// entry and undo snapshot that shows it. It registers a texture shader over its pixels in the
// canvas texture registry (removed when it goes) and builds swatches for the colour panels.
// Persistent type 125, "CM_ShareTextureData". In project files the image is saved as a file
// in the project's "Textures" folder and only its name is stored; memory snapshots and palette
// files carry the pixels. GUI thread only.
class CM_ShareTextureData : public CPersistentObjBase, public UT_ShareBase {
public:
    static constexpr std::uint16_t kTypeId = 125;
    static constexpr std::int32_t kFileNameVersion = 58;  // the stored-as-file flag from here on
    static constexpr std::int32_t kSmallSwatch = 32;
    static constexpr std::int32_t kLargeSwatch = 64;
    static constexpr std::int32_t kPlaceholderSize = 32;
    static constexpr char16_t kTexturesFolder[] = u"Textures";

    // Empty image and a new registry key; no shader until it is read.
    CM_ShareTextureData();
    // Takes the pixel map over and registers its shader.
    explicit CM_ShareTextureData(std::unique_ptr<BM_UncompressedBitmap> pixelMap);
    // Reads the image file, recorded as the pixels' source file; the placeholder when the
    // reader gives no pixel map. The reader's QT_Exception passes to the caller.
    explicit CM_ShareTextureData(const PL_FileSpec& path);
    CM_ShareTextureData(const CM_ShareTextureData&) = delete;
    CM_ShareTextureData& operator=(const CM_ShareTextureData&) = delete;
    ~CM_ShareTextureData() override;

    // Files: bool true and the name of the image's file in "Textures", the file itself being
    // copied there by the current save unless the file of that name holds the same pixels
    // already. Snapshots and palette files: bool false and the pixels inline. Archives
    // of versions before 58: the pixels inline without the flag, in either mode. Throws
    // DB_Exception when the image cannot be saved.
    void Store(DB_Archive& archive) override;
    // Reads either form (files before version 58: the pixels inline, no flag) and registers
    // the shader again. A stored file name that is not one plain path component is damaged
    // data. A named file that is missing or gives no picture is reported to the current
    // error collector ("IDS_DB_CANT_LOAD_IMAGE") and the read goes on: the image becomes the
    // placeholder and the name is kept (see IsMissingFile).
    void Load(DB_Archive& archive) override;
    // Whether the image stands for a texture file that could not be read: project saves
    // write its name again and no file.
    [[nodiscard]] bool IsMissingFile() const noexcept { return !m_missingFileName.empty(); }

    // Applies the tile flag to the image's registered texture shader.
    void SetTiled(bool tiled);
    // Shared handles of the 32 x 32 and 64 x 64 swatches, built on first request; empty
    // handles when the image has no pixels.
    [[nodiscard]] PL_PixmapRef GetSwatch32();
    [[nodiscard]] PL_PixmapRef GetSwatch64();
    void ClearSwatches();

    [[nodiscard]] BM_UncompressedBitmap* GetPixelMap() const noexcept { return m_image.GetPixelMap(); }
    [[nodiscard]] BM_KwyBitmap& GetImage() noexcept { return m_image; }
    [[nodiscard]] std::int32_t GetRenderKey() const noexcept { return m_renderKey; }
    // The name of the image's file in "Textures": the file it was read from, else the name
    // it was last saved under; empty when it has none yet.
    [[nodiscard]] UT_String GetFileName() const;

    // A 32 x 32 RGBA map: opaque red squares at (0..15, 0..15) and (16..31, 16..31), fully
    // transparent white elsewhere.
    [[nodiscard]] static std::unique_ptr<BM_UncompressedBitmap> MakePlaceholder();
    // Whether a stored texture file name may be joined to the "Textures" folder: one path
    // component, no separator, not "." or "..", shorter than kMaxFileNameLength.
    [[nodiscard]] static bool IsPlainFileName(const UT_String& name);

private:
    static constexpr std::size_t kMaxFileNameLength = 256;

    void RegisterShader();
    void BuildSwatches();
    [[nodiscard]] PL_PixmapRef BuildSwatch(std::int32_t size) const;
    void StorePixels(DB_Archive& archive) const;
    void StoreAsFile(DB_Archive& archive);
    void LoadTextureFile(const PL_FileSpec& path, const UT_String& name);
    // alreadyThere: whether the chosen file holds the image's pixels already.
    [[nodiscard]] UT_String ChooseFileName(const PL_FileSpec& folder, bool& alreadyThere);

    BM_KwyBitmap m_image;
    PL_PixmapRef m_swatch32;
    PL_PixmapRef m_swatch64;
    std::int32_t m_renderKey = 0;
    UT_String m_fileName;         // see GetFileName
    UT_String m_missingFileName;  // the texture file that could not be read; see IsMissingFile
};
