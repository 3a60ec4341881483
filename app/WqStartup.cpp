/*
 * Runs a list of named start-up steps and stores with each one the function that undoes it;
 * shutdown takes the list from the back, so a later step is undone before the ones it may build
 * on. The list, the flags and two owned services sit in one process-wide state shared by start-up,
 * shutdown and the query functions. Shutdown can be called directly or come from the exit hook,
 * and start-up may then run again. The OpenGL settings are apart from all this and touch none of
 * that state.
 */
#include "app/WqStartup.h"

#include "bitmap/BM_CacheableBitmapBuffer.h"
#include "bitmap/BM_RegisterBitmapTypes.h"
#include "color/CM_RegisterColorTypes.h"
#include "commands/DC_FileImporter.h"
#include "commands/DC_HandleShapes.h"
#include "commands/DD_DragObject.h"
#include "commands/DD_LibraryItemDrop.h"
#include "commands/DD_TemplateMerge.h"
#include "dopesheet/DS_StaticLightTableControl.h"
#include "drawing/GR_PenStyleManager.h"
#include "drawing/GR_RegisterDrawingTypes.h"
#include "drawing/render/GR_GraphicNormalColorTransform.h"
#include "drawing/text/FUI_FontPropObservable.h"
#include "gui/styled/ZUL_WidgetBuilder.h"
#include "functions/FN_RegisterFunctionTypes.h"
#include "import/IM_BmpVectorizeService.h"
#include "import/IM_FlashMovieImporter.h"
#include "import/IM_GeneralFileImporter.h"
#include "library/TB_CatalogList.h"
#include "library/TB_NodeFunctions.h"
#include "lipsync/analysis/LipsyncClipRecogniser.h"
#include "persistence/DB_RegisterPersistenceTypes.h"
#include "canvas/VS_Framework.h"
#include "canvas/VS_Shader.h"
#include "render/views/CCanvasView.h"
#include "render/views/VS_CommandHandleShapes.h"
#include "render/views/JyxAppCommandInterface.h"
#include "render/views/JyxCanvasBackEnds.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_RegisterDrawingTypes.h"
#include "scene/AS_RegisterSceneTypes.h"
#include "scene/LipsyncComputeClip.h"
#include "scene/SP_SelectionManager.h"
#include "sceneplanning/SP_SceneTools.h"
#include "sceneplanning/SP_SelectionMgrObservable.h"
#include "sound/dialogs/MMX_AudioSoundService.h"
#include "sound/MMX_CreateSoundDataIterator.h"
#include "sound/editor/SE_SoundLevelEditor.h"
#include "swf/import/FL_FlashMovieImporter.h"
#include "timeline/TL_PasteSpecialDlg.h"
#include "tools/drawing/DT_DrawingTools.h"
#include "tools/framework/DT_DrawingToolManager.h"
#include "tools/framework/DT_OverlayWindow.h"
#include "editing/RM_CursorManager.h"

#include "platform/PL_Mutex.h"
#include "platform/PL_Timer.h"
#include "platform/UT_CacheablePtr.h"
#include "platform/UT_SimpleCacheMgr.h"
#include "platform/UT_SkinManager.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QSurfaceFormat>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <utility>

