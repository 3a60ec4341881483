#pragma once
#include "import/illustrator/IM_AiParser.h"

#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/GR_Color.h"
#include "drawing/GR_LineStyle.h"

#include "geometry/GR_BezierPath2d.h"
#include "geometry/GR_Point2d.h"

#include "scene/AS_CellIterator.h"

#include "platform/PL_FileSpec.h"
#include "platform/UT_SharePtr.h"
#include "platform/UT_String.h"

#include <cstdint>
#include <cstdio>
#include <deque>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class CAnimationSetObj;
class GR_DrawingObj;
class GR_VectorDrawingObj;
class IM_ColorPalette;
class UT_CommandHistory;
class UT_Progress;

// One path a body ended: the coloured path and the compound flag set when it ended.
struct IM_AiPathEntry {
    GR_ColoredBezierPath2d path;
    bool compound = false;
};

// One element of the path list: the path itself and, for a path whose last point differs from
// its first, the closing segment that closes its area (drawn without a line).
struct IM_AiPathItem {
    IM_AiPathEntry main;
    std::optional<IM_AiPathEntry> closing;
};

// Reads up to count numbers of the line, skipping every part from an open character to the
// next close character; true when count numbers were read. Locale independent.
bool IM_FindNumbers(const std::string& line, int count, float* numbers, char open, char close);

// Reads the lines of a file opened for binary reading, at 64-bit file positions, as through a
// buffer of kBufferBytes. A line runs to the first line feed or carriage return, a carriage
// return directly followed by a line feed being one line end. The bytes come from a window of
// kWindowBytes read at once, so reading line after line does not seek and read for each.
class IM_LineReader {
public:
    static constexpr std::size_t kBufferBytes = 512;
    static constexpr std::size_t kWindowBytes = 64 * 1024;

    // Looks through the whole file once for a line feed (a file without one ends its lines
    // with carriage returns alone), then rewinds it. The file stays the caller's.
    explicit IM_LineReader(std::FILE* file);

    // The file holds no line feed: its scanner turns carriage returns into line ends.
    [[nodiscard]] bool IsCarriageReturnMode() const noexcept { return m_crMode; }
    // The line that starts at the position, its line end included, and in next the position
    // after it. At most kBufferBytes - 1 bytes: a longer line is cut there and the next read
    // from next reads its rest. A NUL byte ends the text early. At the end of the file (or
    // when it cannot be read) the line is empty and next is the position given.
    [[nodiscard]] std::string ReadLine(std::int64_t position, std::int64_t& next);
    // From the position on, the first line that holds the text: true, with the file position
    // of the text itself in found. False at the end of the file.
    [[nodiscard]] bool FindLine(std::string_view text, std::int64_t from, std::int64_t& found);

private:
    // Reads kWindowBytes from the position into the window; false when the file cannot be
    // positioned there.
    bool FillWindow(std::int64_t position);
    // ReadLine's text, valid until the next read.
    [[nodiscard]] std::string_view LineAt(std::int64_t position, std::int64_t& next);

    std::FILE* m_file = nullptr;
    std::vector<char> m_window;
    std::int64_t m_windowStart = -1;  // the file position of the window's first byte; -1: none
    std::size_t m_windowCount = 0;
    bool m_windowAtEnd = false;  // the window reaches the end of the file
    bool m_crMode = false;
};

// The built-in reader of Illustrator files ("ai" and "pdf") for one run of the vector-file
// import: Illustrator files of versions 5 to 8 and FreeHand files of the same body syntax give
// one drawing each, put into a new cell at the current cell, which then moves one frame on. A
// file whose first line holds "%PDF" goes to the importer plug-in registered for its extension,
// whose drawings are placed cell after cell. Colours go into one import palette of the run,
// named "IDS_IM_ILLUSTRATOR" and made in the current scene's palette list; every step is
// undoable under "IDS_IM_ILLUSTRATOR_IMPORT". Problems are shown through the current message
// handler, one warning a file (see Import).
//
// The reader is usable with a project that has a current scene and a palette list to make the
// import palette in. Inside, the reading of one body (the scanner and the parser over the text
// from the body's start) runs the grammar's actions, which collect the painted paths with their
// colours; BuildDrawing turns them into one vector drawing.
class IM_IllustratorAi : public IM_AiParserActions {
public:
    // Page points to drawing space: ((x - kPageOriginX) * kScale, (y - kPageOriginY) * kScale).
    static constexpr double kPageOriginX = 308.5;
    static constexpr double kPageOriginY = 394.5;
    static constexpr double kScale = 4.8;
    static constexpr std::int16_t kImportLayerValue = 101;
    static constexpr float kLowestVersion = 5.0F;
    static constexpr float kHighestVersion = 8.0F;
    enum FileKind : std::int32_t { kNoKind = 0, kIllustratorKind = 1, kFreeHandKind = 2 };

