// The palette and style operations of the colour panel: renaming, duplicating, choosing and
// deleting styles; renaming and deleting palettes; tint offset and blend; export and import
// of palette files. Each changes the model itself and records the command that undoes it
// (the import executes its command and records what that returns).
#include "panels/palette/CUI_ColorDlg.h"

#include "panels/CUI_ColorListBox.h"
#include "panels/palette/CUI_AddPaletteCommand.h"
#include "panels/palette/CUI_ClonePaletteCommand.h"
#include "panels/palette/CUI_ExportPaletteDlg.h"
#include "panels/palette/CUI_ImportPaletteCommand.h"
#include "panels/palette/CUI_PaletteFileFormat.h"
#include "panels/palette/CUI_PaletteFileWriter.h"
#include "panels/palette/CUI_RemovePaletteCommand.h"
#include "panels/palette/CUI_RenameFlavourCommand.h"
#include "panels/palette/CUI_RenamePaletteCommand.h"
#include "panels/palette/CUI_TintOffsetDlg.h"
#include "panels/palette/CUI_TintOperations.h"
#include "panels/palette/CUI_TintPaletteCommand.h"
#include "panels/palette/CUI_TypeChangePaletteCommand.h"

#include "color/CM_Palette.h"
#include "color/CM_PaletteList.h"
#include "gui/GUT_AskText.h"
#include "gui/GUT_FileDialogs.h"
#include "gui/GUT_MainWindow.h"

#include "platform/UT_CommandHistory.h"
#include "platform/UT_FormatString.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandler.h"

namespace {

// A typical handler here resolves the current palette, leaves quietly when there is none, builds
// an undo command from the palette list, m_currentPaletteId and the scene number, changes the
// model, then brings swatches, picker and buttons up to date. For renames, style changes and
// deletions the undo command is built while the model is still in its old state, and that order
// has to be kept. The tint dialogs instead call back into OnTintOffset and OnTintBlend, which
// apply the tint to the current palette. Choosing another palette and exporting record no undo
// step.
constexpr const char* kOperationStrings = "CUI_Strings";

UT_String operationText(const char* key) { return UT_GetLocalizedString(key, kOperationStrings); }

}  // namespace

// Writes to name only on acceptance, so after a cancel the caller's string is unchanged. The empty
// check comes first, so taken is never asked about an empty name.
bool CUI_ColorDlg::AskName(const char* titleKey, const char* labelKey, UT_String& name,
                           const std::function<bool(const UT_String&)>& taken) const {
    // The working text lives outside the loop, so a refused name is handed back to the next prompt
    // instead of the original one.
    UT_String proposal = name;
    for (;;) {
        if (!GUT_AskText(GUT_GetMainWindow(), operationText(titleKey), operationText(labelKey), proposal)) return false;
        if (proposal.empty()) {
            (void)UT_ShowMessage(UT_MessageKind::Warning, {}, operationText("IDS_NAME_EMPTY"));
            continue;
        }
        if (taken(proposal)) {
            (void)UT_ShowMessage(UT_MessageKind::Warning, {}, operationText("IDS_NAME_EXIST"));
            continue;
        }
        name = proposal;
        return true;
    }
}

void CUI_ColorDlg::OnRenameStyle() {
    CM_Palette* palette = GetCurrentPalette();
    if (palette == nullptr) return;
    const std::int32_t current = palette->GetCurrentFlavourIndex();
    const std::vector<CM_Flavour>& styles = palette->GetFlavours();
    // An index outside the style list gives an empty starting text: with two styles, 0 and 1
    // supply a name, while -1 or 2 do not.
    UT_String name =
        current >= 0 && static_cast<std::size_t>(current) < styles.size() ? styles[static_cast<std::size_t>(current)].name
                                                                           : UT_String();
    if (!AskName("IDS_CUI_RENAME_STYLE", "IDS_CUI_STYLE_NAME", name,
                 [palette](const UT_String& text) { return palette->IsFlavourNameUsed(text); }))
        return;
    // The command is given no old name, only the list, the palette id and the scene number, so it
    // has to be built before the palette takes the new name.
    Record(std::make_unique<CUI_RenameFlavourCommand>(m_paletteList, m_currentPaletteId, GetSceneNumber()),
           "IDS_CUI_RENAME_STYLE");
    palette->SetCurrentFlavourName(name);
    UpdateButtons();
}

