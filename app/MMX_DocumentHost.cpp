/*
 * Draws the current scene into a caller's image with local rendering objects that last for one
 * call, and keeps a wait cursor alive by counting nested requests. The two jobs share no state.
 */
#include "app/MMX_DocumentHost.h"

#include "render/views/MMX_SceneFrameRenderer.h"

#include "gui/GUT_WaitCursor.h"
#include "render/software/SR_BitMapCanvasQImage.h"
#include "render/software/SR_BitMapRenderer.h"

#include "scene/AS_CellIterator.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include <QtGui/QImage>

namespace {
constexpr std::int32_t kDepth = 32;
}  // namespace

// Defined here, where GUT_WaitCursor is complete, as the unique_ptr member needs to destroy it.
MMX_DocumentHost::MMX_DocumentHost() = default;

MMX_DocumentHost::~MMX_DocumentHost() = default;

void MMX_DocumentHost::SetWaitCursor(bool shown) {
    if (shown) {
        if (m_waitDepth++ == 0) m_waitCursor = std::make_unique<GUT_WaitCursor>();
        return;
    }
    // An unmatched end is ignored, so the depth never goes negative. A save inside a save-as
    // counts 1, 2, 1, 0, and the cursor goes at 0.
    if (m_waitDepth == 0) return;
    if (--m_waitDepth == 0) m_waitCursor.reset();
}

bool MMX_DocumentHost::RenderThumbnail(CAnimationSetObj& project, QImage& canvas) {
    CDopeSheetObj* scene = project.GetCurrentScene();
    // The canvas supplies the size and format, so it must be allocated beforehand; on failure it
    // stays untouched.
    if (scene == nullptr || canvas.isNull()) return false;
    SR_BitMapCanvasQImage picture;
    picture.SetBackgroundColor(CM_ColorRGBA(255, 255, 255, 255));
    SR_BitMapRenderer renderer(true, true, false, false, true, true, false);
    MMX_SceneFrameRenderer frames;
    if (!frames.Setup(true, canvas.width(), canvas.height(), &picture, nullptr, &renderer, kDepth)) return false;
    frames.SetScene(scene);
    AS_CellIterator cells;
    cells.Reset(scene, scene->GetCompositionOrder());
    (void)cells.SelectAllFrames(true);
    frames.RenderCells(cells);
    frames.SetScene(nullptr);
    // The scene's background arrives with alpha 0 and composited rows never write alpha: the
    // thumbnail is an opaque picture.
    canvas = picture.GetImage().convertToFormat(QImage::Format_RGB32).convertToFormat(canvas.format());
    return true;
}
