/*
 * Drives the export dialog: the constructor loads the form, fills the list and proposes a
 * destination, the button slots change ticks or path, and Accept checks the path before the base
 * class ends the dialog. The edit field holds the path being worked on, while m_destination
 * follows it only when Browse or Accept succeeds. Widgets are looked up by name and tested for
 * null at each use, so a form without one of them loses just that function.
 */
#include "panels/palette/CUI_ExportPaletteDlg.h"

#include "panels/CUI_ExportPaletteList.h"
#include "panels/palette/CUI_PaletteFileFormat.h"

#include "color/CM_Palette.h"
#include "color/CM_PaletteList.h"
#include "gui/GUT_FileDialogs.h"
#include "gui/UI_OKCancelButtons.h"

#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandler.h"
#include "platform/UT_QtString.h"

#include <QtCore/QRegularExpression>
#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace {

constexpr const char* kExportStrings = "CUI_Strings";

UT_String exportText(const char* key) { return UT_GetLocalizedString(key, kExportStrings); }

// The destination as typed, with the palette file extension in place of any other.
PL_FileSpec destinationWithExtension(const QString& text) {
    PL_FileSpec path(UT_WStringFromQString(text));
    // An unset path is returned as it is, without an extension, so that both callers can still
    // tell by IsSet that there was no input. Typed "Skin.txt" comes back as "Skin.qxpl".
    if (path.IsSet()) path.SetExtension(UT_String(CUI_PaletteFileFormat::kExtension));
    return path;
}

}  // namespace

CUI_ExportPaletteDlg::CUI_ExportPaletteDlg(QWidget* parent, CM_PaletteList* paletteList,
                                           const UT_UniqueId& currentPaletteId)
    : UI_DialogController(parent, "CUI_ExportPaletteDlg"), m_currentPaletteId(currentPaletteId) {
    // After a failed load m_list and m_destinationEdit stay null, which the other methods allow
    // for.
    if (!LoadForm(kFormPath, parent, true)) return;
    if (UI_OKCancelButtons* buttons = ConnectOKCancel(u"m_OKCancelButtons"))
        buttons->GetOKButton()->setText(UT_QStringFromWString(UT_GetLocalizedString("IDS_OKTEXT_EXPORT", "Localizable")));
    GetDialog()->setWindowTitle(UT_QStringFromWString(exportText("IDS_CUI_EXPORT_PALETTE")));

    auto* selectAll = FindWidget<QAbstractButton>("m_btnSelectAll");
    auto* clearAll = FindWidget<QAbstractButton>("m_btnClearAll");
    auto* browse = FindWidget<QAbstractButton>("m_browseButton");
    m_destinationEdit = FindWidget<QLineEdit>("m_destinationFileName");
    m_list = FindWidget<CUI_ExportPaletteList>("m_exportPaletteList");
    if (m_destinationEdit != nullptr) {
        // Characters no file name may hold here.
        static const QRegularExpression kFreeOfReserved(QStringLiteral("[^*<>?|\"]*"));
        // The validator matches the whole text, so a single reserved character is refused; slash
        // and colon remain possible because the field takes a full path. The field is the
        // validator's parent and deletes it, as setValidator takes no ownership.
        m_destinationEdit->setValidator(new QRegularExpressionValidator(kFreeOfReserved, m_destinationEdit));
    }
    if (m_list != nullptr) m_list->Fill(paletteList);

    PL_FileSpec documents;
    (void)documents.GetDocumentsFolder();
    // Accept stores its folder under the same key, so a later dialog can start from the last
    // accepted place.
    const PL_FileSpec folder = GUT_GetUserFilePath(kFolderKey, documents);
    const CM_Palette* current = paletteList != nullptr ? paletteList->FindPalette(currentPaletteId) : nullptr;
    UT_String destination = folder.GetString();
    // Folder "/home/a" and palette "Skin" give "/home/a/Skin.qxpl". An empty folder gets no slash,
    // which would otherwise turn the bare name into a path at the root.
    if (!destination.empty() && destination.back() != u'/') destination += u'/';
    destination += current != nullptr ? current->GetName() : UT_String();
    destination += u'.';
    destination += CUI_PaletteFileFormat::kExtension;
    m_destination = PL_FileSpec(destination);
    if (m_destinationEdit != nullptr) m_destinationEdit->setText(UT_QStringFromWString(destination));

    if (selectAll != nullptr) connect(selectAll, &QAbstractButton::clicked, this, &CUI_ExportPaletteDlg::OnPressSelectAll);
    if (clearAll != nullptr) connect(clearAll, &QAbstractButton::clicked, this, &CUI_ExportPaletteDlg::OnPressClearAll);
    if (browse != nullptr) connect(browse, &QAbstractButton::clicked, this, &CUI_ExportPaletteDlg::OnPressBrowse);
    // Has to follow Fill, since the tick belongs to a row of the filled list.
    if (m_list != nullptr) m_list->CheckPalette(currentPaletteId, true);
}