void CUI_ColorDlg::OnRenamePalette() {
    CM_Palette* palette = GetCurrentPalette();
    if (palette == nullptr) return;
    UT_String name = palette->GetName();
    CM_PaletteList* list = m_paletteList;
    if (!AskName("IDS_CUI_RENAME_PALETTE", "IDS_CUI_PALETTE_NAME", name,
                 [list](const UT_String& text) { return list->IsPaletteNameUsed(text); }))
        return;
    Record(std::make_unique<CUI_RenamePaletteCommand>(m_paletteList, m_currentPaletteId, GetSceneNumber()),
           "IDS_CUI_RENAME_PALETTE");
    palette->SetName(name);
    RefreshColorList();
}

void CUI_ColorDlg::OnDuplicateStyle() {
    CM_Palette* palette = GetCurrentPalette();
    if (palette == nullptr) return;
    // Built first: it brings back the style current now.
    auto undo = std::make_unique<CUI_RemovePaletteCommand>(m_paletteList, m_currentPaletteId, true, GetSceneNumber());
    // The counter goes up after its value is used: at 1, this name is formatted with 1 and the
    // next duplicate with 2. It belongs to the panel, so it runs on across palettes.
    const UT_String name = UT_FormatWString(operationText("IDS_CUI_NEW_STYLE"), m_newStyleCounter++);
    palette->DuplicateFlavour(name);
    // The version is read after the duplication, so the scene is pointed at the style that is
    // current now, not at the one that was copied.
    m_paletteList->SetSceneFlavour(GetSceneNumber(), palette->GetId(), palette->GetCurrentFlavourVersion());
    Record(std::move(undo), "IDS_CUI_DUPLICATE_STYLE");
    if (m_colorList != nullptr) m_colorList->viewport()->update();
    SelectCurrentColor(true);
    ShowCurrentColorInPicker();
    NotifyColorEdit();
    UpdateButtons();
}

void CUI_ColorDlg::OnDeleteStyle() {
    CM_Palette* palette = GetCurrentPalette();
    // A palette with a single style is left alone, so this handler never takes away the last one.
    if (palette == nullptr || palette->GetFlavours().size() < 2) return;
    Record(std::make_unique<CUI_ClonePaletteCommand>(m_paletteList, m_currentPaletteId, GetSceneNumber()),
           "IDS_CUI_DELETE_STYLE");
    m_paletteList->RemoveFlavour(*palette, palette->GetCurrentFlavourVersion());
    // Removing a style leaves the palette's id as it was, so comparing ids, as
    // OnSelchangePaletteName does, would not show that the contents changed. The shown id is
    // therefore reset before the refresh.
    m_shownPaletteId = UT_UniqueId();
    RefreshColorList();
    SelectCurrentColor(true);
    ShowCurrentColorInPicker();
    NotifyColorEdit();
    UpdateButtons();
}

void CUI_ColorDlg::OnSelchangePaletteTypeName(int position) {
    CM_Palette* palette = GetCurrentPalette();
    if (palette == nullptr || position < 0 || static_cast<std::size_t>(position) >= palette->GetFlavours().size())
        return;
    Record(std::make_unique<CUI_TypeChangePaletteCommand>(m_paletteList, m_currentPaletteId, GetSceneNumber()),
           "IDS_CUI_STYLE_CHANGE");
    // The index has to be set first, because the next line reads the current style's version from
    // the palette to give it to the scene.
    palette->SetCurrentFlavourIndex(position);
    m_paletteList->SetSceneFlavour(GetSceneNumber(), palette->GetId(), palette->GetCurrentFlavourVersion());
    // A repaint is enough here: the palette and its entries stay the same, and only the style they
    // are shown in changes.
    if (m_colorList != nullptr) m_colorList->viewport()->update();
    ShowCurrentColorInPicker();
    NotifyColorEdit();
    UpdateButtons();
}

