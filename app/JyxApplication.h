#pragma once
#include "gui/GUT_MenuHandlers.h"
#include "gui/UI_ActionTable.h"
#include "gui/UI_MenuDefinition.h"
#include "platform/UT_Command.h"
#include "platform/UT_String.h"
#include "app/JyxAppRenderImplement.h"
#include "app/JyxMainWindow.h"
#include "app/JyxTemporaryFile.h"
#include "app/JyxWorkspacePanels.h"
#include "scene/AS_CellIteratorObserverInterface.h"
#include "scene/AS_DopeSheetObserverInterface.h"
#include "scene/document/JyxReloadInfo.h"

#include <QtCore/QPointer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QFrame>

#include <array>
#include <cstdint>
#include <functional>
#include <exception>
#include <memory>
#include <optional>
#include <vector>

class AS_CellIterator;
class CAnimationSetObj;
class CCanvasView;
class CInteractivePlaybackControl;
class CameraListWidgetWin;
class EX_ExportDialogInterface;
class EX_FlashExporter;
struct GUT_CmdUI;
class CScrollDrawView;
class DT_DrawingToolManager;
class DT_ToolManager;
class JyxAppCommandImplement;
class QColor;
class QLabel;
class QTimer;
class CViewHolder;
class JyxDocument;
class Jyx_RecentFileList;
class QWidget;
class SPO_SettingsMgr;
class SP_ScenePlanningToolManager;

