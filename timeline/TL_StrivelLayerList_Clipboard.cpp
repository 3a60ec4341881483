// The layer list's part of the clipboard commands: the options dialogs of cut special, paste
// special and drag and drop (the commands are TL_ClipboardCommands).
#include "timeline/TL_StrivelLayerList.h"

#include "timeline/TL_PasteSpecialDlg.h"

bool TL_StrivelLayerList::AskPasteOptions(TL_PasteSpecialKind kind, DS_PasteOptions& options) {
    if (m_host.askPasteOptions) return m_host.askPasteOptions(static_cast<int>(kind), options);
    TL_PasteSpecialDlg dialog(kind, m_host.dialogParent);
    dialog.SetOptions(options);
    if (dialog.DoModal() != UI_DialogController::kResultAccepted) return false;
    options = dialog.GetOptions();
    return true;
}
