#pragma once
#include "scene/AS_ClonableLevel.h"

#include <cstdint>
#include <memory>

class AS_CommonCameraLevel;

// A camera of a scene (kind 4, persistent type 7, "AS_CameraLevelObj"): the scene renders
// through its current camera. So far a camera keeps its name and size in its shared part;
// its animation joins it with the animation model. A camera shows no cells.
class AS_CameraLevelObj : public AS_ClonableLevel {
public:
    static constexpr std::uint16_t kTypeId = 7;

    AS_CameraLevelObj();  // level id 0 and no shared part, for the reader
    AS_CameraLevelObj(std::int32_t id, AS_CommonCameraLevel* camera);

    // A new camera with a new shared part of that name. The configuration number selects the
    // camera's preset (0, the only one so far).
    [[nodiscard]] static std::unique_ptr<AS_CameraLevelObj> Create(const UT_String& name, std::int32_t id,
                                                                   std::int32_t configuration, double width,
                                                                   double height);

    [[nodiscard]] double GetWidth() const noexcept;
    [[nodiscard]] double GetHeight() const noexcept;
    void SetSize(double width, double height) noexcept;

    void MarkSaved(int /*flag*/) override {}
    [[nodiscard]] std::int32_t GetExposedLength() const override { return 0; }
    [[nodiscard]] std::int32_t GetFirstExposedFrame() const override { return 0; }
    [[nodiscard]] std::int32_t GetLastExposedFrame() const override { return 0; }
    [[nodiscard]] std::unique_ptr<DD_DragDataStore> CreateDragData() override;
    bool PasteCells(const AS_PasteCellsArgs& /*args*/) override { return false; }
    [[nodiscard]] std::unique_ptr<CPersistentObjBase> CopyCells(const AS_CopyCellsArgs& args) override;
    void DrawAtFrame(GR_GraphicOps& /*context*/, std::int32_t /*frame*/) override {}

private:
    [[nodiscard]] AS_CommonCameraLevel* GetCamera() const noexcept;
};
