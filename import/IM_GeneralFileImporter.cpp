/*
 * Brings images, sounds, movies, Flash movies and vector files into the cells of a scene, and
 * builds the file filter that lists their formats. The formats sit in a table by category, built
 * on the first query. Most imports run a command directly and put the undo command it returns into
 * the caller's group, so that the caller can record one step; a captured image and an inserted
 * vector file go into the project's history here. Files that fail are collected as texts in
 * m_failedFiles, and ReportFailedFiles shows and empties that list.
 */
#include "import/IM_GeneralFileImporter.h"

#include "import/GUM_GeneralFileImporter.h"
#include "import/IM_FlashMovieImporter.h"
#include "import/IM_ImportVectorFiles.h"
#include "import/plugins/IM_FrameworkImpl.h"

#include "sound/MMX_MovieReader.h"
#include "sound/MMX_SoundFormatTable.h"

#include "dopesheet/DS_ImportImageOps.h"

#include "commands/DC_CreateLevelCommand.h"
#include "commands/DC_ImportImageCommand.h"
#include "commands/DC_ImportSoundCommand.h"

#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"
#include "scene/DS_PasteOptions.h"

#include "bitmap/BM_ImageFileData.h"
#include "bitmap/BM_ImageFiles.h"
#include "bitmap/BM_KwyBitmap.h"
#include "bitmap/BM_UncompressedBitmap.h"

#include "platform/UT_CommandHistory.h"
#include "platform/UT_ComplexCommand.h"
#include "platform/UT_FormatString.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandler.h"
#include "platform/UT_Progress.h"
#include "platform/QT_Exception.h"
#include "platform/UT_QtString.h"
#include "platform/UT_StringUtils.h"

#include <QtCore/QBuffer>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>

namespace {

constexpr std::int32_t kFirstEffectKind = 6;  // effect kinds 6 to 8 follow the level kinds 0 to 5
constexpr std::int32_t kLastEffectKind = 8;
constexpr char kIllustratorFormat[] = "Illustrator Files";  // the built-in vector reader's format
constexpr char kIllustratorExtension[] = "ai";
constexpr std::int32_t kInsertedVectorValue = 10;   // the creation value of an inserted vector element
constexpr std::int32_t kCapturePasteMode = 1;       // a captured image goes into the cell as a new drawing
constexpr std::int32_t kCaptureProgressRange = 2;
constexpr char16_t kCaptureLabel[] = u"Camera Capture Import";
constexpr char16_t kCaptureFailed[] = u"Camera Capture Import Failed";
// The movie formats the media libraries read for import, as the open-file filter lists them.
constexpr char kQuickTimeMovieFormat[] = "QuickTime Movie";
constexpr char kMpeg4MovieFormat[] = "MPEG-4 Movie";
constexpr char kAviMovieFormat[] = "AVI Movie";
// A picture shown at a time within this many seconds of a frame's time counts as at that time
// (the reader's times are rounded to the stream's time base).
constexpr double kFrameTimeSlack = 1e-6;

[[nodiscard]] UT_String cannotImport(const PL_FileSpec& file) {
    return UT_FormatWString(UT_GetLocalizedString("IDS_IM_CANNOT_IMPORT_FILE", "IM_Strings"), file.GetFileName(true));
}

// Title, label, range and start of a progress over count files.
void startProgress(UT_Progress* progress, const UT_String& title, std::size_t count) {
    if (progress == nullptr) return;
    progress->SetTitle(title);
    progress->SetText(title);
    progress->SetRange(0, static_cast<int>(count), 1);
    progress->ProcessEvents();
    progress->Start();
}

// Steps the progress; true when the user asked to stop.
[[nodiscard]] bool stepProgress(UT_Progress* progress) {
    // Without a progress nobody can cancel, so the loops run through all files.
    if (progress == nullptr) return false;
    progress->Step();
    progress->ProcessEvents();
    return progress->WasCanceled();
}

// The head of a category's group entry; empty for a category that has none.
[[nodiscard]] UT_String groupHead(std::int32_t category) {
    switch (category) {
        case DC_FileImporter::kFlashCategory: return u"Flash (";
        case DC_FileImporter::kImageCategory:
            return UT_GetLocalizedString("IDS_BM_SUPPORTED_IMAGE_FORMATS", "BM_Strings") + u" (";
        case DC_FileImporter::kSoundCategory:
            return UT_GetLocalizedString("IDS_MMX_SUPPORTED_FORMATS", "MMX_Strings") + u" (";
        case DC_FileImporter::kVectorCategory:
            return UT_GetLocalizedString("IDS_All_ILLUSTRATOR_SUPPORTED_FILES", "IM_Strings") + u" (";
        case DC_FileImporter::kMovieCategory: return UT_GetLocalizedString("IDS_IM_MOVIE_FORMATS", "IM_Strings") + u" (";
        default: return {};
    }
}

// The scene the application's current cell shows, bound to the current project's current scene.
[[nodiscard]] AS_CellIteratorObservable* currentCell(CDopeSheetObj*& scene) {
    CAnimationSetObj* project = GetCurrentAnimationSet();
    // The caller's scene pointer is written in every case, null included. A result that is not
    // null also means there is a current project, which CreateElement and InsertVectorFile rely on
    // when they use the project unchecked.
    scene = project != nullptr ? project->GetCurrentScene() : nullptr;
    if (scene == nullptr) return nullptr;
    AS_CellIteratorObservable& global = AS_CellIteratorObservable::GetGlobal();
    if (global.GetScene() != scene) global.SetScene(scene, scene->GetCompositionOrder());
    return &global;
}

}  // namespace

