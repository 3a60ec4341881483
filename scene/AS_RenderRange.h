#pragma once
#include "scene/AS_SPCompositionOrder.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class AS_CellIterator;
class CAnimationSetObj;
class CDopeSheetObj;

// What a playback or an export renders: the current scene over its whole length or a frame
// range (its visible elements), the user's cell selection, or every included scene of the
// project in turn. NextPart hands the range out piece by piece to a cell iterator whose
// selection covers exactly the frames and columns to render; consuming a range changes it.
// The range renders from a private copy of a scene's composition order, so preparing a scene
// never touches the flags of the scene's own order. The project and scene are not owned;
// an iterator that received a piece points at this range's private order and must not
// outlive the range.
class AS_RenderRange {
public:
    // Value of the first frame that stands for "the whole scene" and for "nothing left".
    static constexpr std::int32_t kWholeScene = -1;

    AS_RenderRange() = default;
    AS_RenderRange(const AS_RenderRange& other) = default;
    AS_RenderRange& operator=(const AS_RenderRange& other) = default;
    ~AS_RenderRange() = default;

    // Takes the project's current scene. Frames count from 1. The three usual set-ups:
    // (true, first, last) the visible elements between two frames; (false, -1, -1) the whole
    // scene; (false, 0, -1) the user's selection (the whole scene when nothing is selected).
    void Setup(CAnimationSetObj* project, bool singleScene, std::int32_t firstFrame, std::int32_t lastFrame);
    // Every included scene of the project, in the project's order, each over its whole length.
    void SetupAllScenes(CAnimationSetObj* project);
    // Frame ranges of scenes of the project, handed out in the order added: frames from 0, first
    // to last inclusive. The first range added leaves the other set-ups.
    void AddSceneRange(CAnimationSetObj* project, CDopeSheetObj* scene, std::int32_t firstFrame, std::int32_t lastFrame);

    // Whether the frames are rendered through the scene's camera (the default) rather than as
    // drawings.
    void SetCameraMode(bool on) noexcept { m_camera = on; }
    [[nodiscard]] bool IsCameraMode() const noexcept { return m_camera; }

    [[nodiscard]] CAnimationSetObj* GetAnimationSet() const noexcept { return m_project; }
    [[nodiscard]] bool IsSingleScene() const noexcept { return m_singleScene; }
    [[nodiscard]] bool HasNoScene() const noexcept { return m_scene == nullptr; }
    // The frames as set up (from 1; see Setup), until the range is consumed.
    [[nodiscard]] std::int32_t GetFirstFrame() const noexcept { return m_firstFrame; }
    [[nodiscard]] std::int32_t GetLastFrame() const noexcept { return m_lastFrame; }

    // Points the iterator at the next piece to render and selects it; false when none is left.
    [[nodiscard]] bool NextPart(AS_CellIterator& iterator);
    // The number of frames the whole range renders; the range itself is left as it is.
    [[nodiscard]] int CountFrames() const;

private:
    // Renders the scene's visible drawing, sound and media-link elements: the iterator gets
    // the private order, with its exposure-sheet columns selected over the whole scene or
    // over the range's frames.
    void PrepareScene(AS_CellIterator& iterator, CDopeSheetObj* scene, bool wholeScene);
    // Takes the user's selection from the application's current cell.
    void PrepareSelection(AS_CellIterator& iterator);
    // Cuts the selection where the content of its levels ends.
    static void TrimToContent(AS_CellIterator& iterator);
    [[nodiscard]] bool NextIncludedScene(AS_CellIterator& iterator);

    CAnimationSetObj* m_project = nullptr;
    CDopeSheetObj* m_scene = nullptr;  // still to render; null once handed out, and in the all-scenes mode
    AS_SPCompositionOrder m_order;     // the prepared scene's order with the render flags applied
    bool m_singleScene = true;
    std::int32_t m_firstFrame = 0;     // from 1; -1 the whole scene; all scenes: next included scene
    std::int32_t m_lastFrame = 0;      // from 1
    bool m_camera = true;
    // AddSceneRange's ranges, and the next one to hand out.
    struct SceneRange {
        CDopeSheetObj* scene = nullptr;
        std::int32_t first = 0;
        std::int32_t last = 0;
    };
    std::vector<SceneRange> m_ranges;
    std::size_t m_nextRange = 0;
};