void CUI_ColorDlg::OnSelchangePaletteName(int index) {
    if (m_paletteList == nullptr || index < 0 || static_cast<std::size_t>(index) >= m_paletteList->GetPaletteCount())
        return;
    m_recordNextEdit = true;
    m_currentPaletteId = m_paletteList->GetPalette(static_cast<std::size_t>(index))->GetId();
    // Choosing the palette already shown keeps the current colour; only a different palette
    // refills the list and moves the current colour to its first entry.
    if (m_currentPaletteId != m_shownPaletteId) {
        RefreshColorList();
        SetCurrentToFirstEntry();
    }
    SelectCurrentColor(true);
    ShowCurrentColorInPicker();
    SetPenStyleColor(false);
    UpdateButtons();
}

void CUI_ColorDlg::OnDeletePalette() {
    CM_Palette* palette = GetCurrentPalette();
    if (palette == nullptr || !HasPalettes(2)) return;
    const int answer = UT_ShowMessage(UT_MessageKind::Information, {}, operationText("IDS_CUI_DELETE_PALETTE_WARN"),
                                      u"Yes", u"No");
    if (answer == 1) {
        // The place in the list is looked up before the removal, since it decides which palette
        // becomes current afterwards.
        std::size_t position = 0;
        while (position < m_paletteList->GetPaletteCount() && m_paletteList->GetPalette(position) != palette) ++position;
        Record(std::make_unique<CUI_AddPaletteCommand>(m_paletteList, m_currentPaletteId, GetSceneNumber()),
               "IDS_CUI_DELETE_PALETTE");
        // The list is emptied while the palette still exists, and without running the selection
        // handler. The palette pointer is not used after the removal below; later steps go by id.
        ClearColorList();
        m_paletteList->RemovePalette(m_currentPaletteId);
        const std::size_t count = m_paletteList->GetPaletteCount();
        // The palette that moves into the freed place becomes current, or the new last one if the
        // end was deleted. With three palettes, deleting position 0 selects 0 again, while
        // deleting position 2 leaves two and min(2, 1) selects 1. The zero test keeps the unsigned
        // count - 1 from wrapping.
        m_currentPaletteId = count == 0 ? UT_UniqueId() : m_paletteList->GetPalette(std::min(position, count - 1))->GetId();
        m_shownPaletteId = UT_UniqueId();
        SetCurrentToFirstEntry();
        RefreshColorList();
        NotifyColorEdit();
    }
    // These steps also run when the user declines, with the palette and current colour unchanged.
    SelectCurrentColor(true);
    ShowCurrentColorInPicker();
    SetPenStyleColor(false);
    UpdateButtons();
}

void CUI_ColorDlg::OnTintOffsetDlg() {
    CM_Palette* palette = GetCurrentPalette();
    if (palette == nullptr) return;
    // One dialog class serves both tint operations. The panel implements both interfaces, so the
    // cast states which one the dialog is to report to.
    CUI_TintOffsetDlg dialog(this, static_cast<CUI_TintOffsetDlgInterface*>(this), *palette);
    (void)dialog.Exec();
}

void CUI_ColorDlg::OnTintBlendDlg() {
    CM_Palette* palette = GetCurrentPalette();
    if (palette == nullptr) return;
    CUI_TintOffsetDlg dialog(this, static_cast<CUI_TintBlendDlgInterface*>(this), *palette);
    (void)dialog.Exec();
}