IM_GeneralFileImporter::IM_GeneralFileImporter() = default;

IM_GeneralFileImporter::~IM_GeneralFileImporter() = default;

IM_GeneralFileImporter& IM_GeneralFileImporter::Instance() { return GUM_GeneralFileImporter::Instance(); }

// ---- categories

bool IM_GeneralFileImporter::AddVectorExtensions(IM_FormatTable& table) {
    (void)IM_AddPluginExtensions(table);
    // Illustrator files are read by the program's own reader, with or without plug-ins.
    table[kIllustratorFormat].insert(kIllustratorExtension);
    // The plug-ins' result is ignored and this stays true, so the vector category exists even when
    // no plug-in adds a format.
    return true;
}

bool IM_GeneralFileImporter::GetPluginFileFilter(UT_String& filter) {
    // Cleared first, so a caller that gets false is left with an empty filter and not with its old
    // text.
    filter.clear();
    const IM_FrameworkImpl& framework = IM_FrameworkImpl::Instance();
    if (!framework.HasLoadedPlugins()) return false;
    framework.ComposeFilter(filter);
    return true;
}

void IM_GeneralFileImporter::BuildCategoryTable() {
    m_categories.clear();
    // One table serves several sources in turn and is not emptied between them here. Each source
    // has to clear it before entering its formats, or those of the previous category would be
    // copied along.
    IM_FormatTable scratch;
    if (BM_CopyImporterFormats(scratch)) m_categories[kImageCategory] = scratch;
    if (MMX_CopySoundFormatTable(scratch)) m_categories[kSoundCategory] = scratch;
    if (IM_FlashMovieImporter* flash = IM_GetFlashMovieImporter(); flash != nullptr && flash->AddFlashExtensions(scratch))
        m_categories[kFlashCategory] = scratch;
    if (AddVectorExtensions(scratch)) m_categories[kVectorCategory] = scratch;
    IM_FormatTable movies;
    movies[kQuickTimeMovieFormat] = {"mov"};
    movies[kMpeg4MovieFormat] = {"mp4", "m4v"};
    movies[kAviMovieFormat] = {"avi"};
    m_categories[kMovieCategory] = movies;
    // From now on the queries use the table as it is. A Flash import installed later stays out
    // until the table is built again.
    m_tableBuilt = true;
}

