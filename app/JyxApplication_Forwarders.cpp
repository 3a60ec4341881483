// The application's services and command slots that belong to its collaborators, each
// forwarded in one line; the action and menu files name the slots on the application.
#include "app/JyxApplication.h"

#include "app/JyxArtLibraryCommands.h"
#include "app/JyxBackgroundImport.h"
#include "app/JyxDisplayToggles.h"
#include "app/JyxHelpCommands.h"
#include "app/JyxMenuBar.h"
#include "app/JyxModelObservers.h"
#include "app/JyxNavigation.h"
#include "app/JyxOnionCounts.h"
#include "app/JyxPanelBuilder.h"
#include "app/JyxPlaybackCommands.h"
#include "app/JyxUserLevels.h"
#include "timeline/TL_Window.h"

#include <QtWidgets/QPushButton>

#include <utility>

// JyxMenuBar

void JyxApplication::BuildMenuBar() { m_menuBar->BuildMenuBar(); }
// The class is called directly, not the m_menuBar object, so the file name depends on the two
// arguments alone and can be asked for before a menu bar exists.
const char16_t* JyxApplication::MenuBarFile(bool projectOpen, int userLevel) {
    return JyxMenuBar::MenuBarFile(projectOpen, userLevel);
}
// No copy is made here: the caller gets a reference to the map behind m_menuBar, so it must not be
// held longer than that object lives.
const UI_MenuMap& JyxApplication::GetMenuMap() const { return m_menuBar->GetMenuMap(); }

// JyxModelObservers

void JyxApplication::Update(const AS_CellIteratorObserverData& data) { m_modelObservers->Update(data); }
// The compiler picks the overload by the type of the data, so cell moves and dope sheet changes
// reach separate handlers in the same collaborator. A further kind of observer data needs an
// overload in both classes.
void JyxApplication::Update(const AS_DopeSheetUpdateData& data) { m_modelObservers->Update(data); }
// Neither playback notice carries data, so the receiver has to look up the document, frame or
// level it needs at the time of the call.
void JyxApplication::OnPlaybackStopped() { m_modelObservers->OnPlaybackStopped(); }
void JyxApplication::OnPlaybackToggled() { m_modelObservers->OnPlaybackToggled(); }
void JyxApplication::ShowSelectionMessage() { m_modelObservers->ShowSelectionMessage(); }
void JyxApplication::ClearStatusMessages() { m_modelObservers->ClearStatusMessages(); }
void JyxApplication::FollowSceneSwitch() { m_modelObservers->FollowSceneSwitch(); }

// JyxUserLevels

QWidget* JyxApplication::GetWelcomeScreen() const { return m_userLevels->GetWelcomeScreen(); }
void JyxApplication::BuildWelcomeScreen() { m_userLevels->BuildWelcomeScreen(); }
// OnFileNewWizard posts this slot by its text, "OnFileNewWizardIndirect()". The compiler does not
// see that link, so a new name here has to be entered in that string as well.
void JyxApplication::OnFileNewWizardIndirect() { m_userLevels->OnFileNewWizardIndirect(); }
void JyxApplication::OnGoToNextLevel() { m_userLevels->OnGoToNextLevel(); }
// The update slots give their answer through the GUT_CmdUI object, for example by calling Enable
// on it, and return nothing. The pointer is passed on untested here and in the other update slots
// below, so a test for null belongs in the collaborator.
void JyxApplication::OnUpdateGoToNextLevel(GUT_CmdUI* ui) { m_userLevels->OnUpdateGoToNextLevel(ui); }
// BuildWelcomeScreen connects the welcome screen's signals to this slot and to OnOpenExistingFile
// with the SIGNAL and SLOT macros. Qt looks those names up at run time, so after a rename the code
// still compiles but the connection fails.
void JyxApplication::OnCreateNewProject() { m_userLevels->OnCreateNewProject(); }
void JyxApplication::OnOpenExistingFile() { m_userLevels->OnOpenExistingFile(); }
void JyxApplication::OnOpenProjectWizard() { m_userLevels->OnOpenProjectWizard(); }

// JyxPanelBuilder