CUI_ExportPaletteDlg::~CUI_ExportPaletteDlg() = default;

std::vector<UT_UniqueId> CUI_ExportPaletteDlg::GetCheckedPaletteIds() const {
    std::vector<UT_UniqueId> ids;
    // The result may be empty, because Accept does not look at the ticks;
    // CUI_PaletteFileWriter::Write given no ids returns true without creating a file.
    if (m_list != nullptr) m_list->GetCheckedPaletteIds(ids);
    return ids;
}

void CUI_ExportPaletteDlg::OnPressSelectAll(bool /*checked*/) {
    if (m_list != nullptr) m_list->SetAllChecked(true);
}

void CUI_ExportPaletteDlg::OnPressClearAll(bool /*checked*/) {
    if (m_list != nullptr) m_list->SetAllChecked(false);
}

void CUI_ExportPaletteDlg::OnPressBrowse(bool /*checked*/) {
    const UT_String start =
        m_destinationEdit != nullptr ? UT_WStringFromQString(m_destinationEdit->text()) : m_destination.GetString();
    const QStringList chosen = GUT_RunFileDialog(GUT_FileDialogMode::Save, GetDialog(), u"Save As", start,
                                                 UT_String(CUI_PaletteFileFormat::kFilterText));
    // A cancelled file dialog leaves both the field and m_destination as they were.
    if (chosen.isEmpty()) return;
    const PL_FileSpec path = destinationWithExtension(chosen.front());
    if (!path.IsSet()) return;
    m_destination = path;
    if (m_destinationEdit != nullptr) m_destinationEdit->setText(UT_QStringFromWString(path.GetString()));
}

void CUI_ExportPaletteDlg::Accept() {
    // Starts from the field rather than m_destination, so that typing done after Browse counts.
    const PL_FileSpec path = destinationWithExtension(m_destinationEdit != nullptr ? m_destinationEdit->text() : QString());
    PL_FileSpec folder = path;
    // The order matters: RemoveLastComponent shortens the copy in place and gives 0 on success,
    // and only then is the folder tested. "/home/a/Skin.qxpl" leaves "/home/a" in `folder`, which
    // is also what gets stored below.
    const bool hasFolder = path.IsSet() && folder.RemoveLastComponent() == 0 && folder.IsDirectory();
    if (!hasFolder) {
        (void)UT_ShowMessage(UT_MessageKind::Warning, {}, exportText("IDS_CUI_INVALIDE_FILE_NAME_OR_PATH"));
        return;
    }
    if (path.IsFile() && path.CheckAccess(false) == 0 && path.CheckAccess(true) == 0) {
        const int answer = UT_ShowMessage(UT_MessageKind::Information, exportText("IDS_CUI_FILE_ALREADY_EXISTS"),
                                          exportText("IDS_CUI_FILE_ALREADY_EXISTS_OVERWRITE"), u"Yes", u"No");
        // Any answer but 1 returns before the base Accept, so the dialog stays open for another
        // name.
        if (answer != 1) return;
    }
    // Assigned only after the checks, so a refused attempt changes neither the destination nor the
    // stored folder.
    m_destination = path;
    GUT_SetUserFilePath(kFolderKey, folder);
    UI_DialogController::Accept();
}