UT_String IM_GeneralFileImporter::ComposeFileFilter(std::int32_t categoryMask) const {
    // The filter has three parts: one entry for everything, one per category, one per format,
    // separated by ";;". For the movie category alone the patterns run "(*.avi *.m4v *.mp4 *.mov
    // )" for everything, the same again for the group, then "AVI Movie (*.avi );;MPEG-4 Movie
    // (*.m4v *.mp4 );;QuickTime Movie (*.mov )". The order is the byte order of the map and the
    // sets, not the order of entry.
    if (m_categories.empty()) return {};
    UT_String all = UT_GetLocalizedString("IDS_All_SUPPORTED_FILES", "IM_Strings") + u" (";
    UT_String groups;
    UT_String formats;
    for (const auto& [category, table] : m_categories) {
        if ((category & categoryMask) == 0) continue;
        const UT_String head = groupHead(category);
        if (head.empty()) continue;
        // A category with a single format gets no group entry, since it would only repeat the
        // entry of that format.
        const bool several = table.size() > 1;
        if (several) groups += head;
        for (const auto& [description, extensions] : table) {
            formats += UT_WStringFromCString(description) + u" (";
            for (const std::string& extension : extensions) {
                // The trailing space separates the patterns and also ends them for the search
                // below: without it "*.jp" would be found inside "*.jpg" and be left out.
                const UT_String pattern = u"*." + UT_WStringFromCString(extension) + u" ";
                // An extension is listed only under the first format that has it, across all
                // categories taken in by the mask.
                if (all.find(pattern) != UT_String::npos) continue;
                all += pattern;
                if (several) groups += pattern;
                formats += pattern;
            }
            formats += u");;";
        }
        if (several) groups += u");;";
    }
    UT_String filter = all + u");;" + groups + formats;
    // Each entry ends in a separator, so the last one is cut off to leave no empty entry behind
    // it.
    if (filter.ends_with(u";;")) filter.resize(filter.size() - 2);
    return filter;
}

void IM_GeneralFileImporter::GetFileFilter(UT_String& filter, std::int32_t categoryMask) {
    if (!m_tableBuilt) BuildCategoryTable();
    filter = ComposeFileFilter(categoryMask);
}

// Compares without regard to case, so "PNG" matches "png". The extension must come without its
// dot, as the table holds it. An empty mask matches nothing.
bool IM_GeneralFileImporter::IsImportable(const UT_String& extension, std::int32_t categoryMask) {
    if (!m_tableBuilt) BuildCategoryTable();
    for (const auto& [category, table] : m_categories) {
        if ((category & categoryMask) == 0) continue;
        for (const auto& [description, extensions] : table)
            for (const std::string& known : extensions)
                if (UT_CompareNoCase(UT_WStringFromCString(known), extension) == 0) return true;
    }
    return false;
}

// ---- elements

bool IM_GeneralFileImporter::CreateElement(std::int32_t count, const UT_String& name, std::int32_t kind,
                                           std::int32_t value, bool notify, UT_ComplexCommand* group) {
    // The kind alone decides which command is made: a level, an effect, or for anything outside
    // both ranges a refusal before the scene is touched.
    const bool level = kind >= kDC_VectorLevelKind && kind <= kDC_MediaLinkLevelKind;
    const bool effect = kind >= kFirstEffectKind && kind <= kLastEffectKind;
    CDopeSheetObj* scene = nullptr;
    AS_CellIteratorObservable* global = currentCell(scene);
    if (global == nullptr || (!level && !effect)) return false;
    CAnimationSetObj* project = GetCurrentAnimationSet();
    const std::int32_t viewKind = global->GetCurrentViewKind();
    // With nothing selected the new level is placed by column 0, otherwise by the current column.
    const AS_ViewPosition column{viewKind, global->IsSelectionEmpty() ? 0 : global->GetCurrentColumn()};
    // Read before the command runs, because creating levels moves the counter on. With the counter
    // at 12 and three new levels, the first one is looked up below as 13.
    const std::int32_t lastId = scene->GetLevelIdCounter();
    std::unique_ptr<UT_Command> command;
    UT_String label;
    if (level) {
        command = std::make_unique<DC_CreateLevelCommand>(project, notify, count, name, kind, column, value,
                                                          scene->GetNumber());
        label = UT_GetLocalizedString("IDS_TL_ADD_ELEMENT", "TL_Strings");
    } else {
        command = std::make_unique<DC_CreateEffectCommand>(project, notify, name, count, kind, scene->GetNumber());
        label = UT_GetLocalizedString("IDS_TL_CREATE_EFFECT", "TL_Strings");
    }
    // With a group the command is run directly and only its undo is kept there; recording it is
    // left to the caller. Without a group the project's history runs it under the label.
    if (group != nullptr) {
        std::unique_ptr<UT_Command> undo = command->Execute();
        if (!undo) return false;
        group->Add(std::move(undo));
    } else if (project->GetCommandHistory() == nullptr || !project->GetCommandHistory()->Execute(*command, label)) {
        return false;
    }
    // The application's current cell shows the first new element.
    if (const AS_CompositionOrder* order = scene->GetCompositionOrder()) {
        const AS_ViewPosition made = order->GetViewPosition(viewKind, lastId + 1);
        // A negative index means the view has no position for the new element; the current cell
        // then stays where it was.
        if (made.index >= 0) global->SetCurrentCell(global->GetCurrentFrame(), made.kind, made.index);
    }
    return true;
}