void JyxApplication::BuildTimeline() { m_panelBuilder->BuildTimeline(); }
// The build calls return nothing; a caller that needs the finished panel asks the matching getter
// afterwards, such as GetExposureSheet after BuildExposureSheet.
void JyxApplication::BuildFontPanel() { m_panelBuilder->BuildFontPanel(); }
void JyxApplication::BuildExposureSheet() { m_panelBuilder->BuildExposureSheet(); }
void JyxApplication::ApplyAppearance() { m_panelBuilder->ApplyAppearance(); }
// Releasing deletes the timeline, so a pointer taken from GetTimeline before this call must not be
// used after it.
void JyxApplication::ReleaseTimeline() { m_panelBuilder->ReleaseTimeline(); }
TL_StrivelTimeline* JyxApplication::GetTimeline() const { return m_panelBuilder->GetTimeline(); }
// The dock does not hand out its widget directly: it is reached through the dock's implementation
// object, and either of the two can be absent.
QWidget* JyxApplication::GetTimelineDockWidget() const {
    const TL_DockWindow* dock = m_panelBuilder->GetTimelineDock();
    // The order of the tests matters, since the implementation can only be asked for once the dock
    // is known to exist. If either is missing the result is nullptr, and GetWidget may itself give
    // nullptr, so callers test the result.
    return dock != nullptr && dock->GetImplementation() != nullptr ? dock->GetImplementation()->GetWidget() : nullptr;
}
CDopeSheetView* JyxApplication::GetExposureSheet() const { return m_panelBuilder->GetExposureSheet(); }

// JyxPanelWiring

void JyxApplication::WirePanels() { m_panelWiring->WirePanels(); }
// Slider positions and frame rates are different scales. This function and
// SliderPositionOfFrameRate convert between them without the m_panelWiring object, so they can be
// used before the panels are wired. Code that moves the slider from a rate, or reads a rate from
// it, should go through this pair and not through a formula of its own.
int JyxApplication::FrameRateOfSliderPosition(int position) {
    return JyxPanelWiring::FrameRateOfSliderPosition(position);
}
int JyxApplication::SliderPositionOfFrameRate(int rate) { return JyxPanelWiring::SliderPositionOfFrameRate(rate); }
// The colour travels as one packed 32-bit value and is not taken apart or checked here, so the
// caller and the panel wiring must agree on the order of its channels.
void JyxApplication::ApplyColorToPenStyle(std::uint32_t rgb) { m_panelWiring->ApplyColorToPenStyle(rgb); }
void JyxApplication::UpdateTitleStacks() { m_panelWiring->UpdateTitleStacks(); }
QWidget* JyxApplication::GetBrushPreview() const { return m_panelWiring->GetBrushPreview(); }
// The argument is a slider position, not a frame rate, and is handed over unconverted. Converting
// it here as well would apply the scale twice if the receiver converts it too.
void JyxApplication::OnFrameRateSliderChanged(int position) { m_panelWiring->OnFrameRateSliderChanged(position); }
void JyxApplication::OnBrushSizeSliderChanged(int value) { m_panelWiring->OnBrushSizeSliderChanged(value); }
void JyxApplication::OnColorButtonClicked() {
    // sender() names the object whose signal is being handled, and only for the receiver of that
    // signal. It must therefore be read here, in the connected object, and passed on as an
    // argument. When the slot is called directly, or the sender is not a QPushButton, the cast
    // gives nullptr and that is what the collaborator receives.
    m_panelWiring->OnColorButtonClicked(qobject_cast<QPushButton*>(sender()));
}
void JyxApplication::OnColorButtonDoubleClicked() {
    // As with the single click, the button is worked out before the call leaves the connected
    // object. One slot can so serve several colour buttons, told apart by the pointer.
    m_panelWiring->OnColorButtonDoubleClicked(qobject_cast<QPushButton*>(sender()));
}

// JyxWindowCommands