namespace {

// A step without a release still stays in the list, so its name is reported and logged like the
// others.
struct Step {
    std::string name;
    std::function<void()> release;  // null: the object lives on until the end of the process
};

// The two flags have different lives: shutdown clears started, so that start-up can run again,
// while exitHooked stays set. The owned services are here so that the captureless release
// functions can reach them.
struct StartupState {
    bool started = false;
    bool exitHooked = false;
    std::vector<Step> steps;
    std::function<void(const std::string&)> log;
    std::unique_ptr<RM_CursorManager> cursors;  // the process's cursor manager
    std::unique_ptr<MMX_AudioSoundService> sounds;  // clip players and lip-sync dialogs
};

// WqStartup calls this before it registers the exit hook, so the state is constructed first and
// destroyed after the hook has run.
StartupState& state() {
    static StartupState s;
    return s;
}

// The entry is added only once construct has returned, so a step that throws is neither listed nor
// released.
void step(const char* name, const std::function<void()>& construct, std::function<void()> release = {}) {
    construct();
    state().steps.push_back({name, std::move(release)});
}

// There is no release for these registrations, the path finder included. After a shutdown the next
// WqStartup calls them all again, so each must tolerate being repeated.
void registerPersistentTypes() {
    DB_RegisterPersistenceTypes();
    BM_RegisterBitmapTypes();
    CM_RegisterColorTypes();
    FN_RegisterFunctionTypes();
    GR_RegisterDrawingTypes();
    AS_RegisterSceneTypes();
    AS_RegisterDrawingTypes();
    DD_RegisterDragTypes();
    TB_RegisterLibraryTypes();
    TB_InstallLibraryPathFinder();
}

// After an earlier explicit WqShutdown the step list is empty, and this call releases nothing.
void shutdownAtExit() { WqShutdown(); }

// After a template merged with notification: the drawing tools drop their selection and start
// their tool again, and the canvas views are refreshed.
void resetDrawingToolsAfterMerge() {
    if (g_AppCommandInterface == nullptr) return;
    // Another kind of tool manager, or none, gives null here: the tools are left alone, but the
    // refresh below still happens.
    if (auto* tools = dynamic_cast<DT_DrawingToolManager*>(g_AppCommandInterface->GetCurrentToolManager())) {
        tools->ClearSelection(false);
        tools->Reset();
    }
    g_AppCommandInterface->RefreshAllEditorsLater(nullptr);
}

}  // namespace