// ---- images and sounds

std::unique_ptr<DS_ImportImageOps> IM_GeneralFileImporter::CreateImportImageOps() {
    return std::make_unique<DS_ImportImageOps>();
}

std::unique_ptr<UT_Command> IM_GeneralFileImporter::ImportImageAt(const PL_FileSpec& file,
                                                                  const AS_CellIterator& cell, bool notify) {
    CDopeSheetObj* scene = cell.GetScene();
    if (scene == nullptr) return nullptr;
    // The command is run here and not through the history. What comes back is its undo command, or
    // null when nothing was imported, and the caller must keep it for the import to be undoable.
    DC_ImportImageCommand command(GetCurrentAnimationSet(), notify, cell, file.GetString(),
                                  DS_PasteOptions::InitForCellEdit(), scene->GetNumber());
    return command.Execute();
}

std::unique_ptr<UT_Command> IM_GeneralFileImporter::ImportSoundAt(const PL_FileSpec& file,
                                                                  const AS_CellIterator& cell, bool notify) {
    CDopeSheetObj* scene = cell.GetScene();
    if (scene == nullptr) return nullptr;
    return DC_ImportSoundAtCell(GetCurrentAnimationSet(), notify, cell, file.GetString(), scene->GetNumber());
}

// Puts the files into consecutive frames, starting at the cell. Only a success moves on to the
// next frame, so a failed file leaves no gap: with three files from frame 5 and the second one
// failing, the first lands in 5 and the third in 6. The flag images chooses between the image and
// the sound import; the rest is shared.
bool IM_GeneralFileImporter::ImportEach(const std::vector<PL_FileSpec>& files, const AS_CellIterator& cell,
                                        UT_ComplexCommand& group, bool notify, UT_Progress* progress, bool images) {
    startProgress(progress, UT_GetLocalizedString("IDS_DS_IMPORT_PROGRESS", "DS_Strings"), files.size());
    // The iterator is a copy, so the caller's cell does not move.
    AS_CellIterator at(cell);
    bool imported = false;
    for (const PL_FileSpec& file : files) {
        if (progress != nullptr) progress->SetText(file.GetFileName(true));
        std::unique_ptr<UT_Command> undo = images ? ImportImageAt(file, at, notify) : ImportSoundAt(file, at, notify);
        if (undo) {
            // The scaling command is added once, with the first image that succeeds, and must be
            // made before NextFrame, while the iterator still points at that image's cell.
            if (images && !imported) {
                if (!m_imageOps) m_imageOps = CreateImportImageOps();
                if (m_imageOps) group.Add(m_imageOps->CreateScalingCommand(at));
            }
            group.Add(std::move(undo));
            imported = true;
            (void)at.NextFrame();
        } else {
            AddFailedFile(cannotImport(file));
        }
        // Cancelling keeps what was imported so far: its undo commands are already in the group,
        // and the result stays true if there were any.
        if (stepProgress(progress)) break;
    }
    return imported;
}

