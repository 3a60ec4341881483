/*
 * Lets the user pick an export target and an output file, and leaves the choice in members for
 * whoever ran the dialog. The constructor sets up the window and a starting path, then builds the
 * buttons from a layout file. A target's slot settles m_flags and passes a format id to ExportTo,
 * which has the id looked up among m_formats, the file dialog run and the dialog accepted. The
 * exporter, format id and path are stored before accept, so they can be read once Exec returns
 * true.
 */
#include "export/EX_SimpleExportDialog.h"

#include "gui/GUT_FileDialogs.h"
#include "gui/styled/ZUL_View.h"

#include "platform/PR_Preferences.h"
#include "platform/QT_MovieExport.h"
#include "platform/UT_Config.h"
#include "platform/UT_ITunes.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandler.h"
#include "platform/UT_QtString.h"
#include "platform/UT_ResourceFolders.h"

#include <QtGui/QIcon>

#include <algorithm>

namespace {

constexpr char16_t kShareLayout[] = u"Styles/shareDialogLayout.xml";
constexpr char16_t kExportGroup[] = u"Export";
constexpr char16_t kUserPathName[] = u"UserPath";
// Configuration flag: keep the toolkit's own dialog window flags.
constexpr std::int32_t kPlainShareWindowFlag = 55;
// Configuration string: the file name of the application's icon.
constexpr std::int32_t kShareIconString = 12;
constexpr Qt::WindowFlags kShareWindowFlags = Qt::Dialog | Qt::WindowSystemMenuHint;

// The movie exporter uses its component's four-character subtype as the format id, so these codes
// have to match the subtypes it lists. A code that no exporter offers makes its button do nothing.
constexpr auto kQuickTimeMovie = static_cast<std::int32_t>(QT_FourCC("MooV"));
constexpr auto kAviMovie = static_cast<std::int32_t>(QT_FourCC("VfW "));
constexpr auto kDvStream = static_cast<std::int32_t>(QT_FourCC("dvc!"));
constexpr auto kImageSequence = static_cast<std::int32_t>(QT_FourCC("grex"));
// Shared by the portable player and video site slots, which add their own bit to m_flags.
constexpr auto kSharedMovie = static_cast<std::int32_t>(QT_FourCC("M4V "));

}  // namespace

EX_SimpleExportDialog::EX_SimpleExportDialog(const std::vector<EX_ExporterBase*>& exporters, CAnimationSetObj* project,
                                             const SPO_SettingsMgr* settings, QWidget* parent)
    : QDialog(parent), EX_ExportDialogInterface(exporters, project, settings) {
    // Without a configuration entry the dialog takes its own flags. setWindowFlags replaces the
    // whole set and hides a visible window, so it is done here, before the dialog is first shown.
    if (!UT_Config::FlagOr(kPlainShareWindowFlag, false)) setWindowFlags(kShareWindowFlags);
    UT_String product;
    // With no configuration the product name stays empty and the title is the localized text
    // alone.
    if (const UT_Config* config = UT_Config::Instance()) {
        product = config->GetApplicationName();
        const UT_String icon = UT_GetResourcePath(config->GetString(kShareIconString));
        if (!icon.empty()) setWindowIcon(QIcon(UT_QStringFromWString(icon)));
    }
    setWindowTitle(UT_QStringFromWString(product + UT_GetLocalizedString("IDS_EXPORT_JYX")));

    // A stored path that is not an absolute path counts as none.
    m_path = PL_FileSpec(PR_Preferences::ReadString(kExportGroup, kUserPathName, UT_String()));
    if (!m_path.IsSet()) {
        // The documents folder need not exist yet: the name is added as text.
        PL_FileSpec documents;
        (void)documents.SetSpecialFolder(PL_FileSpec::kLastDocumentsKind);
        m_path = PL_FileSpec(documents.GetString() + u"/" + UT_GetLocalizedString("My animation"));
    }

    ZUL_View view(this, this);
    const UT_String layout = UT_GetResourcePath(kShareLayout);
    // A layout that cannot be read leaves a dialog without buttons, which can still be closed.
    if (!layout.empty()) (void)view.Load(UT_QStringFromWString(layout));
}

EX_SimpleExportDialog::~EX_SimpleExportDialog() = default;

// The search does not stop at a match, so a later exporter overrides an earlier one with the same
// id. m_exporter, m_formatId and the stored preference change only after a file has been chosen.
bool EX_SimpleExportDialog::ChooseFormatAndFile(std::int32_t formatId) {
    const EX_FormatInfo* format = nullptr;
    EX_ExporterBase* exporter = nullptr;
    for (const EX_ExporterFormats& entry : m_formats) {
        const auto found = std::find_if(entry.formats.begin(), entry.formats.end(),
                                        [formatId](const EX_FormatInfo& info) { return info.id == formatId; });
        if (found != entry.formats.end()) {
            format = &*found;
            exporter = entry.exporter;
        }
    }
    if (format == nullptr) return false;

    m_path.SetExtension(format->extension);
    const QStringList chosen = GUT_RunFileDialog(GUT_FileDialogMode::Save, this, UT_GetLocalizedString("Save As"),
                                                 m_path.GetString(), UT_String());
    if (chosen.isEmpty() || chosen.front().isEmpty()) return false;
    m_path = PL_FileSpec(UT_WStringFromQString(chosen.front()));
    // Applied again because the user may have typed another extension or none.
    m_path.SetExtension(format->extension);
    m_exporter = exporter;
    m_formatId = formatId;
    (void)PR_Preferences::WriteString(kExportGroup, kUserPathName, m_path.GetString());
    return true;
}

void EX_SimpleExportDialog::ExportTo(std::int32_t formatId) {
    // Accepting ends exec() with QDialog::Accepted, which Exec turns into true. Otherwise nothing
    // is closed and the user can pick another target.
    if (ChooseFormatAndFile(formatId)) accept();
}

void EX_SimpleExportDialog::OnCancel() { reject(); }

void EX_SimpleExportDialog::OnExportToFlash() {
    m_flags = 0;
    ExportTo(0);
}

void EX_SimpleExportDialog::OnExportToQuicktime() {
    m_flags = 0;
    ExportTo(kQuickTimeMovie);
}

void EX_SimpleExportDialog::OnExportToAVI() {
    m_flags = 0;
    ExportTo(kAviMovie);
}

void EX_SimpleExportDialog::OnExportToDVStream() {
    m_flags = 0;
    ExportTo(kDvStream);
}

void EX_SimpleExportDialog::OnExportToImageSequence() {
    m_flags = 0;
    ExportTo(kImageSequence);
}

void EX_SimpleExportDialog::OnExportToIPod() {
    // Tested before the flag is set, so without the library the user gets the message and m_flags
    // is unchanged.
    if (!UT_IsITunesInstalled()) {
        (void)UT_ShowMessage(UT_MessageKind::Information, UT_GetLocalizedString("IDS_ITUNES_NOT_INSTALLED_TITLE"),
                             UT_GetLocalizedString("IDS_ITUNES_NOT_INSTALLED_MSG"));
        return;
    }
    m_flags |= EX_ExporterBase::kForPortablePlayer;
    ExportTo(kSharedMovie);
}

void EX_SimpleExportDialog::OnExportToYouTube() {
    m_flags |= EX_ExporterBase::kForVideoSite;
    ExportTo(kSharedMovie);
}
