#pragma once
#include "scene/AS_CommonDrawingLevel.h"

#include <cstdint>

// The drawing bank of bitmap levels (persistent type 16): bitmap drawings in the folder
// "Bitmap" with the extension "tga". A drawing's file is a single-object file holding the
// bitmap drawing; the bitmap's pixels travel through the project cache.
class AS_CommonBitmapDrawingLevel : public AS_CommonDrawingLevel {
public:
    static constexpr std::uint16_t kTypeId = 16;

    using AS_CommonDrawingLevel::AS_CommonDrawingLevel;

    [[nodiscard]] UT_String GetFileExtension() const override { return u"tga"; }
    [[nodiscard]] UT_String GetContentFolderName() const override { return u"Bitmap"; }
    [[nodiscard]] std::unique_ptr<GR_DrawingObj> CreateDrawing() override;
    // A drawing without a bitmap is given an empty one first, so that its file always holds one.
    void StoreDrawing(GR_DrawingObj& content, const UT_String& stem, std::int32_t contextValue) override;
    // A loaded bitmap whose file cannot be read is written again; then the file and the file
    // the project cache keeps for it join the current save (RegisterFileWithSave).
    void KeepFile(GR_DrawingObj* content, const UT_String& stem, std::int32_t flag) override;

    // When the project cache keeps another file for the drawing's path, the save copies it
    // there at commit; the cache then forgets the pair. Nothing when the path cannot be built.
    void RegisterFileWithSave(const UT_String& stem);
    // Writes the bitmap's image to the drawing's file, only for a bitmap drawing with a
    // bitmap. Throws DB_Exception with "IDS_DB_CANT_SAVE_IMAGE" (also added to the current
    // error collector) when the image cannot be written.
    void WriteImage(GR_DrawingObj& content, const UT_String& stem, std::int32_t option);
};
