#pragma once

class CAnimationSetObj;
class UT_Dialog;

// The cell clipboard of the scene views as their tool manager calls it: cut, copy and paste
// of the exposure cells at the current frame of the gathered levels. The scene planning
// installs the maker; the manager owns the one it makes and keeps it (with its stored paste
// options) for its own lifetime.
class SP_CellClipboardInterface {
public:
    SP_CellClipboardInterface() = default;
    SP_CellClipboardInterface(const SP_CellClipboardInterface&) = delete;
    SP_CellClipboardInterface& operator=(const SP_CellClipboardInterface&) = delete;
    virtual ~SP_CellClipboardInterface() = default;

    virtual void Cut(CAnimationSetObj* project) = 0;
    virtual void Copy(CAnimationSetObj* project) = 0;
    // A paste of the clipboard's cells at the current cell; special asks the paste-options
    // dialog (null: the options stored by the last confirmed one). False, doing nothing, when
    // the dialog is not the cell paste-options dialog.
    virtual bool Paste(CAnimationSetObj* project, bool special, UT_Dialog* dialog, bool flag) = 0;
    // The current level's cells can be cut or copied.
    [[nodiscard]] virtual bool CanCut() const = 0;
    // The system clipboard holds cells.
    [[nodiscard]] virtual bool CanPaste() const = 0;
};
