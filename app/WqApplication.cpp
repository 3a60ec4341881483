/*
 * Adds to the base application a user level that outlasts the run, the colour pots, the help pages
 * and the side panel's two pages. The work on the pots is forwarded to a helper object, while the
 * path they were read from is kept here. Which page the side panel shows is not stored: each
 * command and the menu update look up the stacked widget in the current window and ask it, so a
 * rebuilt layout needs no extra bookkeeping.
 */
#include "app/WqApplication.h"

#include "app/WqColorPots.h"
#include "panels/CUI_FavoriteColor.h"
#include "panels/CUI_MainColorPickerMgr.h"
#include "scene/document/JyxDocument.h"
#include "tools/framework/DT_DrawingToolManager.h"

#include "platform/GUT_CmdUI.h"
#include "platform/PR_Preferences.h"
#include "platform/UT_Config.h"
#include "platform/UT_FormatString.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandler.h"
#include "platform/UT_QtString.h"
#include "platform/UT_ResourceFolders.h"
#include "platform/UT_ShellOpen.h"

#include <QtCore/QFile>
#include <QtWidgets/QFrame>
#include <QtWidgets/QStackedWidget>

#include <algorithm>

namespace {

constexpr std::int32_t kHelpString = 22;  // configuration: the help page under the resources
constexpr char16_t kTourPage[] = u"help/full/help.html";
constexpr char16_t kLevelGroup[] = u"General";
constexpr char16_t kLevelKey[] = u"userLevel";
constexpr char kSidePanel[] = "SidePanelStack";
constexpr char kToolsPage[] = "DrawingToolsFrame";
constexpr char kLibraryPage[] = "ArtLibraryFrame";
// The library's thumbnails need more room than the tool buttons: the side panel widens to this
// while the library shows, and takes the layout's width back with the tools.
constexpr int kLibraryPanelWidth = 220;
// Stored on the stacked widget itself, so the recorded width goes away with its layout and a new
// layout records its own.
constexpr char kLayoutWidthProperty[] = "pvLayoutWidth";

}  // namespace

WqApplication::WqApplication(int& argc, char** argv)
    : JyxApplication(argc, argv), m_colorPotsHost(std::make_unique<WqColorPots>(*this)) {
    // SetUserLevel writes the level back, so an unusable stored value is also repaired: a stored 7
    // is read as 2, and 2 is then saved.
    SetUserLevel(StoredUserLevel());
}

// Defined here because the header only declares WqColorPots, and destroying the unique_ptr needs
// the complete type.
WqApplication::~WqApplication() = default;

int WqApplication::StoredUserLevel() {
    const std::int32_t level = PR_Preferences::ReadInt(kLevelGroup, kLevelKey, kStartLevel);
    return level >= kFirstLevel && level <= kLastLevel ? level : kStartLevel;
}

void WqApplication::SetUserLevel(int level) {
    JyxApplication::SetUserLevel(level);
    // Only a working level is kept: the level without a project belongs to one run.
    if (level >= kFirstLevel && level <= kLastLevel) (void)PR_Preferences::WriteInt(kLevelGroup, kLevelKey, level);
}

// Without a document, or when the project has no such file, the path stays empty and the pots keep
// the layout's colours. The path is recorded even if the layout turns out to have no pots.
void WqApplication::WireColorButtons() {
    UT_String path;
    if (const JyxDocument* document = GetDocument()) {
        // A project without its own pots file keeps the layout's colours.
        if (!document->GetPrjFile().GetAddedFilePath(RUX_PrjFile::kColorsId, path)) path.clear();
    }
    m_colorPotsPath = path;
    m_colorPotsHost->Build(path);
}

// The list is empty before the first wiring, for a layout without pots, and once the manager has
// gone with its layout.
QList<CUI_FavoriteColor*> WqApplication::GetColorPots() const {
    const CUI_MainColorPickerMgr* manager = m_colorPotsHost->GetManager();
    return manager != nullptr ? manager->GetFavourites() : QList<CUI_FavoriteColor*>();
}

// Saving does not change the recorded path: after a save to another file GetColorPotsPath still
// names the one last read.
bool WqApplication::SaveColorPots(const UT_String& path) { return m_colorPotsHost->Save(path); }

void WqApplication::LoadColorPots(const UT_String& path) {
    m_colorPotsPath = path;
    m_colorPotsHost->Load(path);
}

EX_ExportDialogInterface* WqApplication::CreateExportDialog(QObject* /*parent*/, CAnimationSetObj* /*project*/,
                                                            QWidget* /*parentWidget*/) {
    // Callers have to be ready for null.
    return nullptr;
}

