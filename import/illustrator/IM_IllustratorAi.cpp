/*
 * Turns Illustrator and FreeHand files into vector drawings, placed in the cells of a column from
 * the current frame on. Import walks the file list. A PDF goes to an importer plug-in; any other
 * file has its header checked, and its body is then run through IM_AiScanner and IM_AiParser. The
 * parser calls back into IM_IllustratorAi, where points collect in m_path and each finished path
 * joins m_pathList with the pen, fill and compound flag in force at that moment. MakeDrawing turns
 * that list into layers and strokes. Reset must come between files, because all of this state is
 * shared by the methods.
 */
#include "import/illustrator/IM_IllustratorAi.h"

#include "import/IM_ColorPalette.h"
#include "import/IM_ImportVectorFiles.h"
#include "import/plugins/IM_DrawingFactoryImpl.h"
#include "import/plugins/IM_FrameworkImpl.h"
#include "import/plugins/IM_PaletteManagerImpl.h"

#include "scene/AS_CellIterator.h"
#include "scene/CAnimationSetObj.h"
#include "scene/AS_VectorGraphicLevelObj.h"
#include "scene/CDopeSheetObj.h"

#include "drawing/access/GR_DrawingAccess.h"
#include "drawing/render/GR_GraphicOps.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/GR_VectorDrawingObj.h"

#include "geometry/GR_GradientAxis.h"

#include "platform/UT_CommandHistory.h"
#include "platform/UT_FormatString.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandler.h"
#include "platform/UT_Progress.h"

#include <QString>

#include <sys/types.h>

#include <algorithm>
#include <cstring>
#include <cstdio>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <new>
#include <numbers>

