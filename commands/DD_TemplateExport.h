#pragma once
#include "commands/DC_Command.h"

#include "scene/AS_CellIterator.h"

#include "platform/UT_String.h"

#include <cstdint>
#include <memory>

class DC_WindowConversion;
class DT_DrawingSelection;
class TB_LeftTreeCtrlIntr;
class TB_Node;
class TB_RightListCtrlIntr;
class UT_CommandHistory;

// Gives the drawing tools' current selection; null when there is none.
class DC_DrawingSelectionHolder {
public:
    DC_DrawingSelectionHolder() = default;
    DC_DrawingSelectionHolder(const DC_DrawingSelectionHolder&) = delete;
    DC_DrawingSelectionHolder& operator=(const DC_DrawingSelectionHolder&) = delete;
    virtual ~DC_DrawingSelectionHolder() = default;

    [[nodiscard]] virtual const DT_DrawingSelection* GetDrawingSelection() const = 0;
};

// Turns the strokes selected in the drawing at the cell into a new library template: they are
// copied, centred on the view, into a new drawing of the same element, the template is made
// from that drawing and added to the folder under a name unique there. Its inverse deletes the
// template node and takes the new drawing out of the element again. The library's export
// action runs it directly and records its result under "IDS_TEMPLATE_EXPORT". The folder,
// holder and view are borrowed.
class DC_NewTemplateFromSelectionCommand : public DC_Command {
public:
    DC_NewTemplateFromSelectionCommand(CAnimationSetObj* project, std::int32_t sceneNumber, bool notify,
                                       TB_Node* folder, const DC_DrawingSelectionHolder* holder,
                                       const DC_WindowConversion* view, const AS_CellIterator& cell, UT_String name,
                                       TB_RightListCtrlIntr* list, TB_LeftTreeCtrlIntr* selector);

    // Null, changing nothing, for an empty selection, a cell without a vector drawing, or when
    // the library adds no node.
    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override;
    // The name given, or after execution the unique name the template got.
    [[nodiscard]] const UT_String& GetName() const noexcept { return m_name; }

private:
    AS_CellIterator m_cell;
    const DC_DrawingSelectionHolder* m_holder = nullptr;
    const DC_WindowConversion* m_view = nullptr;
    TB_Node* m_folder = nullptr;
    UT_String m_name;
    TB_RightListCtrlIntr* m_list = nullptr;
    TB_LeftTreeCtrlIntr* m_selector = nullptr;
};

// The library's export action: runs the command and records its result as one step
// "IDS_TEMPLATE_EXPORT"; false, recording nothing, when no template was made.
bool DC_RunTemplateExport(DC_NewTemplateFromSelectionCommand& command, UT_CommandHistory& history);
