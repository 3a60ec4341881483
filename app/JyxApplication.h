#pragma once
#include "gui/UI_ActionTable.h"
#include "gui/UI_MenuDefinition.h"
#include "platform/UT_String.h"
#include "app/JyxAppRenderImplement.h"
#include "app/JyxExportCommands.h"
#include "app/JyxInspirationMovies.h"
#include "app/JyxMainWindow.h"
#include "app/JyxPanelWiring.h"
#include "app/JyxWindowCommands.h"
#include "app/JyxWindowHost.h"
#include "scene/document/JyxReloadInfo.h"

#include <QtCore/QPointer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDialog>
#include <QtWidgets/QFrame>

#include <array>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <vector>

class AS_CellIterator;
class CAnimationSetObj;
class CCanvasView;
class CDopeSheetView;
class CInteractivePlaybackControl;
class CameraListWidgetWin;
class EX_ExportDialogInterface;
struct GUT_CmdUI;
class CScrollDrawView;
class DT_DrawingToolManager;
class DT_ToolManager;
class JyxAppCommandImplement;
class JyxArtLibraryCommands;
class JyxBackgroundImport;
class JyxFileImport;
class JyxDisplayToggles;
class JyxHelpCommands;
class JyxMenuBar;
class JyxModelObservers;
class JyxNavigation;
class JyxOnionCounts;
class JyxPanelBuilder;
class JyxPlaybackCommands;
class JyxTabletSettings;
class JyxUserLevels;
class JyxViewSwitcher;
class QLabel;
class CViewHolder;
class JyxDocument;
class Jyx_RecentFileList;
class QWidget;
class SPO_SettingsMgr;
class TL_StrivelTimeline;
class SP_ScenePlanningToolManager;

// The application object: it owns the main window, the action table, the recent files, the
// current project document (at most one) and the views a layout build makes for it; it runs
// the start-up and the first command, and takes the project commands of the application (new,
// open, open recent, close, reload, quit). Every other command belongs to a collaborator the
// application owns: each is a named command target, and the action file names it as the
// target of its commands, so they reach it without passing through here. Every change of
// document is posted to the event loop, so it runs after the command that asked for it has
// returned. Shut-down writes the preferences, shortcuts, recent files and the window geometry
// back. Lives in main's scope, around the event loop.
class JyxApplication : public QApplication, public JyxWindowHost {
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
    // The file dialog's key for the background picture.
    static constexpr char kBackgroundImportKey[] = "LastImport";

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
    [[nodiscard]] UI_ActionTable& GetActionTable() override { return m_actionTable; }
    [[nodiscard]] JyxMainWindow* GetMainWindow() const override { return m_mainWindow.get(); }
    [[nodiscard]] JyxDocument* GetDocument() const override { return m_document.get(); }
    // The current document's project; null without one.
    [[nodiscard]] CAnimationSetObj* GetProject() const override;
    [[nodiscard]] const UT_String& GetFileToOpen() const { return m_fileToOpen; }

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
    // The scene-planning settings of the last layout build; null without one.
    [[nodiscard]] SPO_SettingsMgr* GetSceneSettings() const { return m_sceneSettings.get(); }
    [[nodiscard]] bool IsPlaying() const;
    // Places a canvas host for the drawing or camera view window into its frame of the layout;
    // nothing for the top and side views, without a document or when the frame is missing.
    void CreateCanvasHost(ViewWindow view);
    // Takes down every canvas host that shows the view window.
    void RemoveCanvasHosts(ViewWindow view);
    // Tells every canvas host, in the order they were made, that a modal acquisition starts
    // (false) or has ended (true).
    void NotifyCanvasHosts(bool active);
    // Invokes the slot (a "1"-prefixed signature) on the first canvas view that has it.
    bool ForwardToCanvasHosts(const char* slot);
    // The View menu's choice of view and the view its zoom and reset commands act on.
    [[nodiscard]] JyxViewSwitcher& GetViewSwitcher() const { return *m_viewSwitcher; }
    // Redraws the view window's canvas view when a host shows it.
    void RedrawView(ViewWindow view);
    // Redraws the drawing view, then the camera view, each when it is shown.
    void RepaintDrawingAndCameraViews();
    // The drawing view's tool manager while a document's views exist, else null.
    [[nodiscard]] DT_DrawingToolManager* GetDrawingToolManager() const;
    // The camera view's scene-planning tool manager while a document's views exist, else null.
    [[nodiscard]] SP_ScenePlanningToolManager* GetSceneToolManager() const;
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
    // Redraws the canvas views once the events being handled are done (the requests of one
    // gesture or command make one redraw, in the frame that shows the change), all but the
    // requesting view when no other view asked meanwhile.
    void RefreshAllEditorsLater(CCanvasView* view);
    // Whether a redraw asked for by RefreshAllEditorsLater is still to come.
    [[nodiscard]] bool IsEditorRefreshPending() const noexcept { return m_refreshPending; }
    // Whether key presses belong to a text field, a dialog or a popup rather than to shortcuts.
    [[nodiscard]] bool IsKeyboardBusy() const;
    // Returns focus to the widget that had it when What's This mode began, and brings a modal
    // dialog back with its restored main window.
    bool eventFilter(QObject* object, QEvent* event) override;

