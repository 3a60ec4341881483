// What a saved project holds, for the walks to check against what the user did and saw.
//
//   walk_render_frame PROJECT FRAME WIDTH HEIGHT OUT.png
// renders one frame off-screen as the Camera view shows it at its first zoom: the camera at
// zoom step 0 without pan or rotation, fitted into a canvas of the view's size. The walks
// compare a view's pixels on the screen with this picture.
//
//   walk_render_frame PROJECT --describe
// prints the current scene's elements, one line a fact, fields separated by tabs:
//   element NAME KIND PARENT            in composition order; KIND drawing, image, sound, peg,
//                                       camera, media, effect or group; PARENT "-" at the top
//   exposure NAME FRAME DRAWING         a drawing element's drawing at each exposed frame
//   position NAME FRAME X Y Z           a peg's motion path at each frame of the scene
//   key NAME FRAME X Y Z                a key frame of an element's or a peg's motion path
//
//   walk_render_frame PROJECT FRAME WIDTH HEIGHT OUT.png --as-exported
// renders the frame as a movie export does, through the export's video source, at the size
// given: the picture an exported movie must hold when its codec keeps every pixel.
//
// Frames count from 1, as the program shows them. Exits 0 with the picture written or the
// description printed, 2 on a wrong command line, 1 when the project cannot be opened or
// rendered (the reason on stderr).
#include "app/WqConfig.h"
#include "app/WqStartup.h"

#include "scene/AS_CameraLevelObj.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/AS_DrawingLevelObj.h"
#include "scene/AS_PegLevelBase.h"
#include "scene/AS_ComposedFrame.h"
#include "scene/AS_DopeSheetCompositor.h"
#include "scene/AS_DopeSheetRenderer.h"
#include "scene/AS_SPCompositionOrder.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"
#include "scene/document/JyxDocument.h"

#include "drawing/render/GR_CanvasBinding.h"
#include "drawing/render/GR_GraphicOps.h"
#include "functions/C3DFunction.h"

#include "render/software/SR_BitMapCanvasQImage.h"
#include "render/software/SR_BitMapRenderer.h"
#include "render/views/MMX_SceneFrameRenderer.h"
#include "render/views/VL_Views.h"

#include "scene/AS_RenderRange.h"
#include "export/MMX_ExportTrackSources.h"
#include "tests/sound/VideoSourceFrames.h"

#include "platform/UT_Config.h"
#include "platform/UT_MessageHandler.h"
#include "platform/UT_MessageHandlerScope.h"
#include "platform/UT_Registry.h"
#include "platform/UT_SimpleCacheMgr.h"
#include "platform/UT_StringUtils.h"

#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>

namespace {

constexpr int kUsage = 2;
constexpr int kFailed = 1;
constexpr int kLargestSide = 16384;  // far beyond any screen; keeps a typo from asking for gigabytes

// What the reader tells the user goes to stderr, so that a refused project says why.
class StderrMessages : public UT_MessageHandler {
public:
    int ShowMessage(UT_MessageKind /*kind*/, const UT_String& /*title*/, const UT_String& text,
                    const UT_String& /*firstButton*/, const UT_String& /*secondButton*/,
                    const UT_String& /*thirdButton*/) override {
        std::fprintf(stderr, "walk_render_frame: %s\n", UT_CStringFromWString(text).c_str());
        return 0;
    }
};

int Fail(const std::string& why) {
    std::fprintf(stderr, "walk_render_frame: %s\n", why.c_str());
    return kFailed;
}

bool ReadNumber(const char* text, int lowest, int highest, int& out) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < lowest || value > highest) return false;
    out = static_cast<int>(value);
    return true;
}

