#pragma once
#include "scene/DS_PasteOptions.h"

#include "platform/UT_Command.h"

#include <memory>

class CAnimationSetObj;
class CDopeSheetObj;
class DD_DragObject;

// The drop of a received drag into a scene at the application's current cell, built when the
// drag is dropped and performed when executed (views that take drops without a cell of their
// own: the canvas). The target is the current cell's view kind, column and frame when the
// current cell is in the scene, else the first column at frame 0. A library template goes into
// the columns from the target on (merged into their drawings in paste mode 4). Anything else
// drops as on the exposure sheet (DD_DropOnCell): files from outside fill a bitmap element with
// their images and otherwise become new elements after the target; another library file or
// dragged cells go into the columns from the target on when their kinds fit. The command owns
// the drag.
class DD_DropAtCurrentCellCommand : public UT_Command {
public:
    DD_DropAtCurrentCellCommand(CAnimationSetObj* project, CDopeSheetObj* scene, std::unique_ptr<DD_DragObject> drag,
                                const DS_PasteOptions& options);
    ~DD_DropAtCurrentCellCommand() override;

    // The drop, performed; its undo, or null when nothing was dropped (the scene unchanged).
    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override;

private:
    CAnimationSetObj* m_project;  // not owned
    CDopeSheetObj* m_scene;       // not owned
    std::unique_ptr<DD_DragObject> m_drag;
    DS_PasteOptions m_options;
};