CameraListWidgetWin* JyxApplication::GetCameraListWidget() { return m_windowCommands->GetCameraListWidget(); }
void JyxApplication::UpdateWindowTitle() { m_windowCommands->UpdateWindowTitle(); }
UT_String JyxApplication::GetApplicationName() const { return m_windowCommands->GetApplicationName(); }
// This call needs no m_windowCommands object: the widget passed in is all that the function gets
// to work on.
void JyxApplication::ToggleWindowVisibility(QWidget* widget) { JyxWindowCommands::ToggleWindowVisibility(widget); }
void JyxApplication::SetAnimPropertiesDialog(AnimPropertiesDialog dialog) {
    // The callable arrives by value and is moved on, which spares a second copy of whatever it has
    // captured. The parameter must not be used after this line. OnShowAnimProperties falls back to
    // the built-in settings editor while no dialog is set.
    m_windowCommands->SetAnimPropertiesDialog(std::move(dialog));
}
void JyxApplication::OnShowAnimProperties() { m_windowCommands->OnShowAnimProperties(); }
void JyxApplication::OnUpdateShowAnimProperties(GUT_CmdUI* ui) { m_windowCommands->OnUpdateShowAnimProperties(ui); }
void JyxApplication::OnMinimizeWindow() { m_windowCommands->OnMinimizeWindow(); }
void JyxApplication::OnUpdateMinimizeWindow(GUT_CmdUI* ui) { m_windowCommands->OnUpdateMinimizeWindow(ui); }
void JyxApplication::OnBringAllToFront() { m_windowCommands->OnBringAllToFront(); }
void JyxApplication::OnContextHelp() { m_windowCommands->OnContextHelp(); }
void JyxApplication::OnShowStatusBar() { m_windowCommands->OnShowStatusBar(); }
void JyxApplication::OnUpdateShowStatusBar(GUT_CmdUI* ui) { m_windowCommands->OnUpdateShowStatusBar(ui); }
void JyxApplication::OnTracing() { m_windowCommands->OnTracing(); }
void JyxApplication::OnUpdateTracing(GUT_CmdUI* ui) { m_windowCommands->OnUpdateTracing(ui); }
void JyxApplication::OnSwitchFileFormat() { m_windowCommands->OnSwitchFileFormat(); }
void JyxApplication::OnSaveGlobalTemplates() { m_windowCommands->OnSaveGlobalTemplates(); }
void JyxApplication::OnUpdateSaveGlobalTemplates(GUT_CmdUI* ui) { m_windowCommands->OnUpdateSaveGlobalTemplates(ui); }

// JyxArtLibraryCommands

void JyxApplication::CreateArtLibraryPanel() { m_artLibraryCommands->CreateArtLibraryPanel(); }
// The organizer is opened through the same collaborator that holds the art library panel, but it
// does not need the panel to have been created first.
void JyxApplication::OnOpenLibraryOrganizer() { m_artLibraryCommands->OnOpenLibraryOrganizer(); }
void JyxApplication::OnUpdateOpenLibraryOrganizer(GUT_CmdUI* ui) {
    m_artLibraryCommands->OnUpdateOpenLibraryOrganizer(ui);
}
// CreateArtLibraryPanel deletes the old panel and makes another, so this pointer has to be fetched
// again after each such call and not stored by the caller.
QWidget* JyxApplication::GetArtLibraryPanel() const { return m_artLibraryCommands->GetArtLibraryPanel(); }
bool JyxApplication::IsArtLibraryVisible() const { return m_artLibraryCommands->IsArtLibraryVisible(); }

// JyxHelpCommands

void JyxApplication::OpenLocalPage(const UT_String& relativePath) { JyxHelpCommands::OpenLocalPage(relativePath); }
// The help slots go through the m_helpCommands object, whereas OpenLocalPage is called on the
// class and can be used without one.
void JyxApplication::OnHelp() { m_helpCommands->OnHelp(); }
void JyxApplication::ShowQuickStartVideo() { m_helpCommands->ShowQuickStartVideo(); }
void JyxApplication::OnProductHomePage() { m_helpCommands->OnProductHomePage(); }
void JyxApplication::OnMoreClipArtPage() { m_helpCommands->OnMoreClipArtPage(); }
// The "show" and "don't show" wordings are two commands, each with a slot and an update slot of
// its own. A change to how the introduction setting is handled has to consider both pairs.
void JyxApplication::OnToggleShowIntroductionDlg() { m_helpCommands->OnToggleShowIntroductionDlg(); }
void JyxApplication::OnUpdateToggleShowIntroductionDlg(GUT_CmdUI* ui) {
    m_helpCommands->OnUpdateToggleShowIntroductionDlg(ui);
}
void JyxApplication::OnToggleDontShowIntroductionDlg() { m_helpCommands->OnToggleDontShowIntroductionDlg(); }
void JyxApplication::OnUpdateToggleDontShowIntroductionDlg(GUT_CmdUI* ui) {
    m_helpCommands->OnUpdateToggleDontShowIntroductionDlg(ui);
}
void JyxApplication::OnReloadJyxTemplates() { m_helpCommands->OnReloadJyxTemplates(); }