// The frame (from 0) as the exported movie draws it, through the scene's current camera into
// the canvas, with the camera view set up as the program's Camera view sets it up for a canvas
// of that size.
void RenderThroughCameraView(CDopeSheetObj& scene, std::int32_t frame, int width, int height,
                             SR_BitMapCanvasQImage& canvas) {
    const std::unique_ptr<AS_SPCompositionOrder> order = MMX_SceneFrameRenderer::MakeMovieOrder(*scene.GetCompositionOrder());
    AS_CameraLevelObj* camera = scene.GetCurrentCamera() != nullptr ? scene.GetCurrentCamera() : scene.GetDefaultCamera();

    SR_BitMapRenderer renderer(true, true, true, true, true, true, false);
    GR_GraphicOps context(&renderer);
    const std::uint32_t background = scene.GetBackgroundColor();
    canvas.SetBackgroundColor(CM_ColorRGBA(static_cast<std::uint8_t>(background),
                                           static_cast<std::uint8_t>(background >> 8),
                                           static_cast<std::uint8_t>(background >> 16), 0));
    context.SetViewport(0, 0, width, height);
    context.SetPaletteList(scene.GetPaletteList(), scene.GetNumber());
    GR_CanvasBinding binding(context, &canvas);
    if (!canvas.BeginFrame(true, true, false)) return;
    renderer.BeginRender();
    VL_CameraView view;
    MMX_SceneFrameRenderer::DrawMovieFrame(context, *order, frame, camera, [&](const C3DBoundingBox& bounds) {
        view.SetCameraElement(camera);
        view.SetCompositionOrder(order.get());
        view.SetSceneBounds(bounds);
        view.SetAspectRatio(static_cast<double>(width) / height);
        view.SetReferenceAspect(camera != nullptr && camera->GetHeight() > 0.0 ? camera->GetWidth() / camera->GetHeight()
                                                                                : 1.0);
        view.SetupRenderContext(context, frame);
    });
    renderer.EndRender();
    canvas.EndFrame(true);
}

// The frame (from 1) as the movie export renders it, into an opaque picture of the size.
bool RenderAsExported(CAnimationSetObj& project, std::int32_t frame, int width, int height, QImage& out) {
    AS_RenderRange range;
    range.Setup(&project, true, frame, frame);
    NoSettingsExportComponent component;
    constexpr std::int32_t kDepth = 24;  // the export's depth without an alpha channel
    MMX_VideoTrackSource video(&component, width, height, kDepth, range, nullptr);
    MMX_ExportGetDataParams params;
    const std::int32_t fps = std::max<std::int32_t>(1, project.GetFrameRate());
    if (!PullVideoFrame(video, 0, fps, params) || params.dataPtr == nullptr || params.desc == nullptr) return false;
    MMX_ImageDescription description;
    std::memcpy(&description, params.desc->bytes.data(), sizeof description);
    // The source's rows are A, R, G, B bytes, as the movie writer reads them.
    out = QImage(width, height, QImage::Format_RGB32);
    const auto* pixels = static_cast<const std::uint8_t*>(params.dataPtr);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = pixels + static_cast<std::ptrdiff_t>(y) * description.rowBytes;
        for (int x = 0; x < width; ++x) out.setPixel(x, y, qRgb(row[4 * x + 1], row[4 * x + 2], row[4 * x + 3]));
    }
    return true;
}

const char* KindName(std::int32_t kind) {
    switch (kind) {
        case AS_DopeSheetLevelObj::kVectorDrawing: return "drawing";
        case AS_DopeSheetLevelObj::kBitmapDrawing: return "image";
        case AS_DopeSheetLevelObj::kSound: return "sound";
        case AS_DopeSheetLevelObj::kPeg: return "peg";
        case AS_DopeSheetLevelObj::kCamera: return "camera";
        case AS_DopeSheetLevelObj::kMediaLink: return "media";
        case AS_DopeSheetLevelObj::kEffect: return "effect";
        case AS_DopeSheetLevelObj::kParamGroup: return "group";
        default: return "other";
    }
}