    IM_IllustratorAi(const AS_CellIterator& cell, std::vector<PL_FileSpec> files, CAnimationSetObj* project);
    IM_IllustratorAi(const IM_IllustratorAi&) = delete;
    IM_IllustratorAi& operator=(const IM_IllustratorAi&) = delete;
    ~IM_IllustratorAi() override;

    [[nodiscard]] bool IsUsable() const noexcept { return m_usable; }
    // Imports every file of the list in order and answers the number imported. With group, the
    // run is one undo group under the label (discarded when nothing was imported). A file that
    // cannot be opened, whose header is not accepted, whose body does not parse or whose drawing
    // cannot be placed (the current element takes no vector drawings) is not imported, with one
    // warning; a PDF file without a plug-in is listed under "IDS_IM_UNSUPPORTED_FILE_FORMAT".
    // After each imported file whose body had content that is not imported (text, raster
    // images, swatches), one message names those kinds. When no file was imported, the import
    // palette is removed. The progress, when given, steps once a file; cancelling is noticed
    // after a file that reached the parser and after a PDF file.
    [[nodiscard]] std::int32_t Import(bool group, UT_Progress* progress);

    // --- steps of the import --------------------------------------------------------------
    // The first line of the file holds "%PDF"; false when it cannot be opened.
    [[nodiscard]] static bool IsPdfFile(const PL_FileSpec& file);
    // Checks the header of the file read by the line reader and gives its kind; false, with its
    // warning shown, when it is not an Illustrator file of an accepted version or a FreeHand file.
    bool CheckHeader(IM_LineReader& lines, const PL_FileSpec& file, std::int32_t& kind, float& version) const;
    // Puts the drawing of the path list, or the drawing given, into a new cell at the cell;
    // false, with nothing placed, when that cannot be done. The path list is used up: each path
    // goes once its strokes are made, so that a large drawing grows into the memory its paths
    // held.
    bool PlaceParsedDrawing(const AS_CellIterator& cell);
    bool PlaceDrawing(const AS_CellIterator& cell, std::unique_ptr<GR_DrawingObj> drawing) const;
    // The kinds of content the last body read skipped and reports, in their order.
    [[nodiscard]] const std::set<std::string>& GetUnsupportedItems() const noexcept { return m_unsupported; }
    [[nodiscard]] IM_ColorPalette* GetImportPalette() const noexcept { return m_importPalette.get(); }
    // Where the next file's cell is made.
    [[nodiscard]] const AS_CellIterator& GetCell() const noexcept { return m_cell; }

    // --- one body -------------------------------------------------------------------------
    // The palette the colours of the following bodies go into (not owned; null: no colours);
    // the reader's own import palette unless set.
    void SetColorPalette(IM_ColorPalette* palette) noexcept { m_palette = palette; }
    // Empties the path list and the current path, closes the file, and sets the pen (kind 4,
    // colour id 0, thickness 1), the fill colour (none) and the compound flag (off) to their
    // starting values, so nothing of one file reaches the next.
    void Reset();
    // Resets, then parses the body text of the file (whose whole text the gradient definitions
    // are looked up in): IM_AiParser::kResultAccepted, kResultSyntaxError, or kResultOutOfRange
    // when a point lies beyond GR_BezierPath2d::kMaxCoordinate in drawing space.
    std::int32_t ReadBody(const PL_FileSpec& file, const std::string& body);
    // The same over a stream from its current position (the file's body start).
    std::int32_t ReadBody(const PL_FileSpec& file, std::istream& body, bool crMode);
    [[nodiscard]] const std::deque<IM_AiPathItem>& GetPathList() const noexcept { return m_pathList; }
    // One drawing of the path list, in the palette list of the cell's scene (else the project's
    // current scene): a new layer (value 101) for each path that is not compound, compound paths
    // in the layer of the path before them. Null when the drawing cannot be made.
    [[nodiscard]] std::unique_ptr<GR_VectorDrawingObj> BuildDrawing(const AS_CellIterator& cell) const;

