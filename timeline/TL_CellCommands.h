#pragma once
#include <cstdint>

class AS_CellIterator;
class TL_StrivelLayerList;
struct DS_PasteOptions;

// The timeline's cell commands (blank frames, named cells, cycles, extending exposures, pages,
// deleting cells) and its sound commands (the sound editor, wave forms) as functions of the rows
// and their selection. Every change is a scene command run through the project's command
// history under a localised label, one undo step per user action.
namespace TL_CellCommands {

// Whether the extend-exposure command applies to the selection; extendAtEnd says that the
// current single cell shows a drawing.
[[nodiscard]] bool CanExtendExposures(const TL_StrivelLayerList& list, bool& extendAtEnd);
// The first selected row is a peg of more than one frame.
[[nodiscard]] bool CanExtendPeg(const TL_StrivelLayerList& list);
// True for the peg form (extending a peg's duration); `enabled` is the matching test.
[[nodiscard]] bool GetExtendMode(const TL_StrivelLayerList& list, bool& enabled);
// The current row is selected with a cells selection over rows that may be copied.
[[nodiscard]] bool CanDeleteCells(const TL_StrivelLayerList& list);

// One empty cell at the current cell (nothing at user level 1), "IDS_ADD_EMPTY_CELL".
void InsertBlankFrame(TL_StrivelLayerList& list);
// count named or empty cells after the given cells' selection (at it with atCurrent).
void CreateCells(TL_StrivelLayerList& list, const AS_CellIterator& cells, const DS_PasteOptions& options,
                 std::int32_t count, bool named, bool atCurrent);
// count frames at a frame of every row.
void AddFrames(TL_StrivelLayerList& list, const AS_CellIterator& cells, std::int32_t count, std::int32_t frame);
// Asks the repetition count and cycles the current cell's selection, "IDS_TL_CREATE_CYCLE".
void CreateCycle(TL_StrivelLayerList& list);
void CreateAdvancedCycle(TL_StrivelLayerList& list);
// Extends the selected elements' exposures to a frame asked for.
void ExtendExposure(TL_StrivelLayerList& list);
// One exposure more (or less) at the current frame of each selected element, one undo step;
// nothing while the application is busy.
void AddRemovePage(TL_StrivelLayerList& list, bool add);
// Removes the selected cells (the selected rows' whole exposures without cells) under
// "IDS_TL_DELETE_CELLS", with the drag-and-drop options.
void DeleteCells(TL_StrivelLayerList& list, bool closeGap);
// Removes the selected cells (each selected row's column over the first row's frames),
// "IDS_DELETE_CELLS".
void DeleteSelectedCells(TL_StrivelLayerList& list);

// Opens the sound editor on the current cell's sound; records "IDS_EDIT_SOUND" only when the
// sound changed.
void EditSound(TL_StrivelLayerList& list);
void ToggleWaveforms(TL_StrivelLayerList& list);
// Builds the wave form of every sound under a progress window.
void BuildWaveforms();
void RefreshWaveforms(TL_StrivelLayerList& list);
// While the rows show wave forms, builds those of sounds that came since (an import, a paste);
// nothing when every row has its wave form.
void BuildMissingWaveforms(TL_StrivelLayerList& list);

}  // namespace TL_CellCommands