bool IM_GeneralFileImporter::ImportImages(const std::vector<PL_FileSpec>& files, const AS_CellIterator& cell,
                                          UT_ComplexCommand& group, bool notify, UT_Progress* progress) {
    return ImportEach(files, cell, group, notify, progress, true);
}

bool IM_GeneralFileImporter::ImportSounds(const std::vector<PL_FileSpec>& files, const AS_CellIterator& cell,
                                          UT_ComplexCommand& group, bool notify, UT_Progress* progress) {
    return ImportEach(files, cell, group, notify, progress, false);
}

// Takes ownership of the picture, puts it into the cell as a new drawing and records the undo step
// itself, since there is no group to hand it to.
bool IM_GeneralFileImporter::ImportCapturedImage(std::unique_ptr<BM_UncompressedBitmap> pixelMap,
                                                 const AS_CellIterator& cell, bool notify, UT_Progress* progress) {
    startProgress(progress, UT_GetLocalizedString("IDS_DS_IMPORT_PROGRESS", "DS_Strings"), kCaptureProgressRange);
    AS_CellIterator at(cell);
    CAnimationSetObj* project = GetCurrentAnimationSet();
    CDopeSheetObj* scene = at.GetScene();
    std::unique_ptr<UT_Command> undo;
    if (scene != nullptr && pixelMap) {
        DC_ImportImageCommand command(project, notify, at, std::make_unique<BM_KwyBitmap>(std::move(pixelMap)),
                                      DS_PasteOptions(kCapturePasteMode), scene->GetNumber());
        undo = command.Execute();
    }
    if (undo && project != nullptr && project->GetCommandHistory() != nullptr) {
        project->GetCommandHistory()->Record(std::move(undo), kCaptureLabel);
        (void)at.NextFrame();
    } else {
        AddFailedFile(kCaptureFailed);
    }
    (void)stepProgress(progress);
    // The result is true even when the import failed; a caller learns of a failure from the list
    // of failed files.
    return true;
}

// ---- movies

namespace {

// The whole file, when it can be read and is not larger than the limit.
[[nodiscard]] std::optional<std::vector<std::uint8_t>> readMovieBytes(const PL_FileSpec& file, std::int64_t limit) {
    const std::filesystem::path path{std::u16string(file.GetString())};
    // The error code overload is used so that a missing or unreadable file gives an error here and
    // not an exception.
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    // The size is checked before the buffer is allocated, so a file over the limit costs no
    // memory. An empty file counts as unreadable.
    if (error || size == 0 || size > static_cast<std::uintmax_t>(limit)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    // A read that comes up short, for instance because the file shrank after its size was taken,
    // fails as a whole; no partial data is returned.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) return std::nullopt;
    return bytes;
}

// A movie's picture as an image of a bitmap element, through the image reader the image
// import uses (so that its pixels are laid out as any imported image's); null when it cannot.
[[nodiscard]] std::unique_ptr<BM_KwyBitmap> pictureAsImage(const QImage& picture) {
    // The picture makes a round trip through PNG in memory. PNG is lossless, so the detour costs
    // time for each frame but no picture quality.
    QByteArray encoded;
    QBuffer buffer(&encoded);
    if (picture.isNull() || !buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "PNG")) return nullptr;
    BM_ImageFileData data("png", 0);
    data.Resize(static_cast<std::int32_t>(encoded.size()));
    if (!data.CopyBytes(reinterpret_cast<const std::uint8_t*>(encoded.constData()),
                        static_cast<std::int32_t>(encoded.size())))
        return nullptr;
    // Only QT_Exception is turned into null here; any other exception passes on to the caller.
    try {
        std::unique_ptr<BM_UncompressedBitmap> map = BM_ReadImageData(data, 0);
        return map != nullptr ? std::make_unique<BM_KwyBitmap>(std::move(map)) : nullptr;
    } catch (const QT_Exception&) {
        return nullptr;
    }
}

[[nodiscard]] UT_String movieText(const char* key, const PL_FileSpec& file) {
    return UT_FormatWString(UT_GetLocalizedString(key, "IM_Strings"), file.GetFileName(true));
}

}  // namespace