// JyxDisplayToggles

bool JyxApplication::IsOnionSkinOn() const { return m_displayToggles->IsOnionSkinOn(); }
bool JyxApplication::IsAutoLightTableOn() const { return m_displayToggles->IsAutoLightTableOn(); }
bool JyxApplication::IsStaticLightTableShown() const { return m_displayToggles->IsStaticLightTableShown(); }
bool JyxApplication::IsBackgroundShown() const { return m_displayToggles->IsBackgroundShown(); }
// This call takes the wanted state, so repeating it with the same value asks for the same result.
// OnShowHideBkg takes no argument and has to work from the present state; code that needs a
// definite outcome should call this one.
void JyxApplication::SetBackgroundShown(bool shown) { m_displayToggles->SetBackgroundShown(shown); }
// The onion skin and the automatic light table each have a second command ending in Menu, with its
// own update slot. Both commands of a pair reach the same collaborator, so they can work on one
// shared state.
void JyxApplication::OnTurnOnOffOnion() { m_displayToggles->OnTurnOnOffOnion(); }
void JyxApplication::OnUpdateTurnOnOffOnion(GUT_CmdUI* ui) { m_displayToggles->OnUpdateTurnOnOffOnion(ui); }
void JyxApplication::OnTurnOnOffOnionMenu() { m_displayToggles->OnTurnOnOffOnionMenu(); }
void JyxApplication::OnUpdateTurnOnOffOnionMenu(GUT_CmdUI* ui) { m_displayToggles->OnUpdateTurnOnOffOnionMenu(ui); }
void JyxApplication::OnAutoLightTable() { m_displayToggles->OnAutoLightTable(); }
void JyxApplication::OnUpdateAutoLightTable(GUT_CmdUI* ui) { m_displayToggles->OnUpdateAutoLightTable(ui); }
void JyxApplication::OnAutoLightTableMenu() { m_displayToggles->OnAutoLightTableMenu(); }
void JyxApplication::OnUpdateAutoLightTableMenu(GUT_CmdUI* ui) { m_displayToggles->OnUpdateAutoLightTableMenu(ui); }
void JyxApplication::OnSltOnOff() { m_displayToggles->OnSltOnOff(); }
void JyxApplication::OnUpdateSltOnOff(GUT_CmdUI* ui) { m_displayToggles->OnUpdateSltOnOff(ui); }
void JyxApplication::OnShowOutlineOnSelection() { m_displayToggles->OnShowOutlineOnSelection(); }
void JyxApplication::OnUpdateShowOutlineOnSelection(GUT_CmdUI* ui) {
    m_displayToggles->OnUpdateShowOutlineOnSelection(ui);
}
void JyxApplication::OnShowOutlineOnOnionSkin() { m_displayToggles->OnShowOutlineOnOnionSkin(); }
void JyxApplication::OnUpdateShowOutlineOnOnionSkin(GUT_CmdUI* ui) {
    m_displayToggles->OnUpdateShowOutlineOnOnionSkin(ui);
}
void JyxApplication::OnSnapLastKeyFrame() { m_displayToggles->OnSnapLastKeyFrame(); }
void JyxApplication::OnUpdateSnapLastKeyFrame(GUT_CmdUI* ui) { m_displayToggles->OnUpdateSnapLastKeyFrame(ui); }
void JyxApplication::OnShowHideBkg() { m_displayToggles->OnShowHideBkg(); }
void JyxApplication::OnUpdateShowHideBkg(GUT_CmdUI* ui) { m_displayToggles->OnUpdateShowHideBkg(ui); }
void JyxApplication::OnEditVelocity() { m_displayToggles->OnEditVelocity(); }
void JyxApplication::OnUpdateEditVelocity(GUT_CmdUI* ui) { m_displayToggles->OnUpdateEditVelocity(ui); }