namespace {

constexpr char kStrings[] = "IM_Strings";
// The blank at the end is part of the searched text: ReadGradientDefinition appends the name
// directly to it.
constexpr std::string_view kBeginGradient = "%AI5_BeginGradient: ";

UT_String Localized(const char* key) { return UT_GetLocalizedString(key, kStrings); }

// The warning of the key, formatted with the file's name.
void Warn(const char* key, const PL_FileSpec& file) {
    (void)UT_ShowWarning(UT_FormatWString(Localized(key), file.GetFileName(true)));
}

// A C stream that closes itself.
struct FileCloser {
    // unique_ptr calls its deleter only for a non-null pointer, so fclose never gets null here.
    void operator()(std::FILE* file) const noexcept { (void)std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Gives null for an empty name as well as for a file that does not open; the callers test only for
// null.
FilePtr OpenBinary(const PL_FileSpec& file) {
    if (file.GetString().empty()) return nullptr;
    const std::filesystem::path path(std::u16string(file.GetString()));
    return FilePtr(std::fopen(path.c_str(), "rb"));
}
constexpr std::string_view kEndGradient = "%AI5_EndGradient";

// The low eight bits of v * 255 truncated toward zero (0 for what is not a finite number).
std::uint8_t StopByte(float value) noexcept { return IM_AiParser::ToByte(value); }

// The value rounded to a float; values beyond the float range are held at its ends.
float AsFloat(double value) noexcept {
    // The limits are applied while the value is still a double, because converting a double beyond
    // the float range is undefined. A NaN is passed on unchanged, and AddPoint's range test then
    // refuses it.
    constexpr double kMax = std::numeric_limits<float>::max();
    return static_cast<float>(std::isnan(value) ? value : std::clamp(value, -kMax, kMax));
}

UT_String GradientKey(const std::string& name) {
    // The name's bytes are read in the system's local 8-bit encoding. Storing and looking up a
    // gradient both go through here, so the two keys agree.
    return UT_String(QString::fromLocal8Bit(name.data(), static_cast<qsizetype>(name.size())).toStdU16String());
}

}  // namespace

// Collects the first count numbers of the line, jumping over bracketed text so that digits in a
// name are not taken. With count 2, "(Red 50) 1 0.5 Bd" gives 1 and 0.5. On false the array may
// already hold the numbers found before the search ended.
bool IM_FindNumbers(const std::string& line, int count, float* numbers, char open, char close) {
    constexpr std::string_view kNumberChars = "0123456789.eE+-";
    int read = 0;
    std::size_t index = 0;
    while (read < count) {
        while (index < line.size() && line[index] != open && (line[index] < '0' || line[index] > '9')) ++index;
        if (index >= line.size()) break;
        if (line[index] == open) {
            // The bracket ends at the first closing character, with no nesting. One that is never
            // closed ends the search, since what follows cannot be told from a name.
            const std::size_t closeAt = line.find(close, index + 1);
            if (closeAt == std::string::npos) break;
            index = closeAt + 1;
            continue;
        }
        std::size_t start = index;
        // The search stops at a digit, so a minus sign directly before it has to be picked up by
        // stepping back.
        if (start > 0 && line[start - 1] == '-') --start;
        std::size_t end = index;
        while (end < line.size() && kNumberChars.find(line[end]) != std::string_view::npos) ++end;
        std::size_t numberEnd = end;
        while (numberEnd > index && (line[numberEnd - 1] == '+' || line[numberEnd - 1] == '-')) --numberEnd;
        float value = 0.0F;
        // from_chars ignores the locale, so the point is the decimal sign on every system. A value
        // outside the float range is an error and ends the search.
        const auto [ptr, error] = std::from_chars(line.data() + start, line.data() + numberEnd, value);
        if (error != std::errc() || ptr == line.data() + start) break;
        numbers[read++] = value;
        // Goes past the whole run of number characters, not just the part converted: "1.2.3" gives
        // 1.2 once, and the rest is not read as another number.
        index = end;
    }
    return read == count;
}

// Searches the file window by window for a line feed. Only a file without one is in
// carriage-return mode, so such a file is read to its end here. The reader keeps the pointer
// without owning it; the caller must hold the file open as long as the reader is used.
IM_LineReader::IM_LineReader(std::FILE* file) : m_file(file) {
    bool lineFeed = false;
    if (m_file != nullptr) {
        try {
            m_window.resize(kWindowBytes);
        } catch (const std::bad_alloc&) {
            m_file = nullptr;  // nothing can be read: every line is empty
        }
    }
    for (std::int64_t position = 0; m_file != nullptr && !lineFeed && FillWindow(position) && m_windowCount > 0;
         position += static_cast<std::int64_t>(m_windowCount))
        lineFeed = std::memchr(m_window.data(), '\n', m_windowCount) != nullptr;
    m_crMode = !lineFeed;
}

bool IM_LineReader::FillWindow(std::int64_t position) {
    // The window is marked invalid before the seek, so a failed seek cannot leave LineAt using old
    // bytes for a new position.
    m_windowStart = -1;
    m_windowCount = 0;
    if (::fseeko(m_file, static_cast<off_t>(position), SEEK_SET) != 0) return false;
    m_windowCount = std::fread(m_window.data(), 1, m_window.size(), m_file);
    // A read cut short by an error is no end: the bytes after it are read again when asked for.
    m_windowAtEnd = m_windowCount < m_window.size() && std::feof(m_file) != 0;
    // Reading no bytes still counts as success: the window is then valid but empty, which LineAt
    // reports as an empty line with next unchanged.
    m_windowStart = position;
    return true;
}

// Returns a copy, because the view from LineAt points into the window and the next call may
// overwrite it.
std::string IM_LineReader::ReadLine(std::int64_t position, std::int64_t& next) {
    return std::string(LineAt(position, next));
}

// The line keeps its line end, and a line longer than kMost bytes is handed out in pieces. The
// view holds only until the next call that refills the window. At the end of the file, or on
// failure, the result is empty and next equals position; callers use that to stop.
std::string_view IM_LineReader::LineAt(std::int64_t position, std::int64_t& next) {
    next = position;
    if (m_file == nullptr || position < 0) return {};
    constexpr std::size_t kMost = kBufferBytes - 1;
    // The window serves the line when it holds the kMost bytes from the position, or all there are.
    const bool inWindow = m_windowStart >= 0 && position >= m_windowStart &&
                          (position - m_windowStart + static_cast<std::int64_t>(kMost) <=
                               static_cast<std::int64_t>(m_windowCount) ||
                           (m_windowAtEnd && position - m_windowStart <= static_cast<std::int64_t>(m_windowCount)));
    if (!inWindow && !FillWindow(position)) return {};
    const char* bytes = m_window.data() + (position - m_windowStart);
    const std::size_t count =
        std::min(kMost, m_windowCount - static_cast<std::size_t>(position - m_windowStart));
    std::size_t length = count;
    for (std::size_t i = 0; i < count; ++i) {
        if (bytes[i] == '\n') {
            length = i + 1;
            break;
        }
        if (bytes[i] == '\r') {
            length = i + 1;
            // CR LF counts as one line end, so next lands behind both bytes.
            if (i + 1 < count && bytes[i + 1] == '\n') length = i + 2;
            break;
        }
    }
    // next is set from the full length before the text is cut at a zero byte, so the following
    // call goes on behind the whole line even if only its start is returned.
    next = position + static_cast<std::int64_t>(length);
    const auto* end = static_cast<const char*>(std::memchr(bytes, '\0', length));
    return {bytes, end != nullptr ? static_cast<std::size_t>(end - bytes) : length};
}

// Gives the position of the text itself, not of the start of its line. Each piece from LineAt is
// searched on its own, so text that straddles a cut, or stands behind a zero byte in its line, is
// not found. On false, found keeps its old value.
bool IM_LineReader::FindLine(std::string_view text, std::int64_t from, std::int64_t& found) {
    std::int64_t position = from;
    for (;;) {
        std::int64_t next = position;
        const std::string_view line = LineAt(position, next);
        // No progress means the end of the file or a read failure; without this test the loop
        // would not end.
        if (next == position) return false;
        if (const std::size_t at = line.find(text); at != std::string_view::npos) {
            found = position + static_cast<std::int64_t>(at);
            return true;
        }
        position = next;
    }
}

// Without a project, current scene, palette list, command history or import palette, m_usable does
// not become true, and Import then returns 0 without touching a file.
IM_IllustratorAi::IM_IllustratorAi(const AS_CellIterator& cell, std::vector<PL_FileSpec> files,
                                   CAnimationSetObj* project)
    : m_cell(cell), m_project(project), m_files(std::move(files)),
      m_label(UT_GetLocalizedString("IDS_IM_ILLUSTRATOR_IMPORT", kStrings)) {
    m_cell.SetWholeColumnMode(false);
    Reset();
    CDopeSheetObj* scene = project != nullptr ? project->GetCurrentScene() : nullptr;
    if (scene == nullptr || scene->GetPaletteList() == nullptr) return;
    m_history = project->GetCommandHistory();
    m_importPalette = std::make_unique<IM_ColorPalette>(Localized("IDS_IM_ILLUSTRATOR"), scene->GetPaletteList(), m_history);
    // m_importPalette owns the palette; m_palette is a plain pointer to it, which the colour
    // methods test for null.
    m_palette = m_importPalette.get();
    m_usable = m_history != nullptr && m_importPalette->GetPalette() != nullptr;
}

IM_IllustratorAi::~IM_IllustratorAi() = default;

// Returns the number of files imported. With group set, the whole run becomes one entry in the
// command history, or none if nothing was imported.
std::int32_t IM_IllustratorAi::Import(bool group, UT_Progress* progress) {
    if (!m_usable) return 0;
    if (group) m_history->BeginGroup();
    std::int32_t imported = 0;
    for (const PL_FileSpec& file : m_files) {
        // The result tells whether to look at the cancel button, not whether the file was
        // imported; imported carries that.
        const bool testCancel = ImportFile(file, progress, imported);
        if (progress != nullptr) {
            progress->Step();
            if (testCancel && progress->WasCanceled()) break;
        }
    }
    Reset();
    if (imported == 0) {
        m_importPalette->RemovePalette();
        if (group) m_history->DiscardGroup();
    } else if (group) {
        m_history->EndGroup(m_label);
    }
    return imported;
}

// Returns false for a file refused before its body was read, so that Import goes straight on to
// the next one, and true once the body or the plug-in has been tried. Success shows only as a
// higher imported.
bool IM_IllustratorAi::ImportFile(const PL_FileSpec& file, UT_Progress* progress, std::int32_t& imported) {
    if (IsPdfFile(file)) return ImportThroughPlugIn(file, progress, imported);
    Reset();
    m_unsupported.clear();
    m_file = file;
    const FilePtr binary = OpenBinary(file);
    if (binary == nullptr) {
        Warn("IDS_IM_CANNOT_IMPORT_FILE", file);
        return false;
    }
    std::int32_t kind = kNoKind;
    float version = 0.0F;
    IM_LineReader lines(binary.get());
    if (!CheckHeader(lines, file, kind, version)) return false;
    std::int64_t endSetup = 0;
    if (!lines.FindLine("%%EndSetup", 0, endSetup)) {
        Warn("IDS_IM_ERROR_TOKEN_ENDSETUP", file);
        return false;
    }
    // A FreeHand body starts at "%%EndSetup" itself, an Illustrator body at the first
    // "%AI5_BeginLayer" from there on.
    std::int64_t start = endSetup;
    if (kind == kIllustratorKind && !lines.FindLine("%AI5_BeginLayer", endSetup, start)) {
        Warn("IDS_IM_ERROR_TOKEN_AI5", file);
        return false;
    }
    // The scanner needs a stream, while the line reader keeps the C file for the line count below.
    // Binary mode keeps the offsets of the two the same, so start is valid for seekg.
    std::ifstream text(std::filesystem::path(std::u16string(file.GetString())), std::ios::binary);
    if (!text) {
        Warn("IDS_IM_CANNOT_IMPORT_FILE_2", file);
        return false;
    }
    if (!text.seekg(static_cast<std::streamoff>(start))) {
        Warn("IDS_IM_CANNOT_READ_FILE", file);
        return false;
    }
    const std::int32_t result = ReadBody(file, text, lines.IsCarriageReturnMode());
    if (result == IM_AiParser::kResultOutOfRange) {
        Warn("IDS_IM_ILLUSTRATOR_OUT_OF_RANGE", file);
        return true;
    }
    if (result != IM_AiParser::kResultAccepted) {
        // The line of the file where the reading stopped: the body's line there, counted from
        // the body's first line in the file.
        std::int64_t next = 0;
        std::size_t bodyLine = 1;
        for (std::int64_t at = 0; at < start; at = next) {
            const std::string text = lines.ReadLine(at, next);
            if (text.empty() || next <= at) break;
            if (text.back() == '\n' || text.back() == '\r') ++bodyLine;  // a line cut at its length goes on
        }
        (void)UT_ShowWarning(UT_FormatWString(Localized("IDS_IM_ILLUSTRATOR_DAMAGED_AT"), file.GetFileName(true),
                                              static_cast<int>(bodyLine + m_stoppedLine - 1)));
        return true;
    }
    // Announce the palette only for a drawing that has a place to go.
    if (dynamic_cast<AS_VectorGraphicLevelObj*>(m_cell.GetCurrentLevel()) == nullptr) {
        Warn("IDS_IM_CANNOT_IMPORT_FILE", file);
        return true;
    }
    // Done once per import: for later files IsAnnounced is already true.
    if (!m_importPalette->IsAnnounced() && m_importPalette->AnnouncePalette()) m_importPalette->RecordPaletteUndo();
    // This uses up m_pathList, so the parsed paths are gone afterwards, whether or not the drawing
    // was placed.
    if (!PlaceParsedDrawing(m_cell)) {
        Warn("IDS_IM_CANNOT_IMPORT_FILE", file);
        return true;
    }
    MoveOneFrameOn();
    ++imported;
    if (!m_unsupported.empty()) ShowSkippedItems();
    return true;
}

// One file may give several drawings; each goes into a frame of its own, one after the other. The
// result is true on every path, so Import tests for cancelling after each such file.
bool IM_IllustratorAi::ImportThroughPlugIn(const PL_FileSpec& file, UT_Progress* progress, std::int32_t& imported) {
    IM_FrameworkImpl& framework = IM_FrameworkImpl::Instance();
    SDK_Importer* importer = framework.FindImporter(file);
    if (importer == nullptr) {
        (void)UT_ShowWarning(Localized("IDS_IM_UNSUPPORTED_FILE_FORMAT") + file.GetString());
        return true;
    }
    const UT_String path = file.GetString();
    if (!IM_PathFitsImporterPlugin(path)) {
        Warn("IDS_IM_CANNOT_IMPORT_FILE", file);
        return true;
    }
    // The framework is a single shared instance, so it is told the project before the plug-in
    // runs.
    framework.SetCurrentProject(m_project);
    IM_DrawingFactoryImpl factory(progress, &framework);
    const bool read = IM_RunImporterPlugin(*importer, path, factory);
    bool placed = true;
    for (std::unique_ptr<GR_VectorDrawingObj>& drawing : factory.TakeDrawings()) {
        placed = PlaceDrawing(m_cell, std::move(drawing));
        if (!placed) break;  // the element takes no drawings: the others are dropped
        MoveOneFrameOn();
    }
    if (!placed) Warn("IDS_IM_CANNOT_IMPORT_FILE", file);
    else if (read) ++imported;
    // Reached after a failed placement too, so every plug-in run is followed by EndImport.
    static_cast<IM_PaletteManagerImpl&>(*framework.GetPaletteManager()).EndImport();
    return true;
}

// Looks for "%PDF" anywhere in the first line, not only at its start. A file that cannot be opened
// counts as no PDF, so ImportFile goes on to open it itself and gives the warning.
bool IM_IllustratorAi::IsPdfFile(const PL_FileSpec& file) {
    const FilePtr binary = OpenBinary(file);
    if (binary == nullptr) return false;
    IM_LineReader lines(binary.get());
    std::int64_t next = 0;
    return lines.ReadLine(0, next).find("%PDF") != std::string::npos;
}

// Shows its own warning for each refusal, so the caller just returns on false. The version stays 0
// for a FreeHand file.
bool IM_IllustratorAi::CheckHeader(IM_LineReader& lines, const PL_FileSpec& file, std::int32_t& kind,
                                   float& version) const {
    kind = kNoKind;
    version = 0.0F;
    std::int64_t next = 0;
    std::int64_t creator = 0;
    if (lines.ReadLine(0, next).find("%!PS-Adobe") == std::string::npos || !lines.FindLine("%%Creator:", 0, creator)) {
        Warn("IDS_IM_NOT_ILLUSTRATOR_FILE", file);
        return false;
    }
    // Reads from the found text onward, so anything before "%%Creator:" on the line plays no part
    // in the tests below.
    const std::string text = lines.ReadLine(creator, next);
    if (text.find("Illustrator") != std::string::npos) {
        kind = kIllustratorKind;
        float number = 0.0F;
        // Skipping the brackets matters here: in "Adobe Illustrator(R) 8.0" the "(R)" is passed
        // over and 8 is read.
        if (!IM_FindNumbers(text, 1, &number, '(', ')')) {
            Warn("IDS_IM_BAD_ILLUSTRATOR_VERSION", file);
            return false;
        }
        version = number;
        if (!(number >= kLowestVersion && number <= kHighestVersion)) {
            Warn("IDS_IM_ILLUSTRATOR_VERSION", file);
            return false;
        }
        return true;
    }
    if (text.find("FreeHand") != std::string::npos) {
        kind = kFreeHandKind;
        return true;
    }
    const UT_String name = file.GetFileName(true);
    (void)UT_ShowWarning(name + UT_FormatWString(Localized("IDS_IM_NOT_ILLUSTRATOR_OR_FREEHAND"), name));
    return false;
}

bool IM_IllustratorAi::PlaceParsedDrawing(const AS_CellIterator& cell) {
    // MakeDrawing gets the list to move from, so a second call without a new parse would place an
    // empty drawing.
    return PlaceDrawing(cell, MakeDrawing(cell, &m_pathList));
}

bool IM_IllustratorAi::PlaceDrawing(const AS_CellIterator& cell, std::unique_ptr<GR_DrawingObj> drawing) const {
    return IM_ImportDrawingIntoCell(m_project, cell, std::move(drawing), m_label);
}

// Keeps the view kind and column and moves both the current cell and the selection. Three files
// placed from frame 5 on land in frames 5, 6 and 7.
void IM_IllustratorAi::MoveOneFrameOn() {
    const std::int32_t frame = m_cell.GetCurrentFrame() + 1;
    m_cell.SetCurrentCell(frame, m_cell.GetCurrentViewKind(), m_cell.GetCurrentColumn());
    m_cell.SelectRange(m_cell.GetCurrentViewKind(), frame, m_cell.GetCurrentColumn(), frame, m_cell.GetCurrentColumn());
}

void IM_IllustratorAi::ShowSkippedItems() const {
    UT_String text = Localized("IDS_IM_ILLUSTRATOR_ERROR_HEADER");
    // The names come from a set, so each appears once and in sorted order. They are widened byte
    // by byte, which holds for plain ASCII names.
    for (const std::string& item : m_unsupported) text += u"- " + UT_String(item.begin(), item.end()) + u'\r';
    (void)UT_ShowMessage(UT_MessageKind::Warning, Localized("IDS_IM_ERROR"), text, UT_String(), UT_String(), UT_String());
}

// Clears what one file leaves behind. m_unsupported and m_stoppedLine are not touched, since Parse
// sets both anew.
void IM_IllustratorAi::Reset() {
    m_pathList.clear();
    m_path.Clear();
    m_file = PL_FileSpec();
    // Without this, gradients of the next file would be looked up in the lines of the last one.
    m_fileLines.reset();
    // A fresh id stands for no palette colour, so the pen does not carry over the colour of an
    // earlier file.
    m_pen = GR_LineStyle(GR_LineStyle::kThickLine, UT_UniqueId(), 1.0F);
    m_fillColor.Reset(nullptr);
    m_compound = false;
    m_outOfRange = false;
}

// m_file is set after Reset, which empties it. It is still needed when the body comes from memory,
// because gradient definitions are read from the file on disk.
std::int32_t IM_IllustratorAi::ReadBody(const PL_FileSpec& file, const std::string& body) {
    Reset();
    m_file = file;
    IM_AiScanner scanner;
    scanner.RestartOnText(body, body.find('\n') == std::string::npos);
    return Parse(scanner);
}

std::int32_t IM_IllustratorAi::ReadBody(const PL_FileSpec& file, std::istream& body, bool crMode) {
    Reset();
    m_file = file;
    IM_AiScanner scanner;
    scanner.Restart(body, crMode);
    return Parse(scanner);
}

std::int32_t IM_IllustratorAi::Parse(IM_AiScanner& scanner) {
    IM_AiParser parser(scanner, *this);
    const std::int32_t parsed = parser.Parse();
    // AddPoint cannot stop the parser, it only raises the flag; the flag therefore outranks the
    // parser's own result, even an accepted one.
    const std::int32_t result = m_outOfRange ? IM_AiParser::kResultOutOfRange : parsed;
    // The line number is taken before Clear, which drops the input it refers to.
    m_stoppedLine = scanner.GetLineNumber();
    m_unsupported = scanner.GetUnsupportedItems();
    scanner.Clear();
    return result;
}

GR_Point2d IM_IllustratorAi::ToDrawingSpace(double x, double y) noexcept {
    // Shifts and scales in double and rounds to float once, at the end.
    return {AsFloat((x - kPageOriginX) * kScale), AsFloat((y - kPageOriginY) * kScale)};
}

void IM_IllustratorAi::BeginPath(float x, float y) {
    m_path.Clear();
    AddPoint(x, y, true);
}

void IM_IllustratorAi::AddPoint(float x, float y, bool isAnchor) {
    const GR_Point2d p = ToDrawingSpace(x, y);
    // not a number fails the test too
    if (!(std::fabs(p.x) <= GR_BezierPath2d::kMaxCoordinate && std::fabs(p.y) <= GR_BezierPath2d::kMaxCoordinate)) {
        // The point is left out and the parse runs on, but Parse then reports the whole file as
        // out of range, so a path with a gap is not placed by ImportFile.
        m_outOfRange = true;
        return;
    }
    (void)m_path.AddPoint(p, isAnchor);
}

// Repeats the last point as a control point, for a curve whose first control point is the current
// point. An empty path has no current point and stays empty.
void IM_IllustratorAi::AddCurrentPointAsControl() {
    const int count = m_path.GetPointCount();
    if (count > 0) (void)m_path.AddPoint(m_path.GetPoint(count - 1), false);
}

void IM_IllustratorAi::SetLineColor(const GR_Color* color) {
    // Null takes the pen off its earlier colour by giving it a new id, not by keeping the old one.
    m_pen.SetColorId(color != nullptr ? color->GetColorId() : UT_UniqueId());
}

void IM_IllustratorAi::ApplyColor(std::int32_t target, const UT_SharePtr<GR_Color>& color) {
    if (target == kTargetLine)
        SetLineColor(color.Get());
    else if (target == kTargetFill)
        SetFillColor(color.Get());
}

// Looks the colour up first, so a repeated colour is not added again. After an addition it is
// looked up once more to get the shared object. If adding fails, the target is set to no colour
// instead of keeping the last one. The rgba value is only handed to AddColor and plays no part in
// the search.
void IM_IllustratorAi::SetCmykColor(std::int32_t target, const IM_CMYK& cmyk, const CM_ColorRGBA* rgba) {
    if (m_palette == nullptr) return;
    UT_SharePtr<GR_Color> color = m_palette->FindCmykColor(&cmyk);
    if (color.Get() == nullptr && m_palette->AddColor(UT_String(), &cmyk, rgba))
        color = m_palette->FindCmykColor(&cmyk);
    ApplyColor(target, color);
}

void IM_IllustratorAi::SetRgbaColor(std::int32_t target, const CM_ColorRGBA& rgba) {
    if (m_palette == nullptr) return;
    UT_SharePtr<GR_Color> color = m_palette->FindRgbaColor(&rgba);
    if (color.Get() == nullptr && m_palette->AddColor(UT_String(), nullptr, &rgba))
        color = m_palette->FindRgbaColor(&rgba);
    ApplyColor(target, color);
}

// A width of 2 gives a thickness of 9. It applies to the paths ended from now on, since EndPath
// copies the pen.
void IM_IllustratorAi::SetLineWidth(float width) { m_pen.SetThickness(4.5F * width); }

// Stores the current path together with the pen, fill and compound flag as they are now; later
// changes do not reach it. Without fill the side colour is null.
void IM_IllustratorAi::EndPath(bool fill) {
    GR_Color* side = fill ? m_fillColor.Get() : nullptr;
    // The paths are copied from the reused ones, so each takes blocks of its exact size; their
    // anchors go in as the step the drawing's store keeps them as, when they are even.
    IM_AiPathItem& item = m_pathList.emplace_back();
    item.main.path.AssignCompressed(m_path);
    item.main.path.SetSideColor(0, side);
    item.main.path.SetLineStyle(m_pen);
    item.main.compound = m_compound;
    const int count = m_path.GetPointCount();
    if (count > 0) {
        const GR_Point2d first = m_path.GetPoint(0);
        const GR_Point2d last = m_path.GetPoint(count - 1);
        // A path that does not end on its first point gets a separate closing segment: (0,0),
        // (10,0), (10,10) adds one from (10,10) to (0,0). The comparison is exact, so even a tiny
        // gap is closed, while a single point adds nothing.
        if (first.x != last.x || first.y != last.y) {
            m_closingSegment.Clear();
            (void)m_closingSegment.AddPoint(last, true);
            (void)m_closingSegment.AddPoint(first, true);
            IM_AiPathEntry& closing = item.closing.emplace();
            closing.path.AssignCompressed(m_closingSegment);
            closing.path.SetSideColor(0, side);
            // The segment takes the default line style instead of the pen, so the outline does not
            // get an extra side in the pen's colour and width.
            closing.path.SetLineStyle(GR_LineStyle());
            closing.compound = m_compound;
        }
    }
}

std::unique_ptr<GR_VectorDrawingObj> IM_IllustratorAi::BuildDrawing(const AS_CellIterator& cell) const {
    // Copies the paths and leaves m_pathList as it is, so the drawing can be built again.
    return MakeDrawing(cell, nullptr);
}

// With used null the paths of m_pathList are copied into the drawing; otherwise they are moved out
// of the given list, which is empty on return.
std::unique_ptr<GR_VectorDrawingObj> IM_IllustratorAi::MakeDrawing(const AS_CellIterator& cell,
                                                                   std::deque<IM_AiPathItem>* used) const {
    const CDopeSheetObj* scene = cell.GetScene();
    if (scene == nullptr && m_project != nullptr) scene = m_project->GetCurrentScene();
    auto drawing = std::make_unique<GR_VectorDrawingObj>();
    GR_GraphicOps graphicOps;
    (void)graphicOps.SetPaletteList(scene != nullptr ? scene->GetPaletteList() : nullptr,
                                    scene != nullptr ? scene->GetNumber() : 0);
    GR_DrawingAccess access(&graphicOps);
    access.SetColorLookup(&graphicOps);
    access.SetDrawing(drawing.get());
    access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
    GR_Layer* layer = nullptr;
    // False when no layer could be made.
    const auto newLayer = [&](const IM_AiPathItem& item) {
        // Each new layer goes after the one before it, the last, found without a search.
        if (!item.main.compound || layer == nullptr)
            layer = access.InsertLayerAfter(kImportLayerValue, layer != nullptr ? layer->GetNode() : nullptr);
        return layer != nullptr;
    };
    if (used == nullptr) {
        for (const IM_AiPathItem& item : m_pathList) {
            if (!newLayer(item)) break;
            (void)access.CreateStroke(&item.main.path, layer);
            if (item.closing) (void)access.CreateStroke(&item.closing->path, layer);
        }
    } else {
        // The list is used up: its paths go into the strokes without a copy.
        for (; !used->empty(); used->pop_front()) {
            IM_AiPathItem& item = used->front();
            if (!newLayer(item)) break;
            (void)access.CreateStroke(std::move(item.main.path), layer);
            if (item.closing) (void)access.CreateStroke(std::move(item.closing->path), layer);
        }
        // Matters after a break, when paths are still left in the list.
        used->clear();
    }
    access.EndChange();
    // The access object is detached before the drawing is handed to the caller.
    access.SetDrawing(nullptr);
    return drawing;
}

// --- gradients -----------------------------------------------------------------------------------

std::int32_t IM_IllustratorAi::GetStopStyle(const std::string& line) {
    // Counts blanks from the end of the line and reads the number behind the fourth. In "0 0 0 1 1
    // 50 100 %_Bs" that is the 1 before 50. Every blank counts, so doubled or trailing ones shift
    // the field. A line with fewer than four gives -1, which no stop style matches.
    int spaces = 0;
    for (std::size_t i = line.size(); i-- > 0;) {
        if (line[i] != ' ') continue;
        if (++spaces < 4) continue;
        // Like the C library's decimal conversion: blanks, a sign, digits; 0 without digits.
        std::size_t at = i + 1;
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
        bool negative = false;
        if (at < line.size() && (line[at] == '+' || line[at] == '-')) negative = line[at++] == '-';
        std::int64_t value = 0;
        while (at < line.size() && line[at] >= '0' && line[at] <= '9' && value < 0x7FFFFFFF)
            value = value * 10 + (line[at++] - '0');
        // The loop stops at the first value beyond the limit, well within 64 bits, and the value
        // is then held there: "99999999999" gives 2147483647.
        if (value > 0x7FFFFFFF) value = 0x7FFFFFFF;
        return static_cast<std::int32_t>(negative ? -value : value);
    }
    return -1;
}

// Reads the file once and keeps its lines for all gradients until Reset. A failure is not
// remembered, so the next gradient tries again.
bool IM_IllustratorAi::LoadFileLines() {
    if (m_fileLines) return true;
    if (m_file.GetString().empty() || !m_file.IsFile()) return false;
    std::ifstream stream(std::filesystem::path(std::u16string(m_file.GetString())), std::ios::binary);
    if (!stream) return false;
    const std::string text((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = text.find_first_of("\r\n", start);
        // The last line may lack a line end; a file that ends with one gets no extra empty line.
        if (end == std::string::npos) {
            if (start < text.size()) lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
    }
    m_fileLines = std::move(lines);
    return true;
}

// Searches the whole file for the definition, including the part before the body, which the
// scanner does not get. The palette receives the gradient only when all of it was read, so a false
// result leaves nothing half defined.
bool IM_IllustratorAi::ReadGradientDefinition(const std::string& name) {
    if (m_palette == nullptr || name.empty() || !LoadFileLines()) return false;
    const std::vector<std::string>& lines = *m_fileLines;
    const std::string wanted = std::string(kBeginGradient) + name;
    std::size_t head = 0;
    while (head < lines.size() && lines[head].find(wanted) == std::string::npos) ++head;
    if (head >= lines.size()) return false;
    ++head;  // the head line, "(name) type count Bd"
    if (head >= lines.size()) return false;
    float headNumbers[2] = {};
    // For "(Sky 2) 0 3 Bd" the digit in the name is skipped, and 0 and 3 are the type and the
    // number of stops.
    if (!IM_FindNumbers(lines[head], 2, headNumbers, '(', ')')) return false;
    IM_GradientDefinition definition;
    definition.kind = headNumbers[0] != 0.0F ? 2 : 1;
    const float declared = headNumbers[1];
    // The limit keeps the conversion to an integer defined: an infinite or huge count becomes 0. A
    // negative one runs the loop no times.
    const std::int64_t count = std::isfinite(declared) && declared < 1.0e9F ? static_cast<std::int64_t>(declared) : 0;
    std::size_t next = head;
    // The declared count is only an upper limit: 5 declared with 3 stop lines before the end
    // marker keeps 3.
    for (std::int64_t stop = 0; stop < count; ++stop) {
        // The next stop line, or the end of the gradient; the end of the file leaves it undefined.
        while (next < lines.size() && lines[next].find("Bs") == std::string::npos &&
               lines[next].find(kEndGradient) == std::string::npos)
            ++next;
        if (next >= lines.size()) return false;
        const std::string& line = lines[next];
        ++next;
        if (line.find("Bs") == std::string::npos) break;  // the end marker: the remaining stops are absent
        float v[10] = {};
        CM_GradientData data;
        bool good = false;
        switch (GetStopStyle(line)) {
        case 0:
            if ((good = IM_FindNumbers(line, 4, v, '(', ')'))) {
                // Grey counts up to white but black counts up to dark, hence the reversal: 0.25
                // becomes 0.75 * 255, cut to a black of 191.
                data.color = IM_CMYK(0, 0, 0, StopByte(1.0F - v[0])).ToRgba();
                data.position = v[3] / 100.0;
            }
            break;
        case 1:
            if ((good = IM_FindNumbers(line, 7, v, '(', ')'))) {
                data.color = IM_CMYK(StopByte(v[0]), StopByte(v[1]), StopByte(v[2]), StopByte(v[3])).ToRgba();
                // The seventh number is the position in percent; the fifth is the style already
                // read by GetStopStyle. In "0 0 0 1 1 50 100 %_Bs" the 100 gives position 1.0.
                data.position = v[6] / 100.0;
            }
            break;
        case 2:
            if ((good = IM_FindNumbers(line, 10, v, '(', ')'))) {
                // The colour comes from the fifth to seventh numbers; the four before them are
                // read only to reach these.
                data.color = CM_ColorRGBA(StopByte(v[4]), StopByte(v[5]), StopByte(v[6]), 255);
                data.position = v[9] / 100.0;
            }
            break;
        default:
            break;
        }
        // One unreadable stop, or one of an unknown style, gives up the whole gradient.
        if (!good) return false;
        definition.stops.push_back(data);
    }
    m_palette->AddGradientDefinition(GradientKey(name), std::move(definition));
    return true;
}

void IM_IllustratorAi::SetGradientFill(const std::string& name, float xOrigin, float yOrigin, float angle,
                                       float length, float a, float b, float c, float d, float tx, float ty) {
    if (m_palette == nullptr) return;
    // The angle is in degrees. From origin (100, 200), angle 90 and length 50 put the end of the
    // axis at about (100, 250).
    const double radians = static_cast<double>(angle) * std::numbers::pi / 180.0;
    const auto cosine = static_cast<float>(std::cos(radians));
    const auto sine = static_cast<float>(std::sin(radians));
    const GR_Point2d origin(xOrigin, yOrigin);
    const GR_Point2d end(xOrigin + static_cast<double>(cosine) * length, yOrigin + static_cast<double>(sine) * length);
    const UT_String key = GradientKey(name);
    // A gradient with no readable definition leaves the fill colour as it was, unlike a failed
    // AddGradientColor below, which clears it.
    if (!m_palette->HasGradient(key) && !ReadGradientDefinition(name)) return;
    GR_Matrix2d matrix = GR_MakeGradientAxisMatrix(origin, end);
    // The origin is moved to zero so that the file's matrix acts around it; the next matrix adds
    // the origin back along with tx and ty.
    matrix.Compose(GR_Matrix2d::Translation(GR_Point2d(-origin.x, -origin.y)));
    // Turning the signs of b, c and ty gives the same transformation for a y axis that points the
    // other way.
    matrix.Compose(GR_Matrix2d(a, -static_cast<double>(b), -static_cast<double>(c), d, origin.x + tx, origin.y - ty));
    matrix.Compose(GR_Matrix2d::Scaling(kScale, kScale));
    // The last two steps do to the gradient what ToDrawingSpace does to points, as x * kScale -
    // kPageOriginX * kScale equals (x - kPageOriginX) * kScale. Changing one without the other
    // would shift fills against their paths.
    matrix.Compose(GR_Matrix2d::Translation(GR_Point2d(-kPageOriginX * kScale, -kPageOriginY * kScale)));
    UT_SharePtr<GR_Color> color;
    if (!m_palette->AddGradientColor(matrix, key, color)) color.Reset(nullptr);
    SetFillColor(color.Get());
}