void WqStartup() {
    StartupState& s = state();
    if (s.started) return;
    // Set before the steps run, so a call to WqStartup from within a step returns at once.
    s.started = true;
    step("persistent types", registerPersistentTypes);
    step("random generator", [] { std::srand(static_cast<unsigned>(std::clock())); });
    // The call is made only to have the object built at this point; its result is not needed. The
    // same goes for the similar steps below.
    step("current cell", [] { (void)AS_CellIteratorObservable::GetGlobal(); });
    step("scene-planning selection", [] { (void)SP_SelectionMgrObservable::InstallGlobal(); });
    step("pen styles", [] { GR_PenStyleManager::Instance().Initialize(); });
    step("identity colour transform", [] { (void)GR_GraphicNormalColorTransform::GetIdentity(); });
    step("font properties", [] { (void)FUI_FontPropObservable::instance(); });
    step("true and false texts", ZUL_TranslateBoolTexts);
    step("live timers", [] { (void)PL_Timer::GetLiveCount(); });
    step("sound-player mutex", [] { (void)PL_GetSoundPlayerMutex(); });
    // Decoding comes before playback and the level editor. On the way down the order turns round:
    // the editor is uninstalled, the playback service destroyed, and decoding removed last.
    step("sound decoding", MMX_InstallSoundDecoding, MMX_UninstallSoundDecoding);
    step("sound playback",
         [] {
             state().sounds = std::make_unique<MMX_AudioSoundService>();
             state().sounds->Install();
         },
         [] { state().sounds.reset(); });
    step("sound level editor", SE_InstallSoundLevelEditor, SE_UninstallSoundLevelEditor);
    step("lip-sync recogniser", LipsyncInstallRecogniser, [] { (void)LipsyncSetRecognizer(nullptr); });
    step(
        "memory budget",
        [] {
            // Bitmap buffers and shader data count against their own budgets; without a
            // category a buffer whose last pin goes is written out and freed at once.
            UT_CacheablePtr<BM_CacheableBitmapBuffer>::SetTypeCategory(UT_SimpleCacheMgr::kBitmapCategory);
            VS_ShaderPtr::SetTypeCategory(UT_SimpleCacheMgr::kShaderCategory);
            (void)UT_SimpleCacheMgr::Instance();
        },
        [] {
            // Undone in the opposite order: the cache manager's instance goes first, then the two
            // type categories return to 0.
            UT_SimpleCacheMgr::InstallInstance(nullptr);
            VS_ShaderPtr::SetTypeCategory(0);
            UT_CacheablePtr<BM_CacheableBitmapBuffer>::SetTypeCategory(0);
        });
    step("skins", [] { (void)UT_SkinManager::Instance(); }, [] { UT_SkinManager::ResetInstance(); });
    // Only a pointer to a shared importer is handed over, so the release clears the hook and
    // destroys nothing. The vectoriser and Flash steps work the same way.
    step("file importer", [] { DC_InstallFileImporter(&IM_GeneralFileImporter::Instance()); },
         [] { DC_InstallFileImporter(nullptr); });
    step("image vectoriser", [] { DS_InstallImageVectorizer(&IM_BmpVectorizeService::Instance()); },
         [] { DS_InstallImageVectorizer(nullptr); });
    step("Flash import",
         [] {
             // One importer object serves two hooks, the movie import and the dropped library
             // items; both must be cleared on release.
             IM_InstallFlashMovieImporter(&FL_FlashMovieImporter::Instance());
             DD_InstallFlashItemImporter(&FL_FlashMovieImporter::Instance());
         },
         [] {
             DD_InstallFlashItemImporter(nullptr);
             IM_InstallFlashMovieImporter(nullptr);
         });
    // Here and in the next three steps the release is not the install function's counterpart by
    // name: it sets the hook itself to null.
    step("handle shapes", VS_InstallCommandHandleShapes, [] { DC_InstallHandleShapes(nullptr); });
    step("canvas overlay", [] { DT_InstallOverlayWindowMaker(); }, [] { CCanvasView_SetOverlayMaker(nullptr); });
    step("light table", DS_InstallStaticLightTable, [] { DS_StaticLightTableInterface::InstallMaker(nullptr); });
    step("paste-special dialog", TL_InstallPasteSpecialDialogMaker,
         [] { CCanvasView_SetPasteSpecialDialogMaker(nullptr); });
    step("drawing tools",
         [] {
             DT_InstallDrawingTools();
             // The hook is installed after the tools and removed before them, so a template merge
             // cannot reset tools that are already uninstalled.
             DC_ImportAndMergeTemplateCommand::InstallAfterMergeHook(&resetDrawingToolsAfterMerge);
         },
         [] {
             DC_ImportAndMergeTemplateCommand::InstallAfterMergeHook(nullptr);
             DT_UninstallDrawingTools();
         });
    step("scene tools", [] { SP_InstallSceneTools(); }, [] { SP_UninstallSceneTools(); });
    step("cursor manager", [] { state().cursors = std::make_unique<RM_CursorManager>(); },
         [] { state().cursors.reset(); });
    // The renderer choice runs the OpenGL back-end's probe; its shared context goes at the end,
    // after the views.
    step("OpenGL probe", [] { VS_Framework::SetOpenGLProbe(&JyxCanvasGL::Probe); },
         [] {
             // As the last step, this is the first one WqShutdown releases. The probe is unhooked
             // before the shared context goes, so no later renderer choice can call it.
             VS_Framework::SetOpenGLProbe(nullptr);
             JyxCanvasGL::ReleaseShared();
         });
    // The function-local objects above go with the C library's exit list, after this hook,
    // in the reverse order of their construction.
    if (!s.exitHooked) {
        // Start-up, shutdown and start-up again still register one exit hook, because this flag
        // outlives WqShutdown.
        s.exitHooked = true;
        std::atexit(&shutdownAtExit);
    }
}

void WqShutdown() {
    StartupState& s = state();
    while (!s.steps.empty()) {
        // The step is moved out and removed before its release runs, so the list never holds a
        // step that is being released, and a nested WqShutdown would go on with the remaining
        // ones. The log hears the name after the release: "OpenGL probe" comes first and
        // "persistent types" last.
        Step last = std::move(s.steps.back());
        s.steps.pop_back();
        if (last.release) last.release();
        if (s.log) s.log(last.name);
    }
    s.started = false;
}

// Returns copies of the names; after WqShutdown the result is empty again.
std::vector<std::string> WqGetStartupSteps() {
    std::vector<std::string> names;
    for (const Step& entry : state().steps) names.push_back(entry.name);
    return names;
}

// The log survives a shutdown and may be called from the exit hook, so whatever it captures must
// live that long or be replaced by null before.
void WqSetReleaseLog(std::function<void(const std::string&)> log) { state().log = std::move(log); }

void WqPrepareOpenGL() {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // Starts from the current default format and changes two sizes only, so other values set
    // earlier are kept.
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setAlphaBufferSize(8);
    format.setStencilBufferSize(8);
    QSurfaceFormat::setDefaultFormat(format);
}
