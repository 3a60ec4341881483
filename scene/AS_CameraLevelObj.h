#pragma once
#include "scene/AS_ClonableLevel.h"

#include <cstdint>
#include <memory>

class AS_CommonCameraLevel;
class C3DBoundingBox;
class CFunctionBase;
class DD_DragOffset;

// A camera of a scene (kind 4, persistent type 7, "AS_CameraLevelObj"): it frames the view
// of the animation. It keeps its placement (east-west, north-south and front-back offsets),
// its frame size, its field of view (a static value or a function over its frames) and its
// timing; the shared part holds only the name. A camera shows no cells.
class AS_CameraLevelObj : public AS_ClonableLevel {
public:
    static constexpr std::uint16_t kTypeId = 7;
    static constexpr std::int32_t kDefaultLength = 10;
    static constexpr double kDefaultWidth = 640.0;
    static constexpr double kDefaultHeight = 480.0;
    static constexpr double kDefaultFieldOfView = 30.0;
    static constexpr double kMinFieldOfView = 10.0;
    static constexpr double kMaxFieldOfView = 150.0;

    AS_CameraLevelObj();  // level id 0 and no shared part, for the reader
    // A width or height of 0 takes the default.
    AS_CameraLevelObj(std::int32_t id, AS_CommonCameraLevel* camera, std::int32_t length = kDefaultLength,
                      double width = 0.0, double height = 0.0);
    ~AS_CameraLevelObj() override;

    // The defaults: start 0, the length, offsets 0 but front-back (12 front-back field units),
    // the size (0: 640 by 480), a static field of view of 30 and a function at 30 over the frames.
    void InitCamera(std::int32_t length, double width, double height);

    // The clonable level's forms, then the camera fields: the north-south, east-west and
    // front-back offsets, height and width (float64), the static flag (byte), the static
    // field of view (float64), the field-of-view function as an object, start frame and
    // length (int32).
    void Load(DB_Archive& archive) override;
    void Store(DB_Archive& archive) override;
    void StoreWithoutContent(DB_Archive& archive) override;
    void LoadWithoutContent(DB_Archive& archive) override;

    void MarkSaved(int /*flag*/) override {}
    // 0 with a static field of view, else the length.
    [[nodiscard]] std::int32_t GetExposedLength() const override;
    [[nodiscard]] std::int32_t GetFirstExposedFrame() const override { return m_startFrame; }
    // One past the camera's last frame.
    [[nodiscard]] std::int32_t GetLastExposedFrame() const override { return m_startFrame + GetExposedLength(); }
    [[nodiscard]] std::int32_t GetLastFrame() const override { return GetLastExposedFrame(); }
    // The level header and the camera fields.
    [[nodiscard]] std::unique_ptr<DD_DragDataStore> CreateDragData() override;
    // The header's note and lock are not applied; the camera fields always are.
    void LoadFromDragData(DD_DragDataStore& store, bool apply) override;
    // The drag data with the offset of GetDragOffset (none with the first selection flag).
    [[nodiscard]] std::unique_ptr<CPersistentObjBase> CopyCells(const AS_CopyCellsArgs& args) override;
    bool PasteCells(const AS_PasteCellsArgs& args) override;
    void DrawAtFrame(GR_GraphicOps& /*context*/, std::int32_t /*frame*/) override {}

    [[nodiscard]] std::unique_ptr<AS_ClonableLevel> Duplicate(const UT_String& name, std::int32_t newId,
                                                              std::int32_t option) override;
    [[nodiscard]] bool CanDuplicate() const override { return true; }
    // On the same shared part; option non-zero also copies the camera values.
    [[nodiscard]] std::unique_ptr<AS_ClonableLevel> Clone(std::int32_t newId, std::int32_t option) override;
    [[nodiscard]] bool CanClone() const override { return false; }

