#pragma once
#include "scene/AS_ComposedFrame.h"
#include "scene/AS_RenderEntry.h"

#include "canvas/VS_Matrix4.h"

#include <array>
#include <cstdint>
#include <vector>

class AS_CameraLevelObj;
class AS_CellIterator;
class AS_CompositionOrder;
class AS_DopeSheetLevelObj;
class AS_MediaLinkLevelObj;

// One element of the compositor's render stack: what applies to the hierarchy entries below
// the level that pushed it.
struct AS_RenderState {
    VS_Matrix4 matrix = VS_Matrix4::MakeIdentity();
    std::array<float, 4> colorMultipliers{1.0f, 1.0f, 1.0f, 1.0f};
    std::array<float, 4> colorOffsets{0.0f, 0.0f, 0.0f, 0.0f};
    // The state applies to hierarchy entries whose depth is at least this.
    std::int32_t minimumDepth = 1;
    std::int32_t parameterDepth = 0;
    // Pushed by an effect that opened a group.
    bool groupStarted = false;
    AS_ComposedFrame* target = nullptr;  // receives the entries made under this state; not owned
};

// Turns one frame of a scene into an AS_ComposedFrame: it walks the element hierarchy once,
// gives every element, peg, camera, sound and group its final matrix and colour transform,
// opens child frames for effect groups and embedded media scenes, and grows the frame's 3-D
// box. A short-lived object on the caller's stack; its render stack is empty between
// compositions.
class AS_DopeSheetCompositor {
public:
    // Embedded media scenes deeper than this are not composed (a media that shows itself).
    static constexpr std::int32_t kMaxMediaNesting = 8;
    // The distance at which an embedded scene's depth is flattened: 2500 / tan(pi / 12).
    static const double kFlattenDistance;

    AS_DopeSheetCompositor() = default;
    AS_DopeSheetCompositor(const AS_DopeSheetCompositor&) = delete;
    AS_DopeSheetCompositor& operator=(const AS_DopeSheetCompositor&) = delete;
    virtual ~AS_DopeSheetCompositor();

    // Composes the frame of the order into out. forcedLevelId (null or -1 for none) names a
    // level composed even when its entry is hidden (and an effect applied with effects off);
    // the view camera (may be null) contributes its entry but not its bounds; view kind 1
    // camera, 2 side, 3 top, 4 drawing.
    void ComposeFrame(AS_ComposedFrame& out, const AS_CompositionOrder* order, std::int32_t frame,
                      const std::int32_t* forcedLevelId, AS_CameraLevelObj* viewCamera, bool includePegsAndCameras,
                      bool showHiddenPegs, bool effectsOff, std::int32_t viewKind);
    // Composes the levels of the columns selected in the iterator, without hierarchy: identity
    // matrices and the default colour. Nothing happens when either is null.
    void ComposeCells(AS_ComposedFrame* out, AS_CellIterator* cells, std::int32_t frame);
    // Projects the entries of an embedded scene's frame onto depth 0 (and its groups and
    // nested scenes with it); entries at the flatten distance or beyond are dropped.
    static void FlattenPerspective(AS_ComposedFrame& frame);

    void SetPlaceholders(bool on) noexcept { m_placeholders = on; }
    [[nodiscard]] bool GetPlaceholders() const noexcept { return m_placeholders; }
    void SetIncludeSounds(bool on) noexcept { m_includeSounds = on; }
    [[nodiscard]] bool GetIncludeSounds() const noexcept { return m_includeSounds; }
    // When false, a clip's shown parameter group marks its entries to show the mask.
    void SetHideMasks(bool on) noexcept { m_hideMasks = on; }
    [[nodiscard]] bool GetHideMasks() const noexcept { return m_hideMasks; }

private:
    // The walk's own values, shared by the level kinds' steps.
    struct Walk {
        AS_ComposedFrame* out = nullptr;
        const AS_CompositionOrder* order = nullptr;
        std::int32_t frame = 0;
        const std::int32_t* forcedLevelId = nullptr;
        AS_CameraLevelObj* viewCamera = nullptr;
        bool includePegsAndCameras = false;
        bool showHiddenPegs = false;
        bool effectsOff = false;
        std::int32_t viewKind = 1;
        AS_RenderEntry entry;  // the working entry, reused for every hierarchy entry
    };

    [[nodiscard]] static std::int32_t ForcedId(const std::int32_t* forcedLevelId) noexcept {
        return forcedLevelId != nullptr ? *forcedLevelId : -1;
    }
    // Visible and soloed, or the forced level.
    [[nodiscard]] static bool IsShown(const Walk& walk, std::int32_t index);
    static void TakeColor(Walk& walk, const AS_RenderState& top);
    void Push(AS_RenderState state, std::int32_t depth);
    void ComposeElement(Walk& walk, std::int32_t index, AS_DopeSheetLevelObj& level, AS_RenderState& state);
    // Composes the embedded scene of a media-link level at the frame into a new child of
    // out; false, with nothing made, when the segment shows no scene.
    bool ComposeMedia(AS_ComposedFrame& out, AS_MediaLinkLevelObj& level, std::int32_t frame,
                      const std::int32_t* forcedLevelId, std::int32_t viewKind, AS_RenderEntry& entry);
    void ComposePeg(Walk& walk, std::int32_t index, AS_DopeSheetLevelObj& level, AS_RenderState& state);
    void ComposeCamera(Walk& walk, std::int32_t index, AS_DopeSheetLevelObj& level, const AS_RenderState& state);
    void ComposeEffect(Walk& walk, std::int32_t index, AS_DopeSheetLevelObj& level, AS_RenderState& state);
    // Emits the working entry as the group entry of an effect and makes the state compose
    // into the group's child frame.
    void OpenGroup(Walk& walk, std::int32_t index, AS_DopeSheetLevelObj& level, AS_RenderState& state,
                   bool isClip);

    std::vector<AS_RenderState> m_stack;
    bool m_placeholders = false;
    bool m_includeSounds = false;
    bool m_hideMasks = true;
    std::int32_t m_mediaNesting = 0;
};
