#pragma once
#include "scene/AS_ClonableLevel.h"
#include "scene/AS_CommonPegLevel.h"
#include "scene/AS_PegLevelBase.h"

#include "geometry/GR_BoundingBox.h"

#include "platform/UT_SharePtr.h"

#include <array>
#include <cstdint>

// A clonable level drawn in the scene as an element (drawing and media-link levels): its peg
// side with its own shared peg ("Animated Element Peg"), its pivots and its compositing
// mode, and the element's matrix at a frame.
class AS_BaseLevelElement : public AS_ClonableLevel, public AS_PegLevelBase {
public:
    using Point3 = std::array<float, 3>;
    // Archives from this version hold the shared peg and the peg settings of an element.
    static constexpr std::int32_t kSharedPegVersion = 54;

    AS_BaseLevelElement(AS_CommonLevel* content, std::int32_t id, std::int32_t kind);
    // The shared peg is made from the template's animation (a copy; null: a new one).
    AS_BaseLevelElement(AS_CommonLevel* content, std::int32_t id, std::int32_t kind,
                        const AS_CommonPegLevel* templatePeg);
    ~AS_BaseLevelElement() override;

    // The clonable level's forms, then (version 54 on) the shared peg as a shared reference.
    // A missing shared peg or an object of another class is damaged data.
    void Load(DB_Archive& archive) override;
    void Store(DB_Archive& archive) override;
    void StoreWithoutContent(DB_Archive& archive) override;
    void LoadWithoutContent(DB_Archive& archive) override;

    // 0 by default; the compositor orders the element's drawables by it.
    void SetCompositingMode(std::int32_t mode) noexcept { m_compositingMode = mode; }
    [[nodiscard]] std::int32_t GetCompositingMode() const noexcept { return m_compositingMode; }
    [[nodiscard]] const Point3& GetRotationPivot() const noexcept { return m_rotationPivot; }
    void SetRotationPivot(const Point3& pivot) noexcept { m_rotationPivot = pivot; }
    [[nodiscard]] const Point3& GetScalePivot() const noexcept { return m_scalePivot; }
    void SetScalePivot(const Point3& pivot) noexcept { m_scalePivot = pivot; }
    [[nodiscard]] const Point3& GetThirdPivot() const noexcept { return m_thirdPivot; }
    void SetThirdPivot(const Point3& pivot) noexcept { m_thirdPivot = pivot; }

    // The element's peg fields: neutral legacy offset (three floats), the rotation, scale and
    // third pivots, a legacy int32, legacy rotation and scales (doubles 0, 1, 1), the
    // compositing mode, a legacy flag byte and (version 54 on) the peg settings. Reading
    // folds the legacy values of older files into the peg.
    void StoreElementPegFields(DB_Archive& archive) const;
    void LoadElementPegFields(DB_Archive& archive, bool fromDragData, bool apply);
    // The shared peg's drag form and the element's peg fields.
    void StoreElementDragData(DB_Archive& archive);
    void LoadElementDragData(DB_Archive& archive, bool apply);
    // Pivots and compositing mode into another element (duplicates and clones).
    void CopyPivots(AS_BaseLevelElement& other) const;
    // The peg settings of this element into another.
    void AssignElementSettings(AS_BaseLevelElement& other) const { other.CopySettingsFrom(*this); }

    // The box of the drawing shown at the frame; empty without one.
    [[nodiscard]] virtual GR_BoundingBox GetDrawingBox(std::int32_t frame) const;
    // The four corners of the drawing box (z 0) through the matrix; an empty drawing box
    // gives the box of the mapped origin.
    [[nodiscard]] GR_BoundingBox GetDrawingBounds(std::int32_t frame, const VS_Matrix4& matrix) const;
    [[nodiscard]] virtual bool IsVectorLevel() const { return false; }

    // ---- The peg side.
    using AS_DopeSheetLevelObj::GetMatrix;
    using AS_ClonableLevel::GetName;
    void GetMatrix(VS_Matrix4& out, double frame) const override;
    void GetPlacementMatrix(VS_Matrix4& out, double frame) const override;
    void GetInversePlacementMatrix(VS_Matrix4& out, double frame) const override;
    std::int32_t& GetLevelId(std::int32_t& out) const override;
    UT_String& GetName(UT_String& out) const override;
    [[nodiscard]] AS_CommonPegLevel* GetSharedPeg() const override { return m_sharedPeg.Get(); }
    void GetMatrixAtFrame(VS_Matrix4& matrix, double frame) const override { GetMatrix(matrix, frame); }

private:
    // D (position plus offsets) and the rotation at a frame.
    void GetPlacement(double frame, C3DPoint& position, double& rotation) const;
    void ReadSharedPeg(DB_Archive& archive);

    Point3 m_rotationPivot{};
    Point3 m_scalePivot{};
    Point3 m_thirdPivot{};
    std::int32_t m_compositingMode = 0;
    UT_SharePtr<AS_CommonPegLevel> m_sharedPeg;
};