    // Null when the options' first selection flag is set, else start frame less the frame.
    [[nodiscard]] std::unique_ptr<DD_DragOffset> GetDragOffset(std::int32_t frame, const DS_PasteOptions& options) const;
    // Start frame := target frame + the dropped offset, or += the target frame without one.
    bool ReceiveDrop(std::int32_t targetFrame, const CPersistentObjBase* dropped);

    // Degrees, clamped to [10, 150]: the static value or the function at frame - start.
    [[nodiscard]] double GetFieldOfView(double frame) const;
    [[nodiscard]] static double ClampFieldOfView(double value);
    // The function's keys, the offsets, size, field-of-view values, start and length.
    static void CopyCameraValues(AS_CameraLevelObj& target, const AS_CameraLevelObj& source);
    // The space the camera frames at the frame, for the view kind (see SP_CameraDrawingObj).
    void GetCameraBounds(C3DBoundingBox& box, double frame, std::int32_t viewKind);

    [[nodiscard]] double GetWidth() const noexcept { return m_width; }
    [[nodiscard]] double GetHeight() const noexcept { return m_height; }
    void SetSize(double width, double height) noexcept {
        m_width = width;
        m_height = height;
    }
    [[nodiscard]] std::int32_t GetLength() const noexcept { return m_length; }
    void SetLength(std::int32_t length) noexcept { m_length = length; }
    [[nodiscard]] std::int32_t GetStartFrame() const noexcept { return m_startFrame; }
    void SetStartFrame(std::int32_t frame) noexcept { m_startFrame = frame; }
    [[nodiscard]] double GetNorthSouth() const noexcept { return m_northSouth; }
    [[nodiscard]] double GetEastWest() const noexcept { return m_eastWest; }
    [[nodiscard]] double GetFrontBack() const noexcept { return m_frontBack; }
    void SetOffsets(double eastWest, double northSouth, double frontBack) noexcept {
        m_eastWest = eastWest;
        m_northSouth = northSouth;
        m_frontBack = frontBack;
    }
    [[nodiscard]] bool IsFieldOfViewStatic() const noexcept { return m_staticFieldOfView; }
    void SetFieldOfViewStatic(bool on) noexcept { m_staticFieldOfView = on; }
    [[nodiscard]] double GetStaticFieldOfView() const noexcept { return m_fieldOfView; }
    void SetStaticFieldOfView(double degrees) noexcept { m_fieldOfView = degrees; }
    [[nodiscard]] CFunctionBase* GetFieldOfViewFunction() const noexcept { return m_fieldOfViewFunction.get(); }
    // Hands the replaced function back.
    std::unique_ptr<CFunctionBase> SetFieldOfViewFunction(std::unique_ptr<CFunctionBase> function);

    // The front-back offset of a new camera: 12 front-back field units in world units.
    [[nodiscard]] static double DefaultFrontBack();

private:
    void StoreCameraFields(DB_Archive& archive) const;
    void LoadCameraFields(DB_Archive& archive);

    std::int32_t m_length = kDefaultLength;
    std::int32_t m_startFrame = 0;
    double m_northSouth = 0.0;
    double m_eastWest = 0.0;
    double m_frontBack = 0.0;
    double m_height = kDefaultHeight;
    double m_width = kDefaultWidth;
    std::unique_ptr<CFunctionBase> m_fieldOfViewFunction;
    bool m_staticFieldOfView = true;
    double m_fieldOfView = kDefaultFieldOfView;
};

// A new camera level on a new shared part of the name and id (a width or height of 0 takes
// the default).
[[nodiscard]] std::unique_ptr<AS_CameraLevelObj> CreateCameraLevel(const UT_String& name, std::int32_t id,
                                                                   std::int32_t length, double width, double height);
// A 640 by 480 camera of ten frames.
[[nodiscard]] std::unique_ptr<AS_CameraLevelObj> CreateDefaultCameraLevel(const UT_String& name, std::int32_t id);