// Opening the file only tests that the page can be read; it is closed again before the desktop
// gets the path. A page that does not resolve gives an empty path, so the warning then shows the
// relative path it was asked for. A readable page that the desktop does not open gets the other
// message, with the full path.
bool WqApplication::OpenUserGuide(const UT_String& relativePath) {
    const UT_String page = UT_GetResourcePath(relativePath);
    QFile file(UT_QStringFromWString(page));
    const bool readable = !page.empty() && file.open(QIODevice::ReadOnly);
    file.close();
    if (readable && UT_ShellOpen(page, UT_String())) return true;
    const UT_String shown = page.empty() ? relativePath : page;
    const char* key = readable ? "IDS_HELP_NO_BROWSER" : "IDS_HELP_PAGE_MISSING";
    (void)UT_ShowMessage(UT_MessageKind::Warning, UT_GetLocalizedString("IDS_HELP_TITLE"),
                         UT_FormatWString(UT_GetLocalizedString(key), shown));
    return false;
}

void WqApplication::OnHelp() {
    // Without a configuration the tour page stands in for the configured help page.
    const UT_Config* config = UT_Config::Instance();
    (void)OpenUserGuide(config != nullptr ? config->GetString(kHelpString) : UT_String(kTourPage));
}

void WqApplication::OnHelpTakeATour() { (void)OpenUserGuide(kTourPage); }

void WqApplication::OnTroubleShootingHelp() { (void)UT_ShellOpen(UT_GetLocalizedString("IDS_WEB_SUPPORT_URL"), UT_String()); }

void WqApplication::OnEditCurrentColor() { m_colorPotsHost->EditCurrent(); }

bool WqApplication::ShowSidePanelPage(const char* page) {
    JyxMainWindow* window = GetMainWindow();
    QWidget* central = window != nullptr ? window->centralWidget() : nullptr;
    if (central == nullptr) return false;
    auto* stack = central->findChild<QStackedWidget*>(QString::fromLatin1(kSidePanel));
    auto* frame = central->findChild<QWidget*>(QString::fromLatin1(page));
    // A page that is already showing also returns here, before the width is touched.
    if (stack == nullptr || frame == nullptr || stack->currentWidget() == frame) return false;
    // Recorded only once, before the first setFixedWidth below; read later, it could be the
    // widened library width. A stack with a fixed width gives that width, any other its present
    // one.
    if (!stack->property(kLayoutWidthProperty).isValid())
        stack->setProperty(kLayoutWidthProperty, stack->minimumWidth() == stack->maximumWidth() ? stack->minimumWidth()
                                                                                                : stack->width());
    const int layoutWidth = stack->property(kLayoutWidthProperty).toInt();
    // A layout width of 180 gives 220 for the library and 180 again for the tools. A layout width
    // of 260 is wide enough and stays 260 for both pages.
    stack->setFixedWidth(QLatin1String(page) == QLatin1String(kLibraryPage) ? std::max(layoutWidth, kLibraryPanelWidth)
                                                                             : layoutWidth);
    stack->setCurrentWidget(frame);
    return true;
}

void WqApplication::OnShowDrawingTools() { (void)ShowSidePanelPage(kToolsPage); }

void WqApplication::OnShowArtLibrary() {
    (void)ShowSidePanelPage(kLibraryPage);
    // Library items are placed with the select tool.
    DT_DrawingToolManager* tools = GetDrawingToolManager();
    // The tool changes only while the drawing tools are the current tool manager, so another
    // manager's tool is left alone. This also happens when the library was already showing.
    if (tools != nullptr && GetCurrentToolManager() == tools) tools->SetCurrentTool(DT_DrawingToolManager::kSelectTool);
}

// Only a visible library leads to the tools; any other page, or no side panel at all, takes the
// library branch.
void WqApplication::OnSwitchBetweenArtLibAndTools() {
    JyxMainWindow* window = GetMainWindow();
    QWidget* central = window != nullptr ? window->centralWidget() : nullptr;
    auto* stack = central != nullptr ? central->findChild<QStackedWidget*>(QString::fromLatin1(kSidePanel)) : nullptr;
    const QWidget* current = stack != nullptr ? stack->currentWidget() : nullptr;
    if (current != nullptr && current->objectName() == QLatin1String(kLibraryPage))
        OnShowDrawingTools();
    else
        OnShowArtLibrary();
}

// Enabled only with an open project. The check mark tells whether the library is showing, while
// the text names the page the next click brings: with the library showing it offers the drawing
// tools.
void WqApplication::OnUpdateSwitchBetweenArtLibAndTools(GUT_CmdUI* ui) {
    ui->Enable(GetDocument() != nullptr);
    JyxMainWindow* window = GetMainWindow();
    QWidget* central = window != nullptr ? window->centralWidget() : nullptr;
    auto* stack = central != nullptr ? central->findChild<QStackedWidget*>(QString::fromLatin1(kSidePanel)) : nullptr;
    const bool library = stack != nullptr && stack->currentWidget() != nullptr &&
                         stack->currentWidget()->objectName() == QLatin1String(kLibraryPage);
    (void)ui->SetCheck(library, true);
    ui->text = UT_GetLocalizedString(library ? "IDS_SHOW_DRAWING_TOOLS" : "IDS_SHOW_LIBRARY");
}
