#pragma once
#include "commands/DC_Command.h"

#include "scene/AS_CellIterator.h"
#include "scene/DS_PasteOptions.h"

#include "geometry/GR_Point2d.h"
#include "platform/UT_IntRect.h"
#include "platform/UT_UniqueId.h"

#include <cstdint>
#include <memory>
#include <optional>

class AS_CompositionOrder;
class CAnimationSetObj;
class CDopeSheetObj;
class TB_Node;
class UT_CommandHistory;

// The drop of a library template's content at a cell, performed: its dragged levels pasted
// into the existing columns from the column on at the frame with the options (paste mode 4,
// sub-mode 3 merges the template's artwork into the drawing there, shifted by the drawing
// level's merge offset). The undo returned, null when the node is no template, its content
// cannot be had or the drop is refused, with the scene as it was. With notify the scene's
// observers hear that the cell's drawing changed.
[[nodiscard]] std::unique_ptr<UT_Command> DD_DropTemplateAtCell(TB_Node& node, CDopeSheetObj* scene,
                                                                AS_CompositionOrder* order,
                                                                const DS_PasteOptions& options, std::int32_t viewKind,
                                                                std::int32_t column, std::int32_t frame,
                                                                CAnimationSetObj* project, bool notify);

// A canvas view as the template commands see it: its window rectangle (pixels, corners in any
// order) and the conversions between window and drawing coordinates. Owned by the caller;
// borrowed by a command while it runs.
class DC_WindowConversion {
public:
    DC_WindowConversion() = default;
    DC_WindowConversion(const DC_WindowConversion&) = delete;
    DC_WindowConversion& operator=(const DC_WindowConversion&) = delete;
    virtual ~DC_WindowConversion() = default;

    [[nodiscard]] virtual UT_IntRect GetWindowRect() const = 0;
    [[nodiscard]] virtual GR_Point2d ToWindow(GR_Point2d drawing) const = 0;
    [[nodiscard]] virtual GR_Point2d ToDrawing(GR_Point2d window) const = 0;
};

// The view a merged template is kept in, and where the merged artwork's centre is (drawing
// units).
class DC_TemplateMergeView : public DC_WindowConversion {
public:
    [[nodiscard]] virtual GR_Point2d GetArtworkCenter() const = 0;
};

// The offsets of the template merges of this run, by (template id, frame); they live until the
// program ends.
class DC_TemplateMergeOffsets {
public:
    // The offset of a merge of the template at the frame: none for the first; then the last
    // offset used there, the step of 15 window pixels along x, or none, the first of these that
    // keeps the artwork's centre inside the window, and that becomes the stored offset; when
    // none does (or without a view), the offset that takes the centre to the window's middle,
    // and the table is left as it was.
    [[nodiscard]] static GR_Point2d Compute(const UT_UniqueId& templateId, std::int32_t frame,
                                            const DC_TemplateMergeView* view);
    [[nodiscard]] static std::optional<GR_Point2d> Find(const UT_UniqueId& templateId, std::int32_t frame);
    static void Store(const UT_UniqueId& templateId, std::int32_t frame, GR_Point2d offset);
    static void Clear();
};

// Merges a library template into the drawing at a cell: the template's artwork is dropped at
// the cell with the merge paste mode, shifted by the offset of DC_TemplateMergeOffsets. The
// library's import action runs it directly and records its result under "IDS_TEMPLATE_IMPORT".
// The node and the view are borrowed; the view may be null (no shift after the first merge).
class DC_ImportAndMergeTemplateCommand : public DC_Command {
public:
    // The window pixels a repeated merge moves along x when the last offset leaves the view.
    static constexpr double kStepPixels = 15.0;

    DC_ImportAndMergeTemplateCommand(TB_Node* node, CAnimationSetObj* project, std::int32_t sceneNumber,
                                     const AS_CellIterator& cell, bool notify, const DC_TemplateMergeView* view);

    void RestoreContext() override;
    // The drop's undo, or null when nothing was merged.
    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override;
    [[nodiscard]] GR_Point2d GetOffset() const noexcept { return m_offset; }

    // Called after a merge with notify: the drawing tools drop their selection and reset their
    // tool, and the canvas views are told. Installed by the application; empty does nothing.
    using AfterMergeHook = void (*)();
    static void InstallAfterMergeHook(AfterMergeHook hook) noexcept;

private:
    GR_Point2d m_offset{0.0, 0.0};
    TB_Node* m_template = nullptr;  // null when the node given is no template
    AS_CellIterator m_cell;
    const DC_TemplateMergeView* m_view = nullptr;
};

// The library's import action: runs the merge and records its result as one step
// "IDS_TEMPLATE_IMPORT"; false, recording nothing, when nothing was merged.
bool DC_RunTemplateImport(DC_ImportAndMergeTemplateCommand& command, UT_CommandHistory& history);