    // The collaborators, each owning one concern of the application.
    [[nodiscard]] JyxDisplayToggles& GetDisplayToggles() const { return *m_displayToggles; }
    [[nodiscard]] JyxOnionCounts& GetOnionCounts() const { return *m_onionCounts; }
    [[nodiscard]] JyxNavigation& GetNavigation() const { return *m_navigation; }
    [[nodiscard]] JyxPlaybackCommands& GetPlaybackCommands() const { return *m_playbackCommands; }
    [[nodiscard]] JyxTabletSettings& GetTabletSettings() const { return *m_tabletSettings; }
    [[nodiscard]] JyxPanelBuilder& GetPanelBuilder() const { return *m_panelBuilder; }
    [[nodiscard]] JyxPanelWiring& GetPanelWiring() const { return *m_panelWiring; }
    [[nodiscard]] JyxWindowCommands& GetWindowCommands() const { return *m_windowCommands; }
    [[nodiscard]] JyxUserLevels& GetUserLevels() const { return *m_userLevels; }
    [[nodiscard]] JyxBackgroundImport& GetBackgroundImport() const { return *m_backgroundImport; }
    [[nodiscard]] JyxInspirationMovies& GetInspirationMovies() const { return *m_inspirationMovies; }
    [[nodiscard]] JyxExportCommands& GetExportCommands() const { return *m_exportCommands; }
    [[nodiscard]] JyxArtLibraryCommands& GetArtLibraryCommands() const { return *m_artLibraryCommands; }
    [[nodiscard]] JyxHelpCommands& GetHelpCommands() const { return *m_helpCommands; }
    [[nodiscard]] JyxMenuBar& GetMenuBar() const { return *m_menuBar; }
    [[nodiscard]] JyxModelObservers& GetModelObservers() const { return *m_modelObservers; }

