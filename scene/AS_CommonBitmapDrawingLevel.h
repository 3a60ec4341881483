#pragma once
#include "scene/AS_CommonDrawingLevel.h"

#include <cstdint>

// The drawing bank of bitmap levels (persistent type 16): bitmap drawings in the folder
// "Bitmap" with the extension "tga". Until the bitmap library writes images, a bitmap's file
// is a single-object file like a vector drawing's.
class AS_CommonBitmapDrawingLevel : public AS_CommonDrawingLevel {
public:
    static constexpr std::uint16_t kTypeId = 16;

    using AS_CommonDrawingLevel::AS_CommonDrawingLevel;

    [[nodiscard]] UT_String GetFileExtension() const override { return u"tga"; }
    [[nodiscard]] UT_String GetContentFolderName() const override { return u"Bitmap"; }
    [[nodiscard]] std::unique_ptr<GR_DrawingObj> CreateDrawing() override;
    // A loaded bitmap whose file cannot be read is written again.
    void KeepFile(GR_DrawingObj* content, const UT_String& stem, std::int32_t flag) override;
};
