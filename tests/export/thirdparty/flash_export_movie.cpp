// Exports a small project through the Flash exporter for the third-party readers, and renders
// its first frame with our own software renderer for the picture comparison:
//   flash_export_movie <folder>
// writes flash-export.swf, flash-export-ours-01.png to -24.png (our picture of each frame) and
// flash-export-report.txt (the size report). The project: 24 frames at 12 frames per second, 320 x 240, two squares that move
// across the camera field frame by frame, and a tone of 1.5 s on a sound element.
#include "export/EX_FlashExporter.h"

#include "export/MMX_ExportTrackSources.h"

#include "scene/AS_RegisterDrawingTypes.h"
#include "scene/AS_RegisterSceneTypes.h"
#include "scene/AS_RenderRange.h"
#include "scene/AS_SoundBank.h"
#include "scene/AS_SoundLevel.h"
#include "scene/AS_VectorGraphicLevelObj.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include "persistence/DB_RegisterPersistenceTypes.h"

#include "platform/UT_Config.h"
#include "platform/UT_QtString.h"
#include "platform/UT_StringUtils.h"

#include "tests/scene/SquareDrawing.h"
#include "tests/sound/VideoSourceFrames.h"
#include "tests/support/TestConfig.h"

#include <QtCore/QFile>
#include <QtCore/QCoreApplication>
#include <QtGui/QImage>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr std::int32_t kFrames = 24;
constexpr std::int32_t kWidth = 320;
constexpr std::int32_t kHeight = 240;
constexpr std::int32_t kRate = 12;
constexpr std::int32_t kSampleRate = 44100;
// The multiplication has to come first in integer arithmetic: 44100 * 3 / 2 = 66150, while 3 / 2
// on its own would be 1 and give a tone of one second.
constexpr std::int32_t kToneFrames = kSampleRate * 3 / 2;  // 1.5 s: ends inside the drawings' 24 frames

// A filled square of the colour, from centre - half to centre + half on both axes.
std::unique_ptr<GR_VectorDrawingObj> SquareAt(const UT_UniqueId& color, double centreX, double centreY, double half) {
    auto drawing = std::make_unique<GR_VectorDrawingObj>();
    // The layer gets a raw pointer to the drawing. Returning the unique_ptr later moves ownership
    // but not the object, so that pointer stays valid.
    auto layer = std::make_unique<GR_Layer>(drawing.get(), static_cast<std::int16_t>(0));
    const GR_Point2d corners[] = {{centreX - half, centreY - half},
                                  {centreX + half, centreY - half},
                                  {centreX + half, centreY + half},
                                  {centreX - half, centreY + half}};
    // Four separate one-line strokes close the outline; for i = 3 the modulo joins the last corner
    // to corner 0.
    for (int i = 0; i < 4; ++i) {
        GR_ColoredBezierPath2d path;
        path.AppendLine(corners[i], corners[(i + 1) % 4]);
        // The colour belongs to one side of the line. The corners are walked in one direction, so
        // side 0 faces the same way relative to the square on the four edges; reversing a single
        // edge would turn its coloured side around.
        path.GetSideColorRef(0) = GR_Color::CreateFromId(color);
        (void)layer->CreateStroke(path);
    }
    std::unique_ptr<UT_Node> node = std::make_unique<GR_LayerNode>(std::move(layer));
    (void)drawing->InsertLayerNode(UT_NodePath{0, 0}, node);
    return drawing;
}