// JyxOnionCounts

int JyxApplication::GetPreviousDrawingCount() const { return m_onionCounts->GetPreviousDrawingCount(); }
// The drawing counts and the GetOnionSkinPrevious and GetOnionSkinNext values are separate
// queries, and neither is derived from the other here. Do not swap one for the other without
// checking what JyxOnionCounts returns for each.
int JyxApplication::GetNextDrawingCount() const { return m_onionCounts->GetNextDrawingCount(); }
int JyxApplication::GetOnionSkinPrevious() const { return m_onionCounts->GetOnionSkinPrevious(); }
int JyxApplication::GetOnionSkinNext() const { return m_onionCounts->GetOnionSkinNext(); }
// Nothing is returned, so code that copied a count earlier has to ask the getters again after a
// reload.
void JyxApplication::ReloadOnionSkinSettings() { m_onionCounts->ReloadOnionSkinSettings(); }
// A slot named without arguments cannot carry a number, so the counts none, one, two and three
// each have a slot and an update slot, for both directions. A further fixed count needs such a
// pair here and in JyxOnionCounts, and an entry in the files that name the slots.
void JyxApplication::OnNextDrawingNone() { m_onionCounts->OnNextDrawingNone(); }
void JyxApplication::OnUpdateNextDrawingNone(GUT_CmdUI* ui) { m_onionCounts->OnUpdateNextDrawingNone(ui); }
void JyxApplication::OnNextDrawingOne() { m_onionCounts->OnNextDrawingOne(); }
void JyxApplication::OnUpdateNextDrawingOne(GUT_CmdUI* ui) { m_onionCounts->OnUpdateNextDrawingOne(ui); }
void JyxApplication::OnNextDrawingTwo() { m_onionCounts->OnNextDrawingTwo(); }
void JyxApplication::OnUpdateNextDrawingTwo(GUT_CmdUI* ui) { m_onionCounts->OnUpdateNextDrawingTwo(ui); }
void JyxApplication::OnNextDrawingThree() { m_onionCounts->OnNextDrawingThree(); }
void JyxApplication::OnUpdateNextDrawingThree(GUT_CmdUI* ui) { m_onionCounts->OnUpdateNextDrawingThree(ui); }
void JyxApplication::OnPreviousDrawingNone() { m_onionCounts->OnPreviousDrawingNone(); }
void JyxApplication::OnUpdatePreviousDrawingNone(GUT_CmdUI* ui) { m_onionCounts->OnUpdatePreviousDrawingNone(ui); }
void JyxApplication::OnPreviousDrawingOne() { m_onionCounts->OnPreviousDrawingOne(); }
void JyxApplication::OnUpdatePreviousDrawingOne(GUT_CmdUI* ui) { m_onionCounts->OnUpdatePreviousDrawingOne(ui); }
void JyxApplication::OnPreviousDrawingTwo() { m_onionCounts->OnPreviousDrawingTwo(); }
void JyxApplication::OnUpdatePreviousDrawingTwo(GUT_CmdUI* ui) { m_onionCounts->OnUpdatePreviousDrawingTwo(ui); }
void JyxApplication::OnPreviousDrawingThree() { m_onionCounts->OnPreviousDrawingThree(); }
void JyxApplication::OnUpdatePreviousDrawingThree(GUT_CmdUI* ui) { m_onionCounts->OnUpdatePreviousDrawingThree(ui); }
// Unlike the fixed counts above, the cycle commands carry no target, so their outcome depends on
// the count in force when they run.
void JyxApplication::OnNextDrawingCycle() { m_onionCounts->OnNextDrawingCycle(); }
void JyxApplication::OnUpdateNextDrawingCycle(GUT_CmdUI* ui) { m_onionCounts->OnUpdateNextDrawingCycle(ui); }
void JyxApplication::OnPreviousDrawingCycle() { m_onionCounts->OnPreviousDrawingCycle(); }
void JyxApplication::OnUpdatePreviousDrawingCycle(GUT_CmdUI* ui) { m_onionCounts->OnUpdatePreviousDrawingCycle(ui); }