    // The edition's hooks; this program's bind no colour pots, write none (false), export with
    // no dialog of their own (null) and bring no welcome screen (null, nothing).
    virtual void WireColorButtons();
    virtual bool SaveColorPots(const UT_String& path);
    virtual void LoadColorPots(const UT_String& path);
    [[nodiscard]] virtual EX_ExportDialogInterface* CreateExportDialog(QObject* parent, CAnimationSetObj* project,
                                                                       QWidget* parentWidget);
    virtual void OnWelcomeFileChosen(const UT_String& file);
    [[nodiscard]] virtual QWidget* CreateWelcomeScreen(QWidget* mainWindow);
    virtual void CreateNewProject();

public slots:
    // The quit command: ends the event loop, unless a modal dialog or a popup is open or the
    // user keeps the project open.
    void OnQuit();
    // New, New with the welcome screen and Open post their work to the event loop.
    void OnFileNew();
    void OnFileNewWizard();
    void OnFileOpen();
    void OnFileNewIndirect();
    void OnFileOpenIndirect();
    void OnFileOpenRegistered();
    void OnFileClose();
    void OpenRecent(int index);
    void OpenLastDocuement();
    // Writes a reload copy, lets the document go and posts its reopening.
    void ReloadCurrentDocument();
    void OnReloadProject();
    // File › Revert to Saved: after the user agrees, the project's changes since its last save
    // go and it opens again from its project file. Enabled for a modified project that has a
    // project file.
    void OnFileRevert();
    void OnUpdateFileRevert(GUT_CmdUI* ui);
    void OnAppAbout();
    void OnShowPreferences();
    void ShowIntroductionDlg();
    void RefreshAllEditorsDelayed();
    // The view commands act on the view chosen or clicked last (JyxViewSwitcher); Switch Views
    // shows the next scene view in the scene pane.
    void OnCanvasZoomIn();
    void OnCanvasZoomOut();
    void OnResetCanvasZoom();
    void OnResetCanvasTransform();
    void OnCanvasRotateClockwise();
    void OnUpdateCanvasRotateClockwise(GUT_CmdUI* ui);
    void OnCanvasRotateCounterClockwise();
    void OnUpdateCanvasRotateCounterClockwise(GUT_CmdUI* ui);
    void OnResetCanvasRotation();
    void OnResetCanvasCenter();
    void OnCenterOnMouse();
    void OnShowSceneBGColor();
    void OnUpdateShowSceneBGColor(GUT_CmdUI* ui);
    // The grid of the view the view commands act on, wherever the keyboard is.
    void OnShowHideGridMenu();
    void OnUpdateShowHideGridMenu(GUT_CmdUI* ui);
    void OnNormalGrid();
    void OnUpdateNormalGrid(GUT_CmdUI* ui);
    void On12FieldGrid();
    void OnUpdate12FieldGrid(GUT_CmdUI* ui);
    void On16FieldGrid();
    void OnUpdate16FieldGrid(GUT_CmdUI* ui);
    void OnOverlayGridMenu();
    void OnUpdateOverlayGridMenu(GUT_CmdUI* ui);
    void OnTVSafety();
    void OnUpdateTVSafety(GUT_CmdUI* ui);
    void OnRatioField();
    void OnUpdateRatioField(GUT_CmdUI* ui);
    void OnSceneSwitchviews();
    void OnUpdateSceneSwitchviews(GUT_CmdUI* ui);
    void switchToDrawing();
    void updateSwitchToDrawing(GUT_CmdUI* ui);
    void switchToCamera();
    void updateSwitchToCamera(GUT_CmdUI* ui);
    void switchToTop();
    void updateSwitchToTop(GUT_CmdUI* ui);
    void switchToSide();
    void updateSwitchToSide(GUT_CmdUI* ui);

    // The edition's current-colour command; this program's does nothing.
    virtual void OnEditCurrentColor();
    // The family's local help page (the help commands'); an edition brings its own.
    virtual void OnHelp();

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
    // A new document served by this application.
    [[nodiscard]] std::unique_ptr<JyxDocument> MakeDocument();

    // Installed first, so that everything built after it asks this application.
    std::unique_ptr<JyxAppCommandImplement> m_commandServices;
    std::unique_ptr<DocumentHost> m_host;
    // The collaborators: made before anything else runs, and gone after the document.
    std::unique_ptr<JyxDisplayToggles> m_displayToggles;
    std::unique_ptr<JyxOnionCounts> m_onionCounts;
    std::unique_ptr<JyxNavigation> m_navigation;
    std::unique_ptr<JyxPlaybackCommands> m_playbackCommands;
    std::unique_ptr<JyxTabletSettings> m_tabletSettings;
    std::unique_ptr<JyxPanelBuilder> m_panelBuilder;
    std::unique_ptr<JyxPanelWiring> m_panelWiring;
    std::unique_ptr<JyxWindowCommands> m_windowCommands;
    std::unique_ptr<JyxUserLevels> m_userLevels;
    std::unique_ptr<JyxBackgroundImport> m_backgroundImport;
    std::unique_ptr<JyxFileImport> m_fileImport;  // the File menu's imports (command target "fileImport")
    std::unique_ptr<JyxInspirationMovies> m_inspirationMovies;
    std::unique_ptr<JyxExportCommands> m_exportCommands;
    std::unique_ptr<JyxArtLibraryCommands> m_artLibraryCommands;
    std::unique_ptr<JyxHelpCommands> m_helpCommands;
    std::unique_ptr<JyxMenuBar> m_menuBar;
    std::unique_ptr<JyxModelObservers> m_modelObservers;
    std::unique_ptr<JyxViewSwitcher> m_viewSwitcher;
    Jyx_RecentFileList* m_recentFiles = nullptr;  // a child of this object
    UI_ActionTable m_actionTable;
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
    bool m_refreshPending = false;              // a posted redraw of the editors is to come
    CCanvasView* m_refreshRequester = nullptr;  // compared, never followed
    QPointer<QDialog> m_introductionDialog;     // owned by the main window
    bool m_startupComplete = false;
    // Answers what the canvas views ask while this application lives.
    JyxAppRenderImplement m_renderServices{*this};
};
