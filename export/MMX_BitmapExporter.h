#pragma once
#include "render/views/MMX_SceneFrameRenderer.h"

#include "scene/AS_CellIterator.h"
#include "scene/AS_RenderRange.h"
#include "scene/MMX_SoundTrack.h"

#include <cstdint>
#include <memory>

class SR_BitMapRenderer;
class VL_View;
class VS_Canvas;

// Renders the frames of an export: export frame i is frame first + i of the range it falls in
// when the ranges are laid end to end. Through the scene's camera when the range's camera
// flag is set (with a camera view of its own), else as drawings through the view given or a
// drawing view of its own. The renderer and canvas are the caller's; a view it made is its own.
class MMX_BitmapExporter {
public:
    MMX_BitmapExporter(SR_BitMapRenderer* renderer, VS_Canvas* canvas, const AS_RenderRange& range, VL_View* view);
    MMX_BitmapExporter(const MMX_BitmapExporter&) = delete;
    MMX_BitmapExporter& operator=(const MMX_BitmapExporter&) = delete;
    virtual ~MMX_BitmapExporter();

    // True when export frame index (from 0) exists and was rendered into the canvas.
    [[nodiscard]] bool RenderFrame(std::int32_t index);
    // The scene and frame that export frame index shows; false past the last range.
    [[nodiscard]] bool FindFrame(std::int32_t index, CDopeSheetObj*& scene, std::int32_t& frame) const;

    [[nodiscard]] MMX_SceneFrameRenderer& GetSceneRenderer() noexcept { return m_frames; }

private:
    SR_BitMapRenderer* m_renderer;
    VS_Canvas* m_canvas;
    VL_View* m_view = nullptr;
    std::unique_ptr<VL_View> m_ownedView;
    AS_RenderRange m_range;
    MMX_SceneFrameRenderer m_frames;
    // The walk of the ranges that reached the piece last rendered, which the cells point into,
    // and the export frame of that piece's first frame; frames of the same piece reuse them.
    AS_RenderRange m_walk;
    AS_CellIterator m_cells;
    std::int32_t m_pieceStart = -1;
};

// The sound tracks of every range of the export, laid end to end as the frames are: a track
// keyed at scene frame f of a range starting at frame a sounds at export frame f - a plus the
// lengths of the ranges before. On an exception the list is emptied and the exception passes.
void MMX_CollectExportSoundTracks(const AS_RenderRange& range, MMX_SoundTrackList& tracks);