void Describe(const CDopeSheetObj& scene) {
    const AS_CompositionOrder& order = *scene.GetCompositionOrder();
    const std::int32_t lastFrame = order.GetFrameRange().second;
    const auto text = [](const UT_String& value) { return UT_CStringFromWString(value); };
    for (std::int32_t i = 0; i < order.GetCount(); ++i) {
        AS_DopeSheetLevelObj* level = order.GetLevelAt(i);
        if (level == nullptr) continue;
        const AS_DopeSheetLevelObj* parent = order.GetParentLevel(*level);
        const std::string name = text(level->GetName());
        std::printf("element\t%s\t%s\t%s\n", name.c_str(), KindName(level->GetKind()),
                    parent != nullptr ? text(parent->GetName()).c_str() : "-");
        if (auto* drawings = dynamic_cast<AS_DrawingLevelObj*>(level)) {
            for (std::int32_t frame = 0; frame <= drawings->GetLastExposedFrame(); ++frame)
                if (const AS_DopeSheetDrawingObj* shown = drawings->GetDrawingAtFrame(frame))
                    std::printf("exposure\t%s\t%d\t%s\n", name.c_str(), frame + 1, text(shown->GetName()).c_str());
        }
        auto* peg = dynamic_cast<AS_PegLevelBase*>(level);
        C3DFunction* path = peg != nullptr ? peg->GetMotionPath() : nullptr;
        if (path == nullptr) continue;
        if (dynamic_cast<AS_DrawingLevelObj*>(level) == nullptr) {
            for (std::int32_t frame = 0; frame <= lastFrame; ++frame) {
                const C3DPoint p = path->Evaluate(frame);
                std::printf("position\t%s\t%d\t%.3f\t%.3f\t%.3f\n", name.c_str(), frame + 1, p.x, p.y, p.z);
            }
        }
        for (const auto& point : path->GetPoints())
            if (point != nullptr && point->IsKeyFrame())
                std::printf("key\t%s\t%d\t%.3f\t%.3f\t%.3f\n", name.c_str(), static_cast<int>(point->GetFrame()) + 1,
                            point->x, point->y, point->z);
    }
}

int Run(int argc, char** argv) {
    int frame = 0;
    int width = 0;
    int height = 0;
    const bool describe = argc == 3 && std::string(argv[2]) == "--describe";
    const bool asExported = argc == 7 && std::string(argv[6]) == "--as-exported";
    if (!describe && ((argc != 6 && !asExported) || !ReadNumber(argv[2], 1, 1000000, frame) || !ReadNumber(argv[3], 1, kLargestSide, width) ||
        !ReadNumber(argv[4], 1, kLargestSide, height))) {
        std::fprintf(stderr, "usage: walk_render_frame PROJECT FRAME WIDTH HEIGHT OUT.png [--as-exported]\n"
                             "       walk_render_frame PROJECT --describe\n");
        return kUsage;
    }
    // The project unpacks into a working folder below the settings' home: keep both private.
    QTemporaryDir home;
    if (!home.isValid()) return Fail("no temporary folder");
    UT_RegSetStoreFolder(UT_RegRoot::CurrentUser, home.path().toStdString() + "/settings");
    UT_Config::SetInstance(new WqConfig());
    WqStartup();
    // The memory budget of bitmap buffers and shader data, as the program sets it at start-up:
    // without it every picture is written out and freed the moment it is read, which the
    // program never does to a picture that fits its budget.
    UT_SimpleCacheMgr::Instance()->ApplyStartupBudget(UT_SimpleCacheMgr::ReadRamPercentPreference());

    StderrMessages messages;
    const UT_MessageHandlerScope scope(&messages);
    JyxDocument document(nullptr);
    try {
        document.OpenProject(QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath().toStdU16String());
    } catch (const std::exception& error) {
        return Fail(std::string("cannot open ") + argv[1] + ": " + error.what());
    }
    CAnimationSetObj* project = document.GetAnimationSet();
    CDopeSheetObj* scene = project != nullptr ? project->GetCurrentScene() : nullptr;
    if (scene == nullptr || scene->GetCompositionOrder() == nullptr) return Fail("the project has no scene");

    if (describe) {
        Describe(*scene);
        UT_Config::SetInstance(nullptr);
        return 0;
    }
    if (asExported) {
        QImage exported;
        if (!RenderAsExported(*project, frame, width, height, exported)) return Fail("the export renders no such frame");
        if (!exported.save(QString::fromLocal8Bit(argv[5]), "PNG")) return Fail(std::string("cannot write ") + argv[5]);
        UT_Config::SetInstance(nullptr);
        return 0;
    }
    SR_BitMapCanvasQImage canvas;
    if (!canvas.SetSize(width, height, 32)) return Fail("no canvas of that size");
    canvas.SetViewport(0, 0, width, height);
    RenderThroughCameraView(*scene, frame - 1, width, height, canvas);
    if (!canvas.GetImage().convertToFormat(QImage::Format_RGB32).save(QString::fromLocal8Bit(argv[5]), "PNG"))
        return Fail(std::string("cannot write ") + argv[5]);
    UT_Config::SetInstance(nullptr);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Rendering needs fonts and images but no screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    try {
        return Run(argc, argv);
    } catch (const std::exception& error) {
        return Fail(error.what());
    }
}
