#pragma once
#include "sceneplanning/SP_CellClipboardInterface.h"

#include "scene/AS_ViewPosition.h"
#include "scene/DS_PasteOptions.h"

#include <vector>

class AS_CellIterator;

// The cell clipboard of the scene views' tool manager: cut, copy and paste of the cells at the
// current frame of the current level, the selected levels and the elements right below them,
// all on the global cell iterator, in the dope sheet's clipboard format. It keeps the options
// last confirmed in the paste-options dialog for paste special again.
class SP_SceneCellClipboard : public SP_CellClipboardInterface {
public:
    SP_SceneCellClipboard() { InitPasteOptions(); }

    // One undo step "IDS_EDIT_CUT"; nothing without a current level.
    void Cut(CAnimationSetObj* project) override;
    // Nothing goes on the clipboard without a current level.
    void Copy(CAnimationSetObj* project) override;
    // Pastes in overwrite mode (drawing mode 0, or 2 when flag is false) as one undo step
    // "IDS_DC_PASTE", gives the global cell iterator its selection back and tells its
    // observers (code 1, value -1). A special paste runs the dialog when one is given or no
    // options are stored yet; a cancelled dialog pastes nothing and keeps the stored options.
    // A special paste with neither a dialog nor stored options is a plain paste.
    bool Paste(CAnimationSetObj* project, bool special, UT_Dialog* dialog, bool flag) override;
    [[nodiscard]] bool CanCut() const override;
    [[nodiscard]] bool CanPaste() const override { return CanPasteCells(); }

    // The exposure sheet's paste defaults with velocity off and auto-extended exposure on;
    // forgets options stored by a confirmed paste-special dialog.
    void InitPasteOptions();
    [[nodiscard]] const DS_PasteOptions& GetPasteOptions() const noexcept { return m_pasteOptions; }
    [[nodiscard]] bool HasStoredPasteOptions() const noexcept { return m_optionsStored; }
    void StorePasteOptions(const DS_PasteOptions& options) {
        m_pasteOptions = options;
        m_optionsStored = true;
    }

    // True while the system clipboard holds cells of a scene.
    [[nodiscard]] static bool CanPasteCells();
    // True when the current level is a drawing, peg or media-link level.
    [[nodiscard]] static bool CanCutCells(const AS_CellIterator& cell);

    // The levels the commands work on: the current level and every selected column, each
    // with the elements right below it, as (view kind, index) pairs in ascending order and
    // once each. False without a current level.
    [[nodiscard]] static bool GatherSelectedLevels(const AS_CellIterator& cell, std::vector<AS_ViewPosition>& out);

private:
    DS_PasteOptions m_pasteOptions;
    bool m_optionsStored = false;

    static void AddLevelWithChildElements(const AS_CellIterator& cell, AS_ViewPosition position,
                                          std::vector<AS_ViewPosition>& out);
};
