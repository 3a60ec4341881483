#pragma once
#include "scene/AS_ViewPosition.h"
#include "scene/DS_PasteOptions.h"

#include <vector>

class AS_CellIterator;

// The cell clipboard of the scene views' tool manager: its paste options and the questions
// its cut, copy, paste and clear commands ask of the selection.
class SP_SceneCellClipboard {
public:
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