// Samples the movie at the project's frame rate and imports one image per frame, starting at the
// cell. The number of frames is fixed beforehand from the duration and the limits; the loop then
// walks the reader forward only. The caller's optionsApplied is read and set, so that a run over
// several movies adds the scaling command once.
bool IM_GeneralFileImporter::ImportMovieAt(const PL_FileSpec& file, const AS_CellIterator& cell,
                                           UT_ComplexCommand& group, bool& optionsApplied) {
    CAnimationSetObj* project = GetCurrentAnimationSet();
    CDopeSheetObj* scene = cell.GetScene();
    if (project == nullptr || scene == nullptr) return false;
    std::optional<std::vector<std::uint8_t>> bytes = readMovieBytes(file, kMaxMovieBytes);
    MMX_MovieReader reader;
    const UT_String extension = file.GetExtension();
    // The bytes are tested first, so the optional is dereferenced only when the file was read. The
    // reader takes the buffer over, and the extension is passed in lower case.
    if (!bytes || !reader.Open(std::move(*bytes), UT_CStringFromWString(UT_ToLower(extension)))) {
        AddFailedFile(movieText("IDS_IM_MOVIE_UNREADABLE", file));
        return false;
    }
    // At least 1, because frame times are computed below by dividing by the rate.
    const double rate = std::max(project->GetFrameRate(), 1);
    // Rounded to the nearest frame: 2.5 seconds at 24 frames per second give 60.
    const auto wanted = static_cast<std::int64_t>(std::llround(reader.GetDuration() * rate));
    // Four bytes per pixel, multiplied in 64 bits; a 1920 x 1080 picture counts as 8,294,400
    // bytes. The lower bound of 1 keeps the next line from dividing by zero when the reader gives
    // no size.
    const std::int64_t pictureBytes = std::max<std::int64_t>(std::int64_t{reader.GetWidth()} * reader.GetHeight() * 4, 1);
    // The number of such pictures that fit the byte limit, but no fewer than one and no more than
    // the frame limit. Large pictures therefore shorten the import sooner than small ones.
    const std::int64_t most = std::clamp<std::int64_t>(kMaxMoviePixelBytes / pictureBytes, 1, kMaxMovieFrames);
    // A movie shorter than half a frame rounds to 0 and still gives one frame.
    const auto frames = static_cast<std::int32_t>(std::clamp<std::int64_t>(wanted, 1, most));
    // A cut movie is still imported; the note about it goes to the user through the list of failed
    // files.
    if (wanted > most)
        AddFailedFile(UT_FormatWString(UT_GetLocalizedString("IDS_IM_MOVIE_CUT", "IM_Strings"), file.GetFileName(true),
                                       static_cast<int>(frames)));
    AS_CellIterator at(cell);
    // The reader is kept one picture ahead: shown is the picture for the current frame, while the
    // reader already holds the next one, as long as more is true.
    QImage shown = reader.GetImage();
    bool more = reader.NextFrame();
    bool imported = false;
    for (std::int32_t frame = 0; frame < frames; ++frame) {
        // The picture of each frame is the last one shown at or before the frame's time.
        const double time = frame / rate + kFrameTimeSlack;
        // Pictures are repeated or skipped to fit the rate. At 24 frames per second, a movie with
        // 12 pictures per second shows each for two frames, and from one with 48 every second
        // picture is dropped. When the pictures run out, the last one is held for the remaining
        // frames.
        while (more && reader.GetTime() <= time) {
            shown = reader.GetImage();
            more = reader.NextFrame();
        }
        std::unique_ptr<BM_KwyBitmap> image = pictureAsImage(shown);
        std::unique_ptr<UT_Command> undo;
        if (image) {
            DC_ImportImageCommand command(project, false, at, std::move(image), DS_PasteOptions::InitForCellEdit(),
                                          scene->GetNumber());
            undo = command.Execute();
        }
        // A failure ends the movie, but the frames already imported stay. The file is listed as
        // unreadable only when not even its first frame went in.
        if (!undo) {
            if (!imported) AddFailedFile(movieText("IDS_IM_MOVIE_UNREADABLE", file));
            break;
        }
        // Set only after an image really went in, so a first movie that fails leaves the scaling
        // command to the next one.
        if (!optionsApplied) {
            if (!m_imageOps) m_imageOps = CreateImportImageOps();
            if (m_imageOps) group.Add(m_imageOps->CreateScalingCommand(at));
            optionsApplied = true;
        }
        group.Add(std::move(undo));
        imported = true;
        (void)at.NextFrame();
    }
    return imported;
}