// JyxExportCommands

std::optional<JyxApplication::QuickExportRange> JyxApplication::ChooseQuickExportRange(bool exposureSheetActive,
                                                                                       const AS_CellIterator& cell,
                                                                                       std::int32_t playbackStart,
                                                                                       std::int32_t playbackEnd) {
    // The range is worked out from the four arguments without the m_exportCommands object, so the
    // choice can be made without starting an export. An empty optional is passed back unchanged,
    // and the caller must test for it before reading the range.
    return JyxExportCommands::ChooseQuickExportRange(exposureSheetActive, cell, playbackStart, playbackEnd);
}
void JyxApplication::SetFlashExporterFactory(FlashExporterFactory factory) {
    // The factory is moved on for the same reason as the properties dialog, and the parameter is
    // left without a usable value afterwards.
    m_exportCommands->SetFlashExporterFactory(std::move(factory));
}
bool JyxApplication::IsExportBusy() const { return m_exportCommands->IsExportBusy(); }
// This is a reference to the string behind m_exportCommands, not a snapshot. A caller that needs
// the name to stay the same through a later export has to copy it.
const UT_String& JyxApplication::GetQuickExportFile() const { return m_exportCommands->GetQuickExportFile(); }
void JyxApplication::OnQuickFlashExport() { m_exportCommands->OnQuickFlashExport(); }
void JyxApplication::OnUpdateQuickFlashExport(GUT_CmdUI* ui) { m_exportCommands->OnUpdateQuickFlashExport(ui); }
void JyxApplication::OnAppExport() { m_exportCommands->OnAppExport(); }
void JyxApplication::OnUpdateAppExport(GUT_CmdUI* ui) { m_exportCommands->OnUpdateAppExport(ui); }
void JyxApplication::OnPrintCurrentFrame() { m_exportCommands->OnPrintCurrentFrame(); }
void JyxApplication::OnUpdatePrintCurrentFrame(GUT_CmdUI* ui) { m_exportCommands->OnUpdatePrintCurrentFrame(ui); }
void JyxApplication::OnPdfDrawingExport() { m_exportCommands->OnPdfDrawingExport(); }
void JyxApplication::OnUpdatePdfDrawingExport(GUT_CmdUI* ui) { m_exportCommands->OnUpdatePdfDrawingExport(ui); }

// JyxNavigation

void JyxApplication::OnGlobalNextLevel() { m_navigation->OnGlobalNextLevel(); }
void JyxApplication::OnGlobalPrevLevel() { m_navigation->OnGlobalPrevLevel(); }
// Level steps exist in a general and a dope sheet form, and both forms are separate commands:
// binding a key to one does not affect the other.
void JyxApplication::OnGlobalNextDopeSheetLevel() { m_navigation->OnGlobalNextDopeSheetLevel(); }
void JyxApplication::OnGlobalPrevDopeSheetLevel() { m_navigation->OnGlobalPrevDopeSheetLevel(); }
void JyxApplication::OnZoomTool() { m_navigation->OnZoomTool(); }
void JyxApplication::OnUpdateZoomTool(GUT_CmdUI* ui) { m_navigation->OnUpdateZoomTool(ui); }
void JyxApplication::OnGrabberTool() { m_navigation->OnGrabberTool(); }
void JyxApplication::OnUpdateGrabberTool(GUT_CmdUI* ui) { m_navigation->OnUpdateGrabberTool(ui); }
void JyxApplication::OnCycleZoom() { m_navigation->OnCycleZoom(); }
// The frame steps come with update slots, while the drawing steps at the end of this block have
// none beside them.
void JyxApplication::OnGlobalNextFrame() { m_navigation->OnGlobalNextFrame(); }
void JyxApplication::OnUpdateGlobalNextFrame(GUT_CmdUI* ui) { m_navigation->OnUpdateGlobalNextFrame(ui); }
void JyxApplication::OnGlobalPrevFrame() { m_navigation->OnGlobalPrevFrame(); }
void JyxApplication::OnUpdateGlobalPrevFrame(GUT_CmdUI* ui) { m_navigation->OnUpdateGlobalPrevFrame(ui); }
void JyxApplication::OnGlobalNextDrawing() { m_navigation->OnGlobalNextDrawing(); }
void JyxApplication::OnGlobalPrevDrawing() { m_navigation->OnGlobalPrevDrawing(); }