// The application object: it owns the main window, the action table, the recent files and
// the current project document (at most one), runs the start-up and the first command, and
// takes the project commands of the application (new, open, open recent, close, reload,
// quit). Every change of document is posted to the event loop, so it runs after the command
// that asked for it has returned. Shut-down writes the preferences, shortcuts, recent files
// and the window geometry back. Lives in main's scope, around the event loop.
class JyxApplication : public QApplication,
                       public AS_CellIteratorObserverInterface,
                       public AS_DopeSheetObserverInterface {
    Q_OBJECT

public:
    static constexpr int kRecentFileCount = 10;
    // The view windows, in the order they are built and taken down.
    enum ViewWindow { kDrawingView = 0, kCameraView = 1, kTopView = 2, kSideView = 3, kViewWindowCount = 4 };
    // The search-path prefix under which the context-help texts find their pictures.
    static constexpr char kContextHelpPrefix[] = "contexthelp";
    // Preference "StartupBehavior": what the first command is without a project argument.
    static constexpr int kStartWelcomeScreen = 0;
    static constexpr int kStartLastDocument = 1;
    static constexpr int kStartOpenDialog = 2;
    static constexpr int kStartNewWizard = 3;
    static constexpr int kStartNewProject = 4;

    // A definition file that cannot be loaded is shown as a critical message and ends the
    // start-up with its std::runtime_error.
    JyxApplication(int& argc, char** argv);
    ~JyxApplication() override;

    // The media check of the start-up (the media layer's own by default); a check that fails
    // has shown its message and throws, which ends the start-up before any window shows.
    using MediaCheck = void (*)();
    static void SetMediaCheck(MediaCheck check);
    // Adds every "*.ttf" file of the folder to the application's fonts; the number added.
    static int LoadFonts(const QString& folder);

    [[nodiscard]] Jyx_RecentFileList* GetRecentFileList() const { return m_recentFiles; }
    [[nodiscard]] UI_ActionTable& GetActionTable() { return m_actionTable; }
    [[nodiscard]] const UI_MenuMap& GetMenuMap() const { return m_menuMap; }
    [[nodiscard]] JyxMainWindow* GetMainWindow() const { return m_mainWindow.get(); }
    [[nodiscard]] JyxDocument* GetDocument() const { return m_document.get(); }
    [[nodiscard]] const UT_String& GetFileToOpen() const { return m_fileToOpen; }

    // Fills the menu bar from the menu definition file of the current state: the top-level
    // menus of the nine standard titles, in their fixed order, with the recent files attached.
    void BuildMenuBar();
    // The menu definition file of the menu bar: the welcome screen's without a project,
    // otherwise the one of the user level (levels other than 1 and 2 use the third).
    [[nodiscard]] static const char16_t* MenuBarFile(bool projectOpen, int userLevel);
    // The layout file of the user level; empty for a level without one.
    [[nodiscard]] static UT_String LayoutFile(int userLevel);
    [[nodiscard]] int GetUserLevel() const { return m_userLevel; }
    virtual void SetUserLevel(int level);

    // The project the command line names: the last argument from the second on that is not a
    // language choice ("-l..."), back slashes read as "/", made absolute; empty without one.
    [[nodiscard]] static UT_String ProjectArgument(const std::vector<UT_String>& arguments);
    // The slots the start posts, in order: opening the project argument when there is one,
    // otherwise what the start-up behaviour asks for (nothing for an unknown one).
    [[nodiscard]] static std::vector<const char*> FirstCommands(bool haveProjectArgument, int startupBehavior);

    // Closes the current document, asking to save a modified project; false when the user
    // cancels (or the save fails) and the document stays.
    [[nodiscard]] bool CloseDocument();
    // Rebuilds the central area from the layout of the user level for the current document.
    void BuildLayout();
    // Takes down what BuildLayout made for the document; nothing without a document.
    void TearDownViews();
    [[nodiscard]] QFrame* GetBackgroundFrame() const { return m_backgroundFrame; }
    // The frame the layout of the last build went into.
    [[nodiscard]] QFrame* GetLayoutFrame() const { return m_layoutFrame; }
    // The record of a view window while a document's views exist, else null.
    [[nodiscard]] CViewHolder* GetViewHolder(ViewWindow view) const { return m_viewHolders[view].get(); }
    // The canvas hosts placed in the layout, in the order they were made.
    [[nodiscard]] std::vector<CScrollDrawView*> GetCanvasHosts() const;
    [[nodiscard]] CInteractivePlaybackControl* GetPlaybackControl() const { return m_playback.get(); }
    // Places a canvas host for the drawing or camera view window into its frame of the layout;
    // nothing for the top and side views, without a document or when the frame is missing.
    void CreateCanvasHost(ViewWindow view);
    // Takes down every canvas host that shows the view window.
    void RemoveCanvasHosts(ViewWindow view);
    // The drawing view's tool manager while a document's views exist, else null.
    [[nodiscard]] DT_DrawingToolManager* GetDrawingToolManager() const;
    // Whether, of the canvas hosts in the order they were made, the first one in the active
    // window is the drawing view's; false without an active window.
    [[nodiscard]] bool IsDrawingViewActive() const;
    // The drawing view's tool manager while the drawing view is active; else the camera view's
    // drawing tool manager while it is active with a current tool; else the camera view's
    // scene-planning tool manager; null without a camera view.
    [[nodiscard]] DT_ToolManager* GetCurrentToolManager() const;
    // Loads a menu definition file with the action table, its menus owned by the parent, into
    // the map; a file that cannot be loaded leaves the map empty and says why in the log.
    void LoadMenus(const UT_String& file, QWidget* parent, UI_MenuMap& map);
    // The status bar's coordinate fields X and Y.
    void SetCoordinateFields(const QString& x, const QString& y);
    [[nodiscard]] QLabel* GetCoordinateField(bool y) const { return y ? m_yField : m_xField; }
    // Redraws the canvas views 1000 ms after the last request, all but the requesting view
    // when no other view asked meanwhile.
    void RefreshAllEditorsLater(CCanvasView* view);

    // The current-cell and scene-change observers: the views follow on their own.
    void Update(const AS_CellIteratorObserverData& data) override;
    void Update(const AS_DopeSheetUpdateData& data) override;

public slots:
    // The quit command: ends the event loop, unless a modal dialog or a popup is open or the
    // user keeps the project open.
    void OnQuit();
    void OnFileNewIndirect();
    void OnFileOpenIndirect();
    void OnFileOpenRegistered();
    void OnFileClose();
    void OpenRecent(int index);
    void OnAppAbout();
    void OnShowPreferences();
    void ShowIntroductionDlg();
    void RefreshAllEditorsDelayed();

protected:
    [[nodiscard]] bool IsStartupComplete() const { return m_startupComplete; }

private:
    class DocumentHost;

    void BuildMainWindow();
    void LoadActions();
    // Opens the path as the new current document; on failure says why, drops the document
    // and posts the fallback command.
    void OpenPath(const UT_String& path);
    void ReportOpenFailure(const UT_String& path, const std::exception& error);
    void PostFallback();
    void Post(const char* slot);
    // Takes down the views, canvas hosts and playback control of the last layout build.
    void TearDownViewObjects();
    // Finds the tutorials, language and skin submenus of the menu bar and attaches their handlers.
    void AttachInstalledMenus();

    // Installed first, so that everything built after it asks this application.
    std::unique_ptr<JyxAppCommandImplement> m_commandServices;
    std::unique_ptr<DocumentHost> m_host;
    Jyx_RecentFileList* m_recentFiles = nullptr;  // a child of this object
    UI_ActionTable m_actionTable;
    UI_MenuMap m_menuMap;
    int m_userLevel = 0;
    std::unique_ptr<JyxMainWindow> m_mainWindow;
    std::unique_ptr<JyxDocument> m_document;
    UT_String m_fileToOpen;
    JyxReloadInfo m_reloadRecord;
    QPointer<QFrame> m_backgroundFrame;  // inside the central area, which owns it
    QPointer<QFrame> m_layoutFrame;      // the same
    // What a layout build makes for the document, taken down with its views.
    std::unique_ptr<SPO_SettingsMgr> m_sceneSettings;
    std::unique_ptr<CInteractivePlaybackControl> m_playback;
    std::array<std::unique_ptr<CViewHolder>, kViewWindowCount> m_viewHolders;
    std::vector<QPointer<CScrollDrawView>> m_canvasHosts;  // children of their frames
    bool m_loopSetByLayout = false;
    QLabel* m_xField = nullptr;  // in the status bar, which owns them
    QLabel* m_yField = nullptr;
    QTimer* m_refreshTimer = nullptr;  // a child of this object
    CCanvasView* m_refreshRequester = nullptr;  // compared, never followed
    QPointer<QDialog> m_introductionDialog;  // owned by the main window
    bool m_startupComplete = false;
    // The handlers that fill the tutorials, language and skin submenus; children of this object,
    // made anew with every menu bar.
    std::unique_ptr<GUT_TutorialsMenuHandler> m_tutorialsHandler;
    std::unique_ptr<GUT_LanguageMenuHandler> m_languageHandler;
    std::unique_ptr<GUT_SkinMenuHandler> m_skinHandler;
    // ---- Project files, user levels and the welcome screen ----
public:
    // The welcome screen of an edition; this program has none.
    [[nodiscard]] QWidget* GetWelcomeScreen() const { return m_welcomeScreen; }
    // Builds the welcome screen once, when the edition supplies one.
    void BuildWelcomeScreen();

public slots:
    // New, New with the welcome screen and Open post their work to the event loop.
    void OnFileNew();
    void OnFileNewWizard();
    void OnFileOpen();
    // Closes the project (asking to save it) and shows the state without a project.
    void OnFileNewWizardIndirect();
    void OpenLastDocuement();
    // Writes a reload copy, lets the document go and posts its reopening.
    void ReloadCurrentDocument();
    void OnReloadProject();
    // Raises the working level by one and reopens the project in the new level's layout.
    void OnGoToNextLevel();
    void OnUpdateGoToNextLevel(GUT_CmdUI* ui);
    void OnCreateNewProject();
    void OnOpenExistingFile();
    void OnOpenProjectWizard();

protected:
    // The edition's hooks around a welcome screen; this program's do nothing and give none.
    virtual void OnWelcomeFileChosen(const UT_String& file);
    [[nodiscard]] virtual QWidget* CreateWelcomeScreen(QWidget* mainWindow);
    virtual void CreateNewProject();

private:
    // The main window's title while no project is open: the application's name alone.
    void ShowApplicationTitle();
    // A new document served by this application.
    [[nodiscard]] std::unique_ptr<JyxDocument> MakeDocument();
    QPointer<QWidget> m_welcomeScreen;
    // ---- end of project files, user levels and the welcome screen ----

    // ---- Workspace panels ----
public:
    // Replaces the timeline with a new one attached to the project, placed in the layout's
    // "timelineview" frame when there is one (else kept hidden).
    void BuildTimeline();
    // Places a font panel in the layout's "fontFrame"; nothing without one.
    void BuildFontPanel();
    // Makes the exposure-sheet grid once and places it in the layout's "xsheet" place.
    void BuildExposureSheet();
    // Paints the background frame and shows or hides the selection-order buttons by the
    // interface preferences.
    void ApplyAppearance();
    [[nodiscard]] JyxTimelinePanel* GetTimeline() const { return m_timeline; }
    [[nodiscard]] JyxExposureSheetPanel* GetExposureSheet() const { return m_exposureSheet; }

private:
    [[nodiscard]] QWidget* FindLayoutWidget(const char* name) const;
    QPointer<JyxTimelinePanel> m_timeline;            // in its frame, else a hidden child of the main window
    QPointer<JyxExposureSheetPanel> m_exposureSheet;  // the same
    // ---- end of workspace panels ----

    // ---- Panel wiring, window title, tool and colour operations ----
public:
    // Binds the widgets of the layout just built to this application: buttons and sliders to
    // its slots, frames to its panels, the colour pots to the colour manager.
    virtual void WirePanels();
    // The edition's binding of the colour pots; this program's does nothing.
    virtual void WireColorButtons();
    // Writes or reads the colour pots; this program has none (false, nothing).
    virtual bool SaveColorPots(const UT_String& path);
    virtual void LoadColorPots(const UT_String& path);
    // The export dialog of the edition, for the project; none where the edition has none.
    [[nodiscard]] virtual EX_ExportDialogInterface* CreateExportDialog(QObject* parent, CAnimationSetObj* project,
                                                                       QWidget* parentWidget);
    // The camera chooser of the scene views: made once the main window has children, then
    // kept until the document's views go; null before.
    [[nodiscard]] CameraListWidgetWin* GetCameraListWidget();
    // Detaches the timeline from the project and deletes it; nothing without one.
    void ReleaseTimeline();
    // The application name, and " - " with the project's name when it has one.
    void UpdateWindowTitle();
    [[nodiscard]] UT_String GetApplicationName() const;
    // Shows and raises a hidden or minimised widget, else hides it; nothing for null.
    static void ToggleWindowVisibility(QWidget* widget);
    // The frame rate of a position of the frame-rate slider, and back (6, 12, 24 at 1, 2, 3).
    [[nodiscard]] static int FrameRateOfSliderPosition(int position);
    [[nodiscard]] static int SliderPositionOfFrameRate(int rate);
    // Gives the current pen the colour of the RGB value (red in the low byte), found in the
    // current scene's palettes or added to the first palette as "Auto".
    void ApplyColorToPenStyle(std::uint32_t rgb);
    // The colour picker the colour buttons open: true with the chosen colour when accepted.
    using ColorPicker = std::function<bool(QWidget* parent, QColor& color)>;
    void SetColorPicker(ColorPicker picker) { m_colorPicker = std::move(picker); }
    // Whether key presses belong to a text field, a dialog or a popup rather than to shortcuts.
    [[nodiscard]] bool IsKeyboardBusy() const;
    // Invokes the slot (a "1"-prefixed signature) on the first canvas view that has it.
    bool ForwardToCanvasHosts(const char* slot);
    // At the first user level, turns the title stacks to the page of the current frame (3
    // while playback runs).
    void UpdateTitleStacks();
    [[nodiscard]] QWidget* GetBrushPreview() const { return m_brushPreview; }
    [[nodiscard]] QWidget* GetArtLibraryPanel() const { return m_artLibrary; }
    [[nodiscard]] bool IsArtLibraryVisible() const { return m_artLibrary != nullptr && m_artLibrary->isVisible(); }
    [[nodiscard]] bool IsPlaying() const;
    // The playback control's hook when playback ends: at the first user level the current
    // frame goes back to the beginner animation's last frame (index 2).
    void OnPlaybackStopped();
    // Describes the current selection in the status bar's messages (this window has no
    // message labels, so nothing shows).
    void ShowSelectionMessage();
    void ClearStatusMessages();
    // After a scene switch: the camera chooser and the drawing view's palettes follow the
    // new scene.
    void FollowSceneSwitch();
    // Returns focus to the widget that had it when What's This mode began, and brings a modal
    // dialog back with its restored main window.
    bool eventFilter(QObject* object, QEvent* event) override;
    // Replaces the animation settings dialog (frame rate, camera width and height) of the
    // animation-properties command: true when accepted, with the three values.
    using AnimPropertiesDialog = std::function<bool(QWidget* parent, int& frameRate, int& width, int& height)>;
    void SetAnimPropertiesDialog(AnimPropertiesDialog dialog) { m_animPropertiesDialog = std::move(dialog); }

public slots:
    void OnShowAnimProperties();
    void OnUpdateShowAnimProperties(GUT_CmdUI* ui);
    void OnMinimizeWindow();
    void OnUpdateMinimizeWindow(GUT_CmdUI* ui);
    void OnBringAllToFront();
    void OnContextHelp();
    void OnShowStatusBar();
    void OnUpdateShowStatusBar(GUT_CmdUI* ui);
    void OnFrameRateSliderChanged(int position);
    void OnBrushSizeSliderChanged(int value);
    void OnColorButtonClicked();
    void OnColorButtonDoubleClicked();
    void OnCanvasZoomIn();
    void OnCanvasZoomOut();
    void OnResetCanvasZoom();
    void OnResetCanvasTransform();
    virtual void OnEditCurrentColor();
    // Commands without an effect in this program.
    void OnTracing();
    void OnUpdateTracing(GUT_CmdUI* ui);
    void OnSwitchFileFormat();
    void OnSaveGlobalTemplates();
    void OnUpdateSaveGlobalTemplates(GUT_CmdUI* ui);
    void OnFileImportMovieClip();
    void OnUpdateFileImportMovieClip(GUT_CmdUI* ui);

private:
    QPointer<QWidget> m_brushPreview;  // in its frame; one per document
    QPointer<QWidget> m_artLibrary;    // in its frame, else a hidden child of the main window
    ColorPicker m_colorPicker;
    AnimPropertiesDialog m_animPropertiesDialog;
    QPointer<QWidget> m_whatsThisFocus;  // the focus widget when What's This mode began
    QPointer<CameraListWidgetWin> m_cameraList;  // a child of this object
    // ---- end of panel wiring, window title, tool and colour operations ----

    // ---- Help, web pages, the introduction toggles and the libraries ----
public:
    // Opens a page of the resources (the current language's, else the English one) with the
    // desktop; a page that is not there opens nothing and says nothing.
    static void OpenLocalPage(const UT_String& relativePath);

public slots:
    // The family's local help page; an edition brings its own.
    virtual void OnHelp();
    virtual void ShowQuickStartVideo();
    void OnProductHomePage();
    void OnMoreClipArtPage();
    // The introduction at start-up, switched on and off from two sides.
    void OnToggleShowIntroductionDlg();
    void OnUpdateToggleShowIntroductionDlg(GUT_CmdUI* ui);
    void OnToggleDontShowIntroductionDlg();
    void OnUpdateToggleDontShowIntroductionDlg(GUT_CmdUI* ui);
    void OnUpdateOpenLibraryOrganizer(GUT_CmdUI* ui);
    // Reloads the global templates into the template browser; this program has none.
    void OnReloadJyxTemplates();
    // ---- end of help, web pages, the introduction toggles and the libraries ----

    // ---- Display switches and the onion skin's drawing counts ----
public:
    [[nodiscard]] bool IsOnionSkinOn() const { return m_onionSkinOn; }
    [[nodiscard]] bool IsAutoLightTableOn() const { return m_autoLightTableOn; }
    [[nodiscard]] bool IsStaticLightTableShown() const { return m_staticLightTableShown; }
    // Whether the imported background is shown; flipped by the background switch.
    [[nodiscard]] bool IsBackgroundShown() const { return m_backgroundShown; }
    void SetBackgroundShown(bool shown) { m_backgroundShown = shown; }
    // The counts of drawings the onion skin shows before and after the current one, as
    // chosen; the render services read 0 for both while the onion skin is off.
    [[nodiscard]] int GetPreviousDrawingCount() const { return m_previousDrawingCount; }
    [[nodiscard]] int GetNextDrawingCount() const { return m_nextDrawingCount; }
    [[nodiscard]] int GetOnionSkinPrevious() const { return m_onionSkinOn ? m_previousDrawingCount : 0; }
    [[nodiscard]] int GetOnionSkinNext() const { return m_onionSkinOn ? m_nextDrawingCount : 0; }
    // Takes the switch and the counts from the onion-skin preferences as they are, and
    // redraws the views when the onion skin is on.
    void ReloadOnionSkinSettings();
    // Redraws the drawing view, then the camera view, each when it is shown.
    void RepaintDrawingAndCameraViews();

public slots:
    void OnTurnOnOffOnion();
    void OnUpdateTurnOnOffOnion(GUT_CmdUI* ui);
    void OnTurnOnOffOnionMenu();
    void OnUpdateTurnOnOffOnionMenu(GUT_CmdUI* ui);
    void OnAutoLightTable();
    void OnUpdateAutoLightTable(GUT_CmdUI* ui);
    void OnAutoLightTableMenu();
    void OnUpdateAutoLightTableMenu(GUT_CmdUI* ui);
    void OnSltOnOff();
    void OnUpdateSltOnOff(GUT_CmdUI* ui);
    void OnShowOutlineOnSelection();
    void OnUpdateShowOutlineOnSelection(GUT_CmdUI* ui);
    void OnShowOutlineOnOnionSkin();
    void OnUpdateShowOutlineOnOnionSkin(GUT_CmdUI* ui);
    void OnSnapLastKeyFrame();
    void OnUpdateSnapLastKeyFrame(GUT_CmdUI* ui);
    void OnShowHideBkg();
    void OnUpdateShowHideBkg(GUT_CmdUI* ui);
    void OnEditVelocity();
    void OnUpdateEditVelocity(GUT_CmdUI* ui);
    void OnNextDrawingNone();
    void OnUpdateNextDrawingNone(GUT_CmdUI* ui);
    void OnNextDrawingOne();
    void OnUpdateNextDrawingOne(GUT_CmdUI* ui);
    void OnNextDrawingTwo();
    void OnUpdateNextDrawingTwo(GUT_CmdUI* ui);
    void OnNextDrawingThree();
    void OnUpdateNextDrawingThree(GUT_CmdUI* ui);
    void OnPreviousDrawingNone();
    void OnUpdatePreviousDrawingNone(GUT_CmdUI* ui);
    void OnPreviousDrawingOne();
    void OnUpdatePreviousDrawingOne(GUT_CmdUI* ui);
    void OnPreviousDrawingTwo();
    void OnUpdatePreviousDrawingTwo(GUT_CmdUI* ui);
    void OnPreviousDrawingThree();
    void OnUpdatePreviousDrawingThree(GUT_CmdUI* ui);
    void OnNextDrawingCycle();
    void OnUpdateNextDrawingCycle(GUT_CmdUI* ui);
    void OnPreviousDrawingCycle();
    void OnUpdatePreviousDrawingCycle(GUT_CmdUI* ui);

private:
    // Redraws the view window's canvas view when a host shows it.
    void RedrawView(ViewWindow view);
    // Whether the onion counts may change now: a document is open and no pointer button is
    // held in the current drawing tools.
    [[nodiscard]] bool MayChangeOnionCounts() const;
    // The enabler of a count entry: enabled with the onion skin on, checked when the count is n.
    void UpdateOnionCountEntry(GUT_CmdUI* ui, int count, int n) const;
    bool m_onionSkinOn = false;
    bool m_autoLightTableOn = false;
    bool m_staticLightTableShown = true;
    bool m_backgroundShown = false;
    int m_previousDrawingCount = 0;
    int m_nextDrawingCount = 0;
    // Answers what the canvas views ask while this application lives.
    JyxAppRenderImplement m_renderServices{*this};
    // ---- end of display switches and the onion skin's drawing counts ----

    // ---- Export and printing ----
public:
    // What the quick export renders, as AS_RenderRange::Setup takes it.
    struct QuickExportRange {
        bool singleScene = false;
        std::int32_t firstFrame = -1;
        std::int32_t lastFrame = -1;
        bool operator==(const QuickExportRange&) const = default;
    };
    // With the exposure sheet active: the whole scene when one cell or none is selected, else
    // the selection. Otherwise the playback frames start to end (from 0, -1 for none) as
    // frames from 1; none when the range is empty.
    [[nodiscard]] static std::optional<QuickExportRange> ChooseQuickExportRange(bool exposureSheetActive,
                                                                                const AS_CellIterator& cell,
                                                                                std::int32_t playbackStart,
                                                                                std::int32_t playbackEnd);
    // Makes the quick export's exporter; a plain Flash exporter unless one is installed.
    using FlashExporterFactory = std::function<std::unique_ptr<EX_FlashExporter>()>;
    void SetFlashExporterFactory(FlashExporterFactory factory) { m_flashExporterFactory = std::move(factory); }
    [[nodiscard]] bool IsExportBusy() const { return m_exportBusy; }
    // The movie of the last quick export, handed to the desktop to play; deleted at the next
    // quick export and with the application. Empty when there is none.
    [[nodiscard]] const UT_String& GetQuickExportFile() const { return m_quickExportFile.GetPath(); }

public slots:
    void OnQuickFlashExport();
    void OnUpdateQuickFlashExport(GUT_CmdUI* ui);
    virtual void OnAppExport();
    void OnUpdateAppExport(GUT_CmdUI* ui);
    void OnPrintCurrentFrame();
    void OnUpdatePrintCurrentFrame(GUT_CmdUI* ui);
    void OnPdfDrawingExport();
    void OnUpdatePdfDrawingExport(GUT_CmdUI* ui);

private:
    // A document is open and the current cell has a scene.
    [[nodiscard]] bool CanExport() const;
    [[nodiscard]] bool IsExposureSheetActive() const;
    bool m_exportBusy = false;  // while a quick export runs
    FlashExporterFactory m_flashExporterFactory;
    JyxTemporaryFile m_quickExportFile;
    // ---- end of export and printing ----

    // ---- Navigation, canvas tools, playback and the canvas hosts' modal notification ----
public:
    // Plays a finished movie file in the modal playback dialog, offering the report when it is
    // not empty; a movie that cannot be played gives one warning. Lets no exception out.
    void PlayMovieFile(const UT_String& path, const UT_String& report);
    // Tells every canvas host, in the order they were made, that a modal acquisition starts
    // (false) or has ended (true).
    void NotifyCanvasHosts(bool active);
    // The camera view's scene-planning tool manager while a document's views exist, else null.
    [[nodiscard]] SP_ScenePlanningToolManager* GetSceneToolManager() const;

public slots:
    // The timeline's next or previous row; no wrap, nothing with several rows selected.
    void OnGlobalNextLevel();
    void OnGlobalPrevLevel();
    void OnGlobalNextDopeSheetLevel();
    void OnGlobalPrevDopeSheetLevel();
    // The zoom or hand tool in both the drawing and the camera view; the active one stays so.
    void OnZoomTool();
    void OnUpdateZoomTool(GUT_CmdUI* ui);
    void OnGrabberTool();
    void OnUpdateGrabberTool(GUT_CmdUI* ui);
    void OnCycleZoom();
    void OnFlipLoopPlayStop();
    void OnUpdateFlipLoopPlayStop(GUT_CmdUI* ui);
    // Enabled with a project; they play nothing, the interactive playback does.
    void OnPlayMovie();
    void OnUpdatePlayMovie(GUT_CmdUI* ui);
    void OnSPPlayScene();
    void OnUpdateSPPlayScene(GUT_CmdUI* ui);
    void OnDMPlaySceneAll();
    void OnUpdateDMPlaySceneAll(GUT_CmdUI* ui);
    void OnDMPlaySceneSelection();
    void OnUpdateDMPlaySceneSelection(GUT_CmdUI* ui);
    // The current frame one forward or back, and forward to the current column's next drawing.
    void OnGlobalNextFrame();
    void OnUpdateGlobalNextFrame(GUT_CmdUI* ui);
    void OnGlobalPrevFrame();
    void OnUpdateGlobalPrevFrame(GUT_CmdUI* ui);
    void OnGlobalNextDrawing();
    void OnGlobalPrevDrawing();

private:
    void StepLevel(bool next);
    // Whether a pointer button is held down in the drawing view.
    [[nodiscard]] bool IsDrawingPointerDown() const;
    // Makes the drawing tools (or else the scene tools) the ones that take the input.
    void ActivateTools(bool drawing);
    // Tells the current cell's observers that it moved, all but the sender.
    static void NotifyCellMoved(bool selectionFollowed, AS_CellIteratorObserverInterface* sender);
    // ---- end of navigation, canvas tools, playback and the canvas hosts' modal notification ----

    // ---- Background image import and the inspiration movies ----
public:
    // The file dialog's key for the background picture.
    static constexpr char kBackgroundImportKey[] = "LastImport";
    // Lets the user choose a picture and imports it as the current scene's background, in
    // place of the visible bitmap elements and the earlier background, as one undo step
    // "IDS_DC_INSERT_BKG_IMAGE"; then turns the onion skin on. True when a background was
    // imported; a cancelled dialog shows the importer's failed-file report and changes nothing.
    bool ImportBackgroundImage();
    // Around every save: the levels the background import made leave every scene, so that no
    // save writes them, and come back afterwards with the current cell and the tool state.
    void TakeOutBackground();
    void PutBackBackground();
    // Plays the movie at the position of the playlist over the parent; throws what the player
    // throws when the movie cannot be played. The movie player window by default.
    using MoviePlayer =
        std::function<void(const std::vector<UT_String>& playlist, std::size_t position, QWidget* parent)>;
    void SetMoviePlayer(MoviePlayer player) { m_moviePlayer = std::move(player); }
    [[nodiscard]] const std::vector<UT_String>& GetInspirationPlaylist() const noexcept { return m_inspirationMovies; }
    [[nodiscard]] std::size_t GetInspirationPosition() const noexcept { return m_inspirationPosition; }

public slots:
    void OnBkgImageImport();
    void OnUpdateBkgImageImport(GUT_CmdUI* ui);
    // Plays the next of the inspiration movies, in an order shuffled once per run.
    void OnZuvezavIdButtonClicked();

private:
    class BackgroundTools;
    // The document goes: what was taken out or imported for it is forgotten.
    void ForgetBackground();
    // Turns the onion skin on after a background import.
    void TurnOnionSkinOn();

    // The command that puts the background back after a save; null outside a save.
    std::unique_ptr<UT_Command> m_backgroundReAdd;
    // The current cell, and whether the drawing tools were current and active, at the take-out.
    std::shared_ptr<AS_CellIterator> m_cellBeforeSave;
    bool m_drawingToolsCurrentBeforeSave = false;
    bool m_drawingToolsActiveBeforeSave = false;
    // The import's hold on the drawing view's tool manager; lives as long as this object.
    std::shared_ptr<BackgroundTools> m_backgroundTools;
    std::vector<UT_String> m_inspirationMovies;
    std::size_t m_inspirationPosition = 0;
    MoviePlayer m_moviePlayer;
    // ---- end of background image import and the inspiration movies ----

    // ---- the art library (JyxApplication_Library.cpp) ----
public:
    // Replaces the art library panel by a new one bound to the current document's project;
    // the panel has no parent until the layout places it.
    void CreateArtLibraryPanel();
public slots:
    // Runs the art library's organizer modally over the main window; the organizer applies
    // its own changes.
    void OnOpenLibraryOrganizer();
    // ---- end of the art library ----
};