bool IM_GeneralFileImporter::ImportMovies(const std::vector<PL_FileSpec>& files, const AS_CellIterator& cell,
                                          UT_ComplexCommand& group, UT_Progress* progress) {
    startProgress(progress, UT_GetLocalizedString("IDS_DS_IMPORT_PROGRESS", "DS_Strings"), files.size());
    bool imported = false;
    // Shared by all files of this run. ImportMovieAt moves its own copy of the cell, so each movie
    // starts at the same cell.
    bool optionsApplied = false;
    for (const PL_FileSpec& file : files) {
        if (progress != nullptr) progress->SetText(file.GetFileName(true));
        if (ImportMovieAt(file, cell, group, optionsApplied)) imported = true;
        if (stepProgress(progress)) break;
    }
    return imported;
}

// ---- Flash movies

bool IM_GeneralFileImporter::ImportFlashMovies(const std::vector<PL_FileSpec>& files, const AS_CellIterator& cell,
                                               UT_ComplexCommand& group, std::int32_t /*ignored*/,
                                               UT_Progress* progress) {
    startProgress(progress, UT_GetLocalizedString("IDS_KWY_IMPORTING_FLASH_MOVIE", "Localizable"), files.size());
    IM_FlashMovieImporter* flash = IM_GetFlashMovieImporter();
    CAnimationSetObj* project = GetCurrentAnimationSet();
    CDopeSheetObj* scene = cell.GetScene();
    bool imported = false;
    for (const PL_FileSpec& file : files) {
        if (progress != nullptr) progress->SetText(file.GetFileName(true));
        std::unique_ptr<UT_Command> undo;
        // If the Flash import, the project or the scene is missing, undo stays null and each file
        // is listed as failed.
        if (flash != nullptr && project != nullptr && scene != nullptr)
            undo = flash->ImportFlashMovie(file, file.GetFileName(false), *scene, *project, progress);
        if (undo) {
            group.Add(std::move(undo));
            imported = true;
        } else {
            // Asked straight after the failed import, because it speaks only of the last one.
            // Either text is a format string that takes the file name.
            const UT_String reason = flash != nullptr ? flash->GetLastRefusal() : UT_String();
            AddFailedFile(UT_FormatWString(
                reason.empty() ? UT_GetLocalizedString("IDS_IM_FILE_INVALID_FLASH_OR_PROTECTED", "IM_Strings") : reason,
                file.GetFileName(true)));
        }
        if (stepProgress(progress)) break;
    }
    return imported;
}

// ---- vector files

bool IM_GeneralFileImporter::DispatchVectorFiles(const std::vector<PL_FileSpec>& files, const AS_CellIterator& cell,
                                                 UT_String& report, UT_Progress* progress) {
    return IM_ImportVectorFiles(cell, files, GetCurrentAnimationSet(), report, progress);
}

bool IM_GeneralFileImporter::ImportVectorFiles(const std::vector<PL_FileSpec>& files, const AS_CellIterator& cell,
                                               UT_Progress* progress) {
    startProgress(progress, UT_GetLocalizedString("IDS_DS_IMPORT_PROGRESS", "DS_Strings"), files.size());
    UT_String report;
    const bool imported = DispatchVectorFiles(files, cell, report, progress);
    // The report is one text for all the files, so it makes a single entry in the list however
    // many of them failed.
    if (!report.empty()) AddFailedFile(report);
    return imported;
}