// JyxPlaybackCommands

void JyxApplication::PlayMovieFile(const UT_String& path, const UT_String& report) {
    // Both arguments have the same type, so swapping them would compile without a word: the
    // movie's path comes first, the report second.
    m_playbackCommands->PlayMovieFile(path, report);
}
void JyxApplication::OnFlipLoopPlayStop() { m_playbackCommands->OnFlipLoopPlayStop(); }
void JyxApplication::OnUpdateFlipLoopPlayStop(GUT_CmdUI* ui) { m_playbackCommands->OnUpdateFlipLoopPlayStop(ui); }
void JyxApplication::OnPlayMovie() { m_playbackCommands->OnPlayMovie(); }
void JyxApplication::OnUpdatePlayMovie(GUT_CmdUI* ui) { m_playbackCommands->OnUpdatePlayMovie(ui); }
void JyxApplication::OnSPPlayScene() { m_playbackCommands->OnSPPlayScene(); }
void JyxApplication::OnUpdateSPPlayScene(GUT_CmdUI* ui) { m_playbackCommands->OnUpdateSPPlayScene(ui); }
// Playing all and playing the selection are separate commands with separate update slots, so one
// can be enabled while the other is not.
void JyxApplication::OnDMPlaySceneAll() { m_playbackCommands->OnDMPlaySceneAll(); }
void JyxApplication::OnUpdateDMPlaySceneAll(GUT_CmdUI* ui) { m_playbackCommands->OnUpdateDMPlaySceneAll(ui); }
void JyxApplication::OnDMPlaySceneSelection() { m_playbackCommands->OnDMPlaySceneSelection(); }
void JyxApplication::OnUpdateDMPlaySceneSelection(GUT_CmdUI* ui) {
    m_playbackCommands->OnUpdateDMPlaySceneSelection(ui);
}

// JyxBackgroundImport and JyxInspirationMovies

bool JyxApplication::ImportBackgroundImage() { return m_backgroundImport->ImportBackgroundImage(); }
// Taking out returns nothing and putting back receives nothing, so what is needed to restore the
// background must be kept behind this collaborator between the two calls.
void JyxApplication::TakeOutBackground() { m_backgroundImport->TakeOutBackground(); }
void JyxApplication::PutBackBackground() { m_backgroundImport->PutBackBackground(); }
// As a slot this drops any result. Code that has to know whether an image was brought in calls
// ImportBackgroundImage and reads its bool.
void JyxApplication::OnBkgImageImport() { m_backgroundImport->OnBkgImageImport(); }
void JyxApplication::OnUpdateBkgImageImport(GUT_CmdUI* ui) { m_backgroundImport->OnUpdateBkgImageImport(ui); }
void JyxApplication::SetMoviePlayer(MoviePlayer player) { m_inspirationMovies->SetMoviePlayer(std::move(player)); }
// The list is handed out by reference, so a later change to it can invalidate iterators the caller
// holds. Being noexcept, the method ends the program if the call beneath it throws.
const std::vector<UT_String>& JyxApplication::GetInspirationPlaylist() const noexcept {
    return m_inspirationMovies->GetInspirationPlaylist();
}
// The position is not checked against the playlist here. For an empty playlist no index is valid,
// so compare it with the size before using it as one.
std::size_t JyxApplication::GetInspirationPosition() const noexcept {
    return m_inspirationMovies->GetInspirationPosition();
}
void JyxApplication::OnZuvezavIdButtonClicked() { m_inspirationMovies->OnZuvezavIdButtonClicked(); }
