/*
 * Draws the cell being edited: the scene's palettes go into the context first, then the tool
 * manager may draw the picture itself, and otherwise the global cell's level draws its current
 * frame.
 */
#include "render/views/GlobalCellIteratorCanvasAdapter.h"

#include "render/views/CToolManagerInterface.h"

#include "drawing/render/GR_ColorTransformScope.h"
#include "drawing/render/GR_GraphicOps.h"
#include "canvas/VS_TextureRegistry.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_DopeSheetLevelObj.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

GlobalCellIteratorCanvasAdapter::GlobalCellIteratorCanvasAdapter(CAnimationSetObj* project,
                                                                 CToolManagerInterface* manager)
    : m_textureKey(VS_TextureRegistry::Instance().NewKey()), m_project(project), m_manager(manager) {}

void GlobalCellIteratorCanvasAdapter::Draw(GR_GraphicOps& context) {
    GR_ColorTransformScope transform(context);
    // The wash is passed by address from a member, and the scope is a local of the whole method,
    // so it spans the tool's drawing as well as the level's.
    if (m_manager != nullptr && m_manager->IsShowStrokesOn()) transform.Set(&m_wash);
    context.SetHighQuality(m_quality);
    const CDopeSheetObj* scene = m_project != nullptr ? m_project->GetCurrentScene() : nullptr;
    if (scene != nullptr) context.SetPaletteList(scene->GetPaletteList(), scene->GetNumber());
    // True from the tool ends the draw here, so the level is not drawn a second time.
    if (m_manager != nullptr && m_manager->DrawToolOverlay(context)) return;
    const AS_CellIteratorObservable& cell = AS_CellIteratorObservable::GetGlobal();
    if (AS_DopeSheetLevelObj* level = cell.GetCurrentLevel()) level->DrawAtFrame(context, cell.GetCurrentFrame());
}
