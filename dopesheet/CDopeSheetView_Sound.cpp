// The dope sheet window's image-import and scanner commands and their enablers.
#include "dopesheet/CDopeSheetView.h"
#include "dopesheet/DS_DopeSheetViewImpl.h"

#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_DopeSheetLevelObj.h"

#include "platform/GUT_CmdUI.h"
#include "platform/UT_LocalizedString.h"

#include <QtCore/QTimer>

namespace {

void svEnable(GUT_CmdUI* command, bool enabled) {
    if (command != nullptr) command->Enable(enabled);
}

bool svSingleCellOfKind(std::int32_t kind) {
    const AS_CellIteratorObservable& cells = AS_CellIteratorObservable::GetGlobal();
    const AS_DopeSheetLevelObj* level = cells.GetCurrentLevel();
    return level != nullptr && level->GetKind() == kind && cells.IsSingleCell();
}

}  // namespace

// ---- Images and the scanner.

void CDopeSheetView::OnUpdateDopeSheetImportImages(GUT_CmdUI* command) {
    svEnable(command, svSingleCellOfKind(AS_DopeSheetLevelObj::kBitmapDrawing));
}
void CDopeSheetView::OnDopeSheetImportImages() { m_impl->ImportImages(); }

void CDopeSheetView::OnUpdateTWAINSelectSource(GUT_CmdUI* /*command*/) {}
void CDopeSheetView::OnTWAINSelectSource() { m_impl->ScannerSelectSource(); }

void CDopeSheetView::OnUpdateTWAINAcquire(GUT_CmdUI* command) {
    svEnable(command, svSingleCellOfKind(AS_DopeSheetLevelObj::kBitmapDrawing));
}
// The acquisition runs its own modal loop: it starts on the next turn of the event loop, once
// the menu that asked for it has closed.
void CDopeSheetView::OnTWAINAcquire() { QTimer::singleShot(0, this, &CDopeSheetView::DoTWAINAcquire); }
void CDopeSheetView::DoTWAINAcquire() { m_impl->ScannerAcquire(); }

void CDopeSheetView::OnUpdateTWAINAcquireAndVectorize(GUT_CmdUI* command) {
    svEnable(command, DS_DopeSheetViewImpl::CanVectorize());
}
void CDopeSheetView::OnTWAINAcquireAndVectorize() {
    QTimer::singleShot(0, this, &CDopeSheetView::DoTWAINAcquireAndVectorize);
}
void CDopeSheetView::DoTWAINAcquireAndVectorize() { m_impl->ScannerAcquireAndVectorize(); }
void CDopeSheetView::OnUpdateImportAndVectorize(GUT_CmdUI* command) {
    svEnable(command, DS_DopeSheetViewImpl::CanVectorize());
}
void CDopeSheetView::OnImportAndVectorize() { m_impl->ImportAndVectorize(); }