    [[nodiscard]] static GR_Point2d ToDrawingSpace(double x, double y) noexcept;
    [[nodiscard]] const GR_LineStyle& GetPen() const noexcept { return m_pen; }
    [[nodiscard]] GR_Color* GetFillColor() const noexcept { return m_fillColor.Get(); }
    [[nodiscard]] bool IsCompound() const noexcept { return m_compound; }

    // --- actions of the grammar --------------------------------------------------------------
    void BeginPath(float x, float y) override;
    void AddPoint(float x, float y, bool isAnchor) override;
    void AddCurrentPointAsControl() override;
    void SetCmykColor(std::int32_t target, const IM_CMYK& cmyk, const CM_ColorRGBA* rgba) override;
    void SetRgbaColor(std::int32_t target, const CM_ColorRGBA& rgba) override;
    void SetLineWidth(float width) override;
    void SetLineKind(std::uint8_t kind) override { m_pen.SetKind(kind); }
    void SetCompound(bool compound) override { m_compound = compound; }
    void EndPath(bool fill) override;
    // The angle is in degrees, as the file states it.
    void SetGradientFill(const std::string& name, float xOrigin, float yOrigin, float angle, float length, float a,
                         float b, float c, float d, float tx, float ty) override;

    // --- gradients ---------------------------------------------------------------------------
    // Finds the named gradient's definition in the current file and adds it to the palette.
    bool ReadGradientDefinition(const std::string& name);
    // The integer after the fourth space from the end of the line; -1 with fewer spaces.
    [[nodiscard]] static std::int32_t GetStopStyle(const std::string& line);

private:
    // BuildDrawing's work; with `used` (the path list), each path leaves the list once it is
    // made into strokes, and the list ends empty.
    [[nodiscard]] std::unique_ptr<GR_VectorDrawingObj> MakeDrawing(const AS_CellIterator& cell,
                                                                   std::deque<IM_AiPathItem>* used) const;
    // One file of Import; true when cancelling is to be tested after it.
    bool ImportFile(const PL_FileSpec& file, UT_Progress* progress, std::int32_t& imported);
    bool ImportThroughPlugIn(const PL_FileSpec& file, UT_Progress* progress, std::int32_t& imported);
    std::int32_t Parse(IM_AiScanner& scanner);
    void ShowSkippedItems() const;
    void MoveOneFrameOn();
    void SetLineColor(const GR_Color* color);
    void SetFillColor(GR_Color* color) { m_fillColor.Reset(color); }
    void ApplyColor(std::int32_t target, const UT_SharePtr<GR_Color>& color);
    // The current file's lines, read once per file; false when it cannot be read.
    bool LoadFileLines();

    AS_CellIterator m_cell;
    CAnimationSetObj* m_project = nullptr;
    UT_CommandHistory* m_history = nullptr;
    std::vector<PL_FileSpec> m_files;
    UT_String m_label;
    std::unique_ptr<IM_ColorPalette> m_importPalette;
    bool m_usable = false;
    std::set<std::string> m_unsupported;

    IM_ColorPalette* m_palette = nullptr;
    PL_FileSpec m_file;
    std::optional<std::vector<std::string>> m_fileLines;
    GR_LineStyle m_pen;
    UT_SharePtr<GR_Color> m_fillColor;
    bool m_compound = false;
    bool m_outOfRange = false;  // a point of the body lies beyond the drawing
    std::size_t m_stoppedLine = 0;  // the body's line (from 1) where the last parse stopped
    GR_BezierPath2d m_path;
    // The closing segment of the path being ended, made here first so that its copy in the
    // list takes its points in one block each.
    GR_BezierPath2d m_closingSegment;
    // A deque: a long list grows without copying itself, and gives its memory back from the
    // front as the drawing is built.
    std::deque<IM_AiPathItem> m_pathList;
};