// Creates a vector element named after the file and imports the file into it at the given frame.
// The element has to exist before the import, so a failed import is followed by its removal.
bool IM_GeneralFileImporter::InsertVectorFile(const PL_FileSpec& file, std::int32_t frame, UT_Progress* progress) {
    CDopeSheetObj* scene = nullptr;
    AS_CellIteratorObservable* global = currentCell(scene);
    CAnimationSetObj* project = GetCurrentAnimationSet();
    if (global == nullptr || project->GetCommandHistory() == nullptr) {
        AddFailedFile(cannotImport(file));
        return false;
    }
    UT_CommandHistory& history = *project->GetCommandHistory();
    const UT_String label = UT_GetLocalizedString("IDS_TL_ADD_ELEMENT", "TL_Strings");
    // The extension stays part of the name. The name is cut to the length limit first and made
    // unique afterwards, so two files with the same long beginning still get different names.
    const UT_String name = scene->MakeUniqueLevelName(file.GetFileName(true).substr(0, kMaxElementNameLength));
    auto group = std::make_unique<UT_ComplexCommand>();
    // Passing the group makes CreateElement run the command without recording it, and leaves the
    // removal of the element in the group.
    if (!CreateElement(1, name, kDC_VectorLevelKind, kInsertedVectorValue, true, group.get())) {
        AddFailedFile(cannotImport(file));
        return false;
    }
    // CreateElement has moved the current cell to the new element but kept the frame. The frame is
    // set and the cell selected before the import, which is handed this same iterator.
    global->SetCurrentFrame(frame);
    global->SelectCurrentCell();
    // The group stays the removal of the element until the import is known to have failed.
    std::shared_ptr<UT_Command> removal(std::move(group));
    // The removal is shared between the history's step and this method, which may still have to
    // run it. The creation is recorded before the import starts, so it comes ahead of whatever the
    // import records.
    auto recorded = std::make_unique<UT_ComplexCommand>();
    recorded->AddShared(removal);
    history.Record(std::move(recorded), label);
    if (ImportVectorFiles({file}, *global, progress)) return true;
    removal->RestoreContext();
    // Running the removal yields the command that brings the element back, and that is recorded as
    // well. After a failed import the history thus holds two steps, the creation and the removal,
    // and the scene no longer has the element.
    history.Record(removal->Execute(), label);
    return false;
}

bool IM_GeneralFileImporter::InsertVectorFiles(const std::vector<PL_FileSpec>& files, UT_Progress* progress) {
    // Failures left over from an earlier run are dropped, so the list speaks only of these files.
    ClearFailedFiles();
    startProgress(progress, UT_GetLocalizedString("IDS_IM_INSERT_FILE", "IM_Strings"), files.size());
    // Remembered before the loop, because creating and importing can move the current cell. It is
    // set again after each file, so all files go in at the same frame.
    const std::int32_t frame = AS_CellIteratorObservable::GetGlobal().GetCurrentFrame();
    bool inserted = false;
    for (const PL_FileSpec& file : files) {
        if (progress != nullptr) progress->SetText(file.GetFileName(true));
        // The extension is tested before an element is created, so a file of another format leaves
        // no trace in the history.
        if (IsImportable(file.GetExtension(), kVectorCategory)) {
            if (InsertVectorFile(file, frame, progress)) inserted = true;
        } else {
            AddFailedFile(cannotImport(file));
        }
        AS_CellIteratorObservable::GetGlobal().SetCurrentFrame(frame);
        if (stepProgress(progress)) break;
    }
    return inserted;
}

// ---- failures

UT_String IM_GeneralFileImporter::FormatFailedFiles(const UT_String& header) const {
    if (m_failedFiles.empty()) return {};
    UT_String text = header;
    std::int32_t number = 1;
    // Numbers the entries from 1, each on its own line below the header: "\n1- a.ai\n2- b.ai" for
    // two files.
    for (const UT_String& file : m_failedFiles) text += UT_FormatString("\n%d- %S", number++, file);
    return text;
}

void IM_GeneralFileImporter::ReportFailedFiles(const UT_String& header) {
    if (m_failedFiles.empty()) return;
    const UT_String text = FormatFailedFiles(header);
    // The text is composed and the list emptied before the warning is shown, so a report asked for
    // while it is open does not repeat these files.
    m_failedFiles.clear();
    (void)UT_ShowWarning(text);
}
