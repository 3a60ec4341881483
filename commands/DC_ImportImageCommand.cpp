/*
 * Inserts a single cell holding a new bitmap drawing and assembles the inverse while it goes.
 * Execute first settles everything that can refuse the import, then notes the old exposure count
 * and drawing-id counter, changes the level, and broadcasts. The inverse is a composite of up to
 * three steps: removing padding cells, restoring the id counter, and removing the inserted cell
 * with its drawing. CurrentCellOnly and RemovalOptions shape that last step, and BuildUndoCommand
 * uses them too, so both build the same kind of cell removal.
 */
#include "commands/DC_ImportImageCommand.h"

#include "commands/DC_BuildCellsUndoCommand.h"
#include "commands/DC_DrawingRefList.h"
#include "commands/DC_RemoveCellsCommand.h"
#include "commands/detail/DrawingIdCounterCommand.h"
#include "commands/detail/selectedColumns.h"

#include "scene/AS_BitmapLevelObj.h"
#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/AS_DopeSheetNotifProxy.h"
#include "scene/AS_DopeSheetUpdateData.h"
#include "scene/CDopeSheetObj.h"

#include "drawing/GR_BitmapDrawingObj.h"

#include "bitmap/BM_KwyBitmap.h"

#include "platform/PL_FileSpec.h"
#include "platform/QT_Exception.h"
#include "platform/UT_ComplexCommand.h"

namespace {

// The image of the file, or null when it gives none.
[[nodiscard]] std::unique_ptr<BM_KwyBitmap> loadImage(const UT_String& file) {
    // An empty name, a load that returns false and a QT_Exception all end in the same null, which
    // Execute turns into a refusal before it touches the level.
    if (file.empty()) return nullptr;
    auto image = std::make_unique<BM_KwyBitmap>();
    try {
        if (image->LoadFromFile(PL_FileSpec(file), false, false, {})) return image;
    } catch (const QT_Exception&) {
    }
    return nullptr;
}

}  // namespace

DC_ImportImageCommand::DC_ImportImageCommand(CAnimationSetObj* project, bool notify, const AS_CellIterator& cell,
                                             std::unique_ptr<BM_KwyBitmap> image, const DS_PasteOptions& options,
                                             std::int32_t sceneNumber)
    : DC_Command(project, notify, sceneNumber), m_image(std::move(image)), m_cell(cell), m_options(options) {}

DC_ImportImageCommand::DC_ImportImageCommand(CAnimationSetObj* project, bool notify, const AS_CellIterator& cell,
                                             const UT_String& file, const DS_PasteOptions& options,
                                             std::int32_t sceneNumber)
    : DC_Command(project, notify, sceneNumber), m_file(file), m_cell(cell), m_options(options) {}

DC_ImportImageCommand::~DC_ImportImageCommand() = default;

void DC_ImportImageCommand::RestoreContext() {
    DC_Command::RestoreContext();
    (void)BindCellIterator(m_cell);
}

DS_PasteOptions DC_ImportImageCommand::RemovalOptions() const {
    // The cell was inserted whatever the paste mode: its removal closes the gap again, so the
    // cells after it come back to the frames they had (an overwrite mode would empty it in place).
    DS_PasteOptions options = m_options.ConvertedModes();
    // Set after the conversion, so that the converted sub mode cannot take its place.
    options.subMode = DS_PasteOptions::kSubModeCloseUp;
    return options;
}

AS_CellIterator DC_ImportImageCommand::CurrentCellOnly() const {
    // m_cell may carry a wider selection, but one cell is inserted. With frames 5 to 9 selected
    // and 5 current, the undo must act on frame 5 alone. The copy leaves the command's own
    // selection as it was.
    AS_CellIterator cell(m_cell);
    cell.SelectCurrentCell();
    return cell;
}

std::unique_ptr<UT_Command> DC_ImportImageCommand::BuildUndoCommand() const {
    return DC_BuildCellsUndoCommand(GetProject(), true, CurrentCellOnly(), RemovalOptions(),
                                    DC_DrawingRefList(), GetSceneNumber());
}

std::unique_ptr<UT_Command> DC_ImportImageCommand::Execute() {
    if (FindScene() == nullptr || !BindCellIterator(m_cell)) return nullptr;
    // Nothing is added to a level that cannot show the image: an undo would remove a cell
    // that was never there.
    auto* level = dynamic_cast<AS_BitmapLevelObj*>(m_cell.GetCurrentLevel());
    const std::int32_t frame = m_cell.GetCurrentFrame();
    if (level == nullptr || level->GetBank() == nullptr || frame < 0) return nullptr;
    // The held image is moved out only after the checks above, so a refusal there leaves it in the
    // command.
    std::unique_ptr<BM_KwyBitmap> image = m_image ? std::move(m_image) : loadImage(m_file);
    if (!image) return nullptr;

    // Steps are added in the order of the changes they reverse.
    auto inverse = std::make_unique<UT_ComplexCommand>();
    // Inserting past the end pads the exposures with empty cells first; the undo takes them away.
    if (level->GetExposureCount() < frame)
        inverse->Add(std::make_unique<DC_RemoveCellsCommand>(
            GetProject(), GetNotify(),
            selectColumnFrames(m_cell, m_cell.GetCurrentColumn(), level->GetExposureCount(), frame),
            closeUpOptions(), GetSceneNumber(), -1));
    // The counter is read here because CreateDrawingAuto below takes a new id from the bank.
    inverse->Add(std::make_unique<DrawingIdCounterCommand>(GetProject(), GetSceneNumber(), level->GetCommonId(),
                                                           level->GetBank()->GetNextDrawingId()));

    // Opens one cell at the frame. The exposure count and the next drawing id must both have been
    // read by now, since this call and the next change them.
    level->ClearCells(frame, true, 1);
    const std::int32_t drawingId = level->CreateDrawingAuto();
    DC_DrawingRefList refs;
    // Without a valid id the new cell stays empty and refs stays empty too, so the inverse has a
    // cell to remove but no drawing.
    if (drawingId >= 0) {
        refs.AddRef(GetSceneNumber(), level->GetCommonId(), drawingId);
        level->SetCell(drawingId, frame);
        if (AS_DopeSheetDrawingObj* drawing = level->GetDrawingById(drawingId))
            drawing->SetDrawing(GR_BitmapDrawingObj::GR_BitmapDrawingObjFromBitmap(std::move(image)));
    }
    if (AS_DopeSheetNotifProxy* broadcaster = GetNotifyTarget())
        broadcaster->NotifyCellsChange(nullptr, AS_DopeSheetUpdateData::kCodeCellsChanged, m_cell);

    inverse->Add(DC_BuildCellsUndoCommand(GetProject(), true, CurrentCellOnly(), RemovalOptions(),
                                          std::move(refs), GetSceneNumber()));
    return inverse;
}
