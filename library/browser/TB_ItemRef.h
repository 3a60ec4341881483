#pragma once
#include "platform/UT_UniqueId.h"

#include <cstdint>

class AS_DopeSheetDrawingObj;
class AS_DopeSheetLevelObj;
class AS_DrawingLevelObj;
class CAnimationSetObj;
class CDopeSheetObj;
class TB_CatalogNode;
class TB_LeftTreeCtrlItemIntr;
class TB_Node;

// What one handle of the browser's item map names: a library node, or a scene, an element of
// it or a drawing of that element, each looked up when asked for. Entries of library nodes set
// the node alone. A plain value: it owns nothing it points to.
class TB_ItemRef {
public:
    static constexpr std::int32_t kNone = -1;

    TB_ItemRef() = default;
    explicit TB_ItemRef(TB_Node* node) noexcept : m_node(node) {}
    // A scene of the project (its number), an element of it (level id) and a drawing of that
    // element (drawing id); with a media id the scene is the one embedded in the media object
    // of that id in the project's media manager.
    TB_ItemRef(CAnimationSetObj* project, std::int32_t sceneNumber, const UT_UniqueId& mediaId, std::int32_t levelId,
               std::int32_t drawingId) noexcept;

    [[nodiscard]] TB_Node* GetNode() const noexcept { return m_node; }
    // The node as a catalogue; null for any other node or none.
    [[nodiscard]] TB_CatalogNode* GetCatalogNode() const;
    // The node's id; without a node a fresh id, equal to no other.
    [[nodiscard]] UT_UniqueId GetNodeId() const;
    [[nodiscard]] bool HasMediaId() const noexcept { return !m_mediaId.IsZero(); }
    // A whole scene of the project: a scene number without an element or a media id.
    [[nodiscard]] bool IsScene() const noexcept;
    // The media object's embedded scene when a media id is set, else the project's scene of
    // that number; null without a project or when either is missing.
    [[nodiscard]] CDopeSheetObj* GetScene() const;
    // The element of the level id in that scene; null without a scene.
    [[nodiscard]] AS_DopeSheetLevelObj* GetLevel() const;
    // The same element when it is a drawing element.
    [[nodiscard]] AS_DrawingLevelObj* GetDrawingLevel() const;
    // The drawing of the drawing id in that element; null without one.
    [[nodiscard]] AS_DopeSheetDrawingObj* GetDrawing() const;
    // No node, or the node's catalogue is read-only.
    [[nodiscard]] bool IsReadOnly() const;

    [[nodiscard]] CAnimationSetObj* GetProject() const noexcept { return m_project; }
    [[nodiscard]] std::int32_t GetSceneNumber() const noexcept { return m_sceneNumber; }
    [[nodiscard]] const UT_UniqueId& GetMediaId() const noexcept { return m_mediaId; }
    [[nodiscard]] std::int32_t GetLevelId() const noexcept { return m_levelId; }
    [[nodiscard]] std::int32_t GetDrawingId() const noexcept { return m_drawingId; }
    [[nodiscard]] TB_LeftTreeCtrlItemIntr* GetViewItem() const noexcept { return m_viewItem; }
    void SetViewItem(TB_LeftTreeCtrlItemIntr* item) noexcept { m_viewItem = item; }

    // Node, project, scene number, level id and drawing id; the media id and the view item
    // are not compared.
    friend bool operator==(const TB_ItemRef& a, const TB_ItemRef& b) noexcept {
        return a.m_node == b.m_node && a.m_project == b.m_project && a.m_sceneNumber == b.m_sceneNumber &&
               a.m_levelId == b.m_levelId && a.m_drawingId == b.m_drawingId;
    }

private:
    TB_Node* m_node = nullptr;
    CAnimationSetObj* m_project = nullptr;
    std::int32_t m_sceneNumber = kNone;
    UT_UniqueId m_mediaId;
    std::int32_t m_levelId = kNone;
    std::int32_t m_drawingId = kNone;
    TB_LeftTreeCtrlItemIntr* m_viewItem = nullptr;  // set by the catalogue strip
    std::int32_t m_reserved = kNone;
};
