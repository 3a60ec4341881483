#pragma once
#include "scene/AS_CommonDrawingLevel.h"

#include <cstdint>

// The drawing bank of bitmap levels (persistent type 16): bitmap drawings in the folder
// "Bitmap" with the extension "tga". A drawing's file is its image, a TGA picture (0 x 0
// pixels for a bitmap without pixels); the save copies the pixels there from the file the
// project cache keeps them in, so an unchanged image is never encoded again.
class AS_CommonBitmapDrawingLevel : public AS_CommonDrawingLevel {
public:
    static constexpr std::uint16_t kTypeId = 16;

    using AS_CommonDrawingLevel::AS_CommonDrawingLevel;

    [[nodiscard]] UT_String GetFileExtension() const override { return u"tga"; }
    [[nodiscard]] UT_String GetContentFolderName() const override { return u"Bitmap"; }
    [[nodiscard]] std::unique_ptr<GR_DrawingObj> CreateDrawing() override;
    // Reads the image into the bitmap drawing, which then holds a bitmap (an empty one for a
    // picture of no pixels) whose pixels are kept in a cache file of their own. Throws
    // DB_Exception with "IDS_DB_CANT_LOAD_IMAGE" when the file holds no image, leaving the
    // drawing as it was. Nothing when the path cannot be built or the content is not a
    // bitmap drawing.
    void LoadDrawing(GR_DrawingObj& content, const UT_String& stem) override;
    // A drawing without a bitmap is given an empty one first, so that its file always holds a
    // picture; then the image is written (WriteImage). Throws DB_Exception when the path
    // cannot be built.
    void StoreDrawing(GR_DrawingObj& content, const UT_String& stem, std::int32_t contextValue) override;
    // A loaded bitmap whose file cannot be read is written again; then the file and the file
    // the project cache keeps for it join the current save (RegisterFileWithSave).
    void KeepFile(GR_DrawingObj* content, const UT_String& stem, std::int32_t flag) override;

    // When the project cache keeps another file for the drawing's path, the save copies it
    // there at commit; the cache then forgets the pair. Nothing when the path cannot be built.
    void RegisterFileWithSave(const UT_String& stem);
    // Writes the bitmap's image to the drawing's file through the current save, only for a
    // bitmap drawing with a bitmap (0 x 0 pixels when it has no pixel map). Throws
    // DB_Exception with "IDS_DB_CANT_SAVE_IMAGE" (also added to the current error collector)
    // when the image cannot be written; the save is then marked failed.
    void WriteImage(GR_DrawingObj& content, const UT_String& stem, std::int32_t option);
};