// A 16-bit stereo WAV file of a 440 Hz tone at half strength.
std::vector<std::uint8_t> Tone() {
    const std::uint32_t frames = kToneFrames;
    // Two channels of two bytes make 4 bytes per frame, here 66150 * 4 = 264600.
    const std::uint32_t dataBytes = frames * 4;
    std::vector<std::uint8_t> bytes;
    // Writes the lowest byte first, as WAV requires, whatever the machine's own byte order:
    // put(0x1234, 2) appends 34 12.
    const auto put = [&bytes](std::uint32_t value, int width) {
        for (int i = 0; i < width; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    };
    // Copies four characters without a terminator, so the text must have at least four.
    const auto tag = [&bytes](const char* text) { bytes.insert(bytes.end(), text, text + 4); };
    tag("RIFF");
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the format chunk and 8
    // for the data chunk's header give the 36.
    put(36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    // The format chunk's body is 16 bytes: PCM, two channels, sample rate, bytes per second (44100
    // * 4 = 176400), bytes per frame and bits per sample. The order is fixed by the format.
    put(16, 4);
    put(1, 2);
    put(2, 2);
    put(kSampleRate, 4);
    put(kSampleRate * 4, 4);
    put(4, 2);
    put(16, 2);
    tag("data");
    put(dataBytes, 4);
    for (std::uint32_t i = 0; i < frames; ++i) {
        const double phase = 2.0 * std::numbers::pi * 440.0 * i / kSampleRate;
        const auto sample = static_cast<std::int16_t>(16000.0 * std::sin(phase));
        // Written twice, once for each channel. The cast keeps the bit pattern, so a sample of -1
        // becomes FF FF.
        put(static_cast<std::uint16_t>(sample), 2);
        put(static_cast<std::uint16_t>(sample), 2);
    }
    return bytes;
}

// Owns the scene that both the exporter and the picture renderer read. The members are constructed
// before the constructor's body, so the configuration and the type registrations come after the
// bare animation set but before its palette, scene and levels are made.
struct Project {
    Project() {
        UT_Config::SetInstance(new TestProductConfig());
        DB_RegisterPersistenceTypes();
        AS_RegisterSceneTypes();
        AS_RegisterDrawingTypes();
        project.CreateDefaultPalette();
        SetCurrentAnimationSet(&project);
        scene = project.CreateBaseScene(u"Export");
        project.SetFrameRateAndCameraSize(kRate, kWidth, kHeight);
        const UT_UniqueId red = AddSolidColor(*project.GetPaletteList(), CM_ColorRGBA(220, 40, 30, 255));
        const UT_UniqueId blue = AddSolidColor(*project.GetPaletteList(), CM_ColorRGBA(30, 60, 210, 255));
        // One square crosses from left to right, the other climbs; both stay inside the field.
        AddMovingLevel(u"Across", red, [](std::int32_t frame) { return GR_Point2d{-1600.0 + 120.0 * frame, 500.0}; });
        // Over frames 0 to 23 the red centre goes from x = -1600 to 1160 and this one from y =
        // -1000 to 610. With 400 on either side, the squares reach x = 1560 and y = 1010 at most.
        AddMovingLevel(u"Up", blue, [](std::int32_t frame) { return GR_Point2d{900.0, -1000.0 + 70.0 * frame}; });
        MMX_SoundData* sound = project.GetSoundBank()->AddFromMemory(u"tone.wav", Tone());
        if (sound != nullptr) {
            auto level = AS_SoundLevel::CreateWithNewContent(u"Tone", scene->NewLevelId());
            // A clip that cannot be placed sets sound to null, so the single test below covers
            // both that and a tone the sound bank did not take.
            if (level->AddClip(sound, 0) > 0) (void)scene->AddLevel(std::move(level));
            else sound = nullptr;
        }
        soundAdded = sound != nullptr;
        range.Setup(&project, true, AS_RenderRange::kWholeScene, AS_RenderRange::kWholeScene);
    }
    // Runs before the members are destroyed, so the current animation set no longer points at
    // project when it goes away.
    ~Project() { SetCurrentAnimationSet(nullptr); }

    // Adds one drawing per frame and shows it for that frame alone. Place is called with the frame
    // counted from 0, while the drawings are named from 1, so frame 0 shows drawing "1".
    template <typename Place>
    void AddMovingLevel(const UT_String& name, const UT_UniqueId& color, Place place) {
        auto level = AS_VectorGraphicLevelObj::Create(name, scene->NewLevelId());
        for (std::int32_t i = 0; i < kFrames; ++i) {
            AS_DopeSheetDrawingObj* cell = level->NewDrawingNamed(UT_WStringFromCString(std::to_string(i + 1)));
            const GR_Point2d centre = place(i);
            cell->SetDrawing(SquareAt(color, centre.x, centre.y, 400.0));
            level->SetCells(cell->GetId(), i, 1);
        }
        (void)scene->AddLevel(std::move(level));
    }

    // Declared before range, which is given its address, and so destroyed after it.
    CAnimationSetObj project;
    CDopeSheetObj* scene = nullptr;
    AS_RenderRange range;
    bool soundAdded = false;
};

// Returns false when the frame cannot be pulled or the picture cannot be saved.
bool Render(MMX_VideoTrackSource& video, std::int32_t frame, const std::string& path) {
    MMX_ExportGetDataParams params;
    if (!PullVideoFrame(video, frame, kRate, params)) return false;
    MMX_ImageDescription description;
    // The description arrives as raw bytes; copying it avoids reading the struct through a pointer
    // of another type. The buffer must hold at least the size of the struct.
    std::memcpy(&description, params.desc->bytes.data(), sizeof description);
    QImage image(description.width, description.height, QImage::Format_RGB32);
    const auto* pixels = static_cast<const std::uint8_t*>(params.dataPtr);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // Rows are found through rowBytes, which may be larger than width * 4. Byte 0 of a
            // pixel is skipped; red, green and blue follow it.
            const std::uint8_t* p = pixels + y * description.rowBytes + x * 4;
            image.setPixel(x, y, qRgb(p[1], p[2], p[3]));
        }
    return image.save(QString::fromStdString(path));
}

}  // namespace

// Exits with 2 for wrong arguments, 1 when a step fails and 0 when the movie, the report and the
// pictures are written.
int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: flash_export_movie <folder>\n");
        return 2;
    }
    // Used as a plain prefix for the file names. Nothing here creates the folder, so it has to
    // exist.
    const std::string folder = argv[1];
    Project project;
    if (!project.soundAdded) {
        std::fprintf(stderr, "the tone could not be added\n");
        return 1;
    }
    EX_FlashExporter exporter;
    UT_String report;
    const UT_String movie = UT_WStringFromCString(folder + "/flash-export.swf");
    // Export is tried only after a successful Setup, and the report text is there to write only
    // once Export has succeeded.
    if (!exporter.Setup(EX_FlashExporter::kFormatId, movie, project.range, nullptr) ||
        !exporter.Export(nullptr, &report, nullptr)) {
        std::fprintf(stderr, "the export failed\n");
        return 1;
    }
    QFile text(QString::fromStdString(folder + "/flash-export-report.txt"));
    if (!text.open(QIODevice::WriteOnly) || text.write(UT_QStringFromWString(report).toUtf8()) < 0) return 1;
    NoSettingsExportComponent component;
    // The depth of 32 bits matches the 4 bytes per pixel that Render steps over.
    MMX_VideoTrackSource video(&component, kWidth, kHeight, 32, project.range, nullptr);
    for (std::int32_t frame = 0; frame < kFrames; ++frame) {
        char name[32];
        // File numbers start at 1, so frame 0 becomes -01 and frame 23 becomes -24.
        std::snprintf(name, sizeof name, "/flash-export-ours-%02d.png", static_cast<int>(frame + 1));
        if (!Render(video, frame, folder + name)) return 1;
    }
    return 0;
}
