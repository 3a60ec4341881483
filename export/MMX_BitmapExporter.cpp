/*
 * Turns a running export frame number into a scene and frame and draws it into the caller's
 * canvas. The constructor picks the view and prepares m_frames; RenderFrame then finds the piece
 * of the range holding the frame, hands its scene to m_frames and draws. The piece reached is
 * remembered, so frames asked for in order walk the ranges again only when they leave it. Sound
 * tracks are shifted by the same running frame count, which keeps them in step with the pictures.
 */
#include "export/MMX_BitmapExporter.h"

#include "sound/MMX_CollectSoundTracks.h"

#include "render/views/Kwy_BaseDrawingView.h"
#include "render/views/VL_Views.h"

#include "canvas/VS_Canvas.h"
#include "render/software/SR_BitMapRenderer.h"

#include "scene/AS_CellIterator.h"

#include <mutex>

namespace {

constexpr std::int32_t kExporterDepth = 32;

// Walking the ranges prepares each scene's own composition order and taking a scene copies
// it: exporters rendering frames of the same scene on several threads do that one at a time.
// The rest of a frame reads only the exporter's own copies.
std::mutex& sceneWalkLock() {
    static std::mutex lock;
    return lock;
}

}  // namespace

MMX_BitmapExporter::MMX_BitmapExporter(SR_BitMapRenderer* renderer, VS_Canvas* canvas, const AS_RenderRange& range,
                                       VL_View* view)
    : m_renderer(renderer), m_canvas(canvas), m_range(range) {
    // Camera mode is tested first, so a view passed in is ignored there.
    if (m_range.IsCameraMode()) {
        m_ownedView = std::make_unique<VL_CameraView>();
    } else if (view == nullptr) {
        auto drawingView = std::make_unique<VL_DrawingView>();
        drawingView->SetFieldSize(Kwy_BaseDrawingView::kDrawingFieldSize);
        m_ownedView = std::move(drawingView);
    }
    m_view = m_ownedView ? m_ownedView.get() : view;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    if (canvas != nullptr) canvas->GetViewport(x, y, width, height);
    (void)m_frames.Setup(m_range.IsCameraMode(), width, height, canvas, m_view, renderer, kExporterDepth);
}

MMX_BitmapExporter::~MMX_BitmapExporter() = default;

// Walks a copy from the start on each call and leaves RenderFrame's remembered piece alone. With
// pieces 10 to 14 and 3 to 5, index 6 is past the first (10 + 6 > 14), becomes 6 - 5 = 1 and gives
// frame 3 + 1 = 4 of the second.
bool MMX_BitmapExporter::FindFrame(std::int32_t index, CDopeSheetObj*& scene, std::int32_t& frame) const {
    if (index < 0) return false;
    AS_RenderRange walk(m_range);
    AS_CellIterator cells;
    while (walk.NextPart(cells)) {
        const std::int32_t first = cells.GetSelectionFirstFrame();
        const std::int32_t last = cells.GetSelectionLastFrame();
        if (first + index <= last) {
            scene = cells.GetScene();
            frame = first + index;
            return true;
        }
        index -= last - first + 1;
    }
    return false;
}

bool MMX_BitmapExporter::RenderFrame(std::int32_t index) {
    if (index < 0) return false;
    std::unique_lock walking(sceneWalkLock());
    // A held piece that starts at export frame 5 and shows frames 3 to 5 serves indexes 5 to 7,
    // since 7 - 5 is not more than 5 - 3.
    if (m_pieceStart < 0 || index < m_pieceStart ||
        index - m_pieceStart > m_cells.GetSelectionLastFrame() - m_cells.GetSelectionFirstFrame()) {
        // Walk the ranges anew up to the piece holding the frame.
        m_pieceStart = -1;
        // With the piece already marked as none, a walk that fails or throws makes the next call
        // start anew.
        m_walk = m_range;
        std::int32_t start = 0;
        bool found = false;
        while (m_walk.NextPart(m_cells)) {
            const std::int32_t length = m_cells.GetSelectionLastFrame() - m_cells.GetSelectionFirstFrame() + 1;
            if (index < start + length) {
                found = true;
                break;
            }
            start += length;
        }
        if (!found) return false;
        m_pieceStart = start;
    }
    // Still under the lock, because this copies the scene; releasing it right after lets other
    // threads draw at the same time.
    m_frames.SetScene(m_cells.GetScene());
    walking.unlock();
    m_cells.SetCurrentFrame(m_cells.GetSelectionFirstFrame() + index - m_pieceStart);
    m_frames.RenderCells(m_cells);
    return true;
}

void MMX_CollectExportSoundTracks(const AS_RenderRange& range, MMX_SoundTrackList& tracks) {
    try {
        AS_RenderRange walk(range);
        AS_CellIterator cells;
        std::int32_t start = 0;
        while (walk.NextPart(cells)) {
            const std::int32_t first = cells.GetSelectionFirstFrame();
            const std::int32_t last = cells.GetSelectionLastFrame();
            // A second range starting at frame 3 after 5 exported frames gives the offset 5 - 3 =
            // 2, so a track keyed at frame 4 sounds at export frame 6.
            MMX_CollectSoundTracks(cells, start - first, tracks);
            start += last - first + 1;
        }
    } catch (...) {
        tracks.clear();
        throw;
    }
}
