#pragma once
#include "scene/AS_CommonDrawingLevel.h"

#include <cstdint>

// The drawing bank of vector levels (persistent type 6): vector drawings in the folder
// "Drawing", with the drawing-file extension of the configuration (string 5).
class AS_CommonVectorDrawingLevel : public AS_CommonDrawingLevel {
public:
    static constexpr std::uint16_t kTypeId = 6;

    using AS_CommonDrawingLevel::AS_CommonDrawingLevel;

    [[nodiscard]] UT_String GetFileExtension() const override;
    [[nodiscard]] UT_String GetContentFolderName() const override { return u"Drawing"; }
    [[nodiscard]] std::unique_ptr<GR_DrawingObj> CreateDrawing() override;
};
