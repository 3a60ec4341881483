/*
 * Resolves a browser entry to the scene objects it names, anew at each call. The lookups build on
 * one another: the project gives the scene, the scene the level, the level the drawing, and a null
 * at one step passes down to those after it.
 */
#include "library/browser/TB_ItemRef.h"

#include "library/TB_CatalogNode.h"

#include "scene/AS_DrawingLevelObj.h"
#include "scene/AS_MediaManager.h"
#include "scene/AS_MediaObj.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

TB_ItemRef::TB_ItemRef(CAnimationSetObj* project, std::int32_t sceneNumber, const UT_UniqueId& mediaId,
                       std::int32_t levelId, std::int32_t drawingId) noexcept
    : m_project(project), m_sceneNumber(sceneNumber), m_mediaId(mediaId), m_levelId(levelId), m_drawingId(drawingId) {}

TB_CatalogNode* TB_ItemRef::GetCatalogNode() const { return dynamic_cast<TB_CatalogNode*>(m_node); }

UT_UniqueId TB_ItemRef::GetNodeId() const { return m_node != nullptr ? m_node->GetId() : UT_UniqueId::New(); }

// A media id rules this out even when a scene number is set, because GetScene then takes the media
// object's scene and ignores the number.
bool TB_ItemRef::IsScene() const noexcept { return m_sceneNumber != kNone && m_levelId == kNone && !HasMediaId(); }

CDopeSheetObj* TB_ItemRef::GetScene() const {
    if (m_project == nullptr) return nullptr;
    if (HasMediaId()) {
        const AS_MediaManager* media = m_project->GetMediaManager();
        const AS_MediaObj* found = media != nullptr ? media->FindByKey(m_mediaId) : nullptr;
        return found != nullptr ? found->GetScene() : nullptr;
    }
    return m_project->GetScene(m_sceneNumber);
}

AS_DopeSheetLevelObj* TB_ItemRef::GetLevel() const {
    const CDopeSheetObj* scene = GetScene();
    // HasLevel is asked first, so GetLevel runs only for an id the scene reports as its own.
    return scene != nullptr && scene->HasLevel(m_levelId) ? scene->GetLevel(m_levelId) : nullptr;
}

AS_DrawingLevelObj* TB_ItemRef::GetDrawingLevel() const { return dynamic_cast<AS_DrawingLevelObj*>(GetLevel()); }

AS_DopeSheetDrawingObj* TB_ItemRef::GetDrawing() const {
    const AS_DrawingLevelObj* level = GetDrawingLevel();
    return level != nullptr ? level->GetDrawingById(m_drawingId) : nullptr;
}

bool TB_ItemRef::IsReadOnly() const { return m_node == nullptr || m_node->IsLocked(); }
