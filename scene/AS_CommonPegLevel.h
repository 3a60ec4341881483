#pragma once
#include "scene/AS_CommonLevel.h"

#include "functions/C2DPoint.h"

#include "canvas/C3DBoundingBox.h"

#include <array>
#include <cstdint>
#include <memory>

class C3DFunction;
class C3DPoint;
class CFunctionBase;
class DB_Archive;
class VS_Matrix4;
struct DS_PasteOptions;

// The functions and static values of one pass of a peg's animation. Its owner keeps it in
// place (the links of the motion path and velocity-based scale functions point at its
// velocity slot). Components are owned; a set that was never filled holds none.
struct AS_PegFunctionSet {
    AS_PegFunctionSet();
    AS_PegFunctionSet(const AS_PegFunctionSet&) = delete;
    AS_PegFunctionSet& operator=(const AS_PegFunctionSet&) = delete;
    ~AS_PegFunctionSet();

    // Deletes the components.
    void Clear();
    // Points the motion path and the velocity-based scale functions at the velocity slot.
    void Relink();
    [[nodiscard]] bool HasComponents() const noexcept { return rotation != nullptr; }

    std::int32_t length = 0;
    bool noFrames = true;
    std::unique_ptr<CFunctionBase> rotation;
    std::unique_ptr<CFunctionBase> scaleY;
    std::unique_ptr<CFunctionBase> scaleX;
    std::unique_ptr<CFunctionBase> skew;
    std::unique_ptr<CFunctionBase> velocity;
    std::unique_ptr<C3DFunction> motionPath;
    std::unique_ptr<C3DFunction> pivotPath;
    bool pathFlag = false;
    C2DPoint scaleFactor{1.0, 1.0};
    double skewOffset = 0.0;
    double rotationOffset = 0.0;
    bool proportionalScaling = false;
    bool pivotAppliesToScaling = false;
    bool loaded = false;
};

// The shared content of a peg: rotation, scale Y, scale X, skew and velocity functions, the
// motion path (timed by the velocity) and the pivot path, the pass length and the static
// values, in a live set; and a staging set that receives peg animation read from drag data,
// which drops paste into the live set. Shared by the clones of a peg level, owned by an
// element level. Persistent type 10, "AS_CommonPegLevel".
class AS_CommonPegLevel : public AS_CommonLevel {
public:
    static constexpr std::uint16_t kTypeId = 10;
    // File-format versions: the skew function and offset, a skew of the set's length, the
    // trailing byte.
    static constexpr std::int32_t kSkewVersion = 52;
    static constexpr std::int32_t kSkewLengthVersion = 54;
    static constexpr std::int32_t kTrailingByteVersion = 57;
    // The adjustments handed to a paste: x, y, z position offsets, rotation, skew, scale X
    // ratio, scale Y ratio.
    using ValueAdjustments = std::array<double, 7>;

    AS_CommonPegLevel();
    AS_CommonPegLevel(const UT_String& name, std::int32_t contentId, std::int32_t length);
    AS_CommonPegLevel(const UT_String& name, std::int32_t contentId, const AS_CommonPegLevel& source);
    ~AS_CommonPegLevel() override;

    void Load(DB_Archive& archive) override;
    void Store(DB_Archive& archive) override;

    virtual void SetPivotPositionAll(const C3DPoint& position);
    // Replace a live component and hand the previous one back (the caller keeps it, e.g.
    // for undo); the set is relinked.
    virtual std::unique_ptr<CFunctionBase> SetRotationFunction(std::unique_ptr<CFunctionBase> function);
    virtual std::unique_ptr<CFunctionBase> SetScaleYFunction(std::unique_ptr<CFunctionBase> function);
    virtual std::unique_ptr<CFunctionBase> SetScaleXFunction(std::unique_ptr<CFunctionBase> function);
    virtual std::unique_ptr<CFunctionBase> SetSkewFunction(std::unique_ptr<CFunctionBase> function);
    virtual std::unique_ptr<CFunctionBase> SetVelocityFunction(std::unique_ptr<CFunctionBase> function);
    virtual std::unique_ptr<C3DFunction> SetPivotPathObject(std::unique_ptr<C3DFunction> path);
    virtual std::unique_ptr<C3DFunction> SetMotionPathObject(std::unique_ptr<C3DFunction> path);
    virtual void SetPivotAppliesToScaling(bool on);
    // New components (with create) for a pass of `length` frames, static values reset.
    virtual void Reset(std::int32_t length, bool create);
    // Pastes the staged animation at targetFrame; returns the level's new start frame.
    virtual std::int32_t PasteStaged(std::int32_t targetFrame, std::int32_t count, std::int32_t startFrame,
                                     std::int32_t dragOffset, const DS_PasteOptions& options,
                                     ValueAdjustments& adjustments, std::int32_t unused);
    // Keeps the velocity function spanning the animated range; whether it changed.
    virtual bool UpdateVelocityRange(bool force);
    // The smallest key frame at or after frame among every component; -1 when none.
    [[nodiscard]] virtual std::int32_t FirstKeyAtOrAfter(std::int32_t frame, bool includeVelocity) const;

    void SetLength(std::int32_t length, bool fitVelocity);
    void InsertFrames(std::int32_t at, std::int32_t count);
    void OffsetAllFrames(std::int32_t delta);
    // Removes [start, start + count) (or only its keys); the new pass length.
    std::int32_t CutFrames(std::int32_t start, std::int32_t count, const DS_PasteOptions& options);
    [[nodiscard]] std::int32_t GetFirstKeyFrame(bool includeVelocity) const;
    [[nodiscard]] std::int32_t GetLastKeyFrame(bool includeVelocity) const;
    bool LockMotionEnds(int& lastFrame);
    // The bounds of the motion path's samples as they stand (the path is not rebuilt first),
    // each mapped by the matrix; empty without a motion path or samples.
    void UpdatePathBounds(const VS_Matrix4& matrix);
    // Updates the bounds under the matrix and copies them out.
    void GetPathBoundsCopy(C3DBoundingBox& out, const VS_Matrix4& matrix);
    [[nodiscard]] bool ArePathBoundsValid() const noexcept { return m_boundsValid; }
    void MoveStagedToLive();

    // The stream form of a set, and reading one into the live or the staging set.
    static void StoreSet(DB_Archive& archive, AS_PegFunctionSet& set);
    void LoadSet(DB_Archive& archive, bool intoStaging);
    void StoreDragData(DB_Archive& archive);
    void LoadDragData(DB_Archive& archive);

    [[nodiscard]] AS_PegFunctionSet& GetLive() noexcept { return m_live; }
    [[nodiscard]] const AS_PegFunctionSet& GetLive() const noexcept { return m_live; }
    [[nodiscard]] AS_PegFunctionSet& GetStaging() noexcept { return m_staging; }
    [[nodiscard]] std::int32_t GetPassLength() const noexcept { return m_live.length; }

private:
    // True when nothing was found in the staged range.
    bool GetKeyRangeIn(const DS_PasteOptions& options, int from, int count, int& first, int& last,
                       bool includeVelocity) const;
    void PasteFromStaged(int from, int count, int target, const DS_PasteOptions& options,
                         const ValueAdjustments& adjustments);

    AS_PegFunctionSet m_live;
    AS_PegFunctionSet m_staging;
    bool m_boundsValid = false;
    C3DBoundingBox m_pathBounds;
};