void CUI_ColorDlg::OnTintOffset(CM_Palette& copy, const CUI_TintParameters& parameters, bool final) {
    CM_Palette* palette = GetCurrentPalette();
    if (palette == nullptr) return;
    // Calls that are not final change the palette without recording, so several of them followed
    // by a final one make a single undo step. The command receives copy, because the current
    // palette may already carry the tint of earlier calls.
    if (final)
        Record(std::make_unique<CUI_TintPaletteCommand>(m_paletteList, m_currentPaletteId, copy, GetSceneNumber()),
               "IDS_CUI_OFFSET_STYLE");
    CUI_TintParameters applied = parameters;
    // The final argument overrides whatever flag came in with the parameters.
    applied.isFinal = final;
    CUI_ApplyTintOffset(*palette, copy, applied);
    if (m_colorList != nullptr) m_colorList->viewport()->update();
    NotifyColorEdit();
    ShowCurrentColorInPicker();
}

void CUI_ColorDlg::OnTintBlend(CM_Palette& copy, CM_ColorRGBA color, std::int32_t percentage, bool final) {
    CM_Palette* palette = GetCurrentPalette();
    if (palette == nullptr) return;
    if (final)
        Record(std::make_unique<CUI_TintPaletteCommand>(m_paletteList, m_currentPaletteId, copy, GetSceneNumber()),
               "IDS_CUI_BLEND_STYLE");
    // Both the current palette and copy are passed, along with the final flag, so the blend need
    // not build on the result of an earlier call.
    CUI_ApplyTintBlend(*palette, copy, CUI_BlendParameters{color, percentage, final});
    if (m_colorList != nullptr) m_colorList->viewport()->update();
    NotifyColorEdit();
}

void CUI_ColorDlg::OnExportPalette() {
    if (m_paletteList == nullptr) return;
    CUI_ExportPaletteDlg dialog(GUT_GetMainWindow(), m_paletteList, m_currentPaletteId);
    if (dialog.Exec() != UI_DialogController::kResultAccepted) return;
    const std::vector<UT_UniqueId> ids = dialog.GetCheckedPaletteIds();
    PL_FileSpec path = dialog.GetDestination();
    // The palette extension is set on the chosen destination before writing, whatever the user
    // typed.
    path.SetExtension(UT_String(CUI_PaletteFileFormat::kExtension));
    if (ids.empty()) return;
    CUI_PaletteFileWriter writer(m_paletteList, ids, path);
    if (!writer.Write())
        (void)UT_ShowWarning(UT_FormatWString(operationText("IDS_CUI_UNABLE_TO_SAVE_FILE"), path.GetFileName(true)));
}

void CUI_ColorDlg::OnImportPalette() {
    if (m_paletteList == nullptr) return;
    PL_FileSpec documents;
    (void)documents.GetDocumentsFolder();
    std::vector<PL_FileSpec> files;
    GUT_GetOpenFileNames(files, false, documents.GetString(), UT_String(CUI_PaletteFileFormat::kFilterText),
                         GUT_GetMainWindow(), CUI_ExportPaletteDlg::kFolderKey, UT_String());
    // Only the palette extension exactly as written: a name in other letter cases is refused.
    if (files.empty() || files.front().GetExtension() != UT_String(CUI_PaletteFileFormat::kExtension)) return;
    CUI_ImportPaletteCommand command(m_paletteList, m_currentPaletteId, GetSceneNumber(), files.front());
    // Execute performs the import and returns the command that undoes it. Null means there is no
    // step to record; the user sees a warning only if the command supplies an error text,
    // otherwise the handler ends silently.
    std::unique_ptr<UT_Command> undo = command.Execute();
    if (undo == nullptr) {
        if (!command.GetErrorText().empty()) (void)UT_ShowWarning(command.GetErrorText());
        return;
    }
    Record(std::move(undo), "IDS_CUI_IMPORT_PALETTE");
    SelectCurrentColor(true);
    ShowCurrentColorInPicker();
    SetPenStyleColor(false);
    UpdateButtons();
}
