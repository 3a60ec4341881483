#pragma once
#include "drawing/text/GR_TextCursor.h"
#include "drawing/text/GR_TextFormat.h"
#include "drawing/text/GR_TextStream.h"
#include "geometry/GR_Matrix2d.h"
#include "platform/UT_String.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

class DB_Archive;
class GR_GraphicOps;
class GR_VectorDrawingObj;
class VS_CanvasObj;
template <class T> class UT_SharePtr;
class GR_TextNode;

// Editable rich text of a vector drawing's text node: a stream of text runs and format records,
// an editing cursor with a selection, layout settings and a placement from text space to the
// layer's space. Owned by its GR_TextNode. Editing operations return false and leave the layer
// as it was when the cursor cannot be placed; a malformed stream met while revalidating or
// normalising is cleared to empty text with the default format.
class GR_TextLayer {
public:
    enum Alignment : std::int32_t { kLeft = 0, kCentre = 1, kRight = 2, kJustify = 3 };
    // Carriage return breaks lines; a tab is stored as this many spaces.
    static constexpr char16_t kLineBreak = 13;
    static constexpr std::int32_t kTabSpaces = 4;
    // Text units per point of the layout.
    static constexpr double kTextUnitsPerPoint = 5000.0 / 864.0;

    GR_TextLayer();
    GR_TextLayer(const GR_TextLayer& other);
    GR_TextLayer& operator=(const GR_TextLayer& other);
    ~GR_TextLayer();

    // ---- Editing at the cursor.
    bool InsertChar(char16_t character);
    bool InsertText(const UT_String& text);
    bool DeleteForward();
    bool DeleteBackward();
    bool MoveRight();
    bool MoveLeft();
    bool MoveToStart();
    bool MoveToEnd();
    [[nodiscard]] UT_String GetSelectedText() const;
    [[nodiscard]] UT_String GetText() const;  // every character, in order

    // ---- Selection: anchor and signed extent, in characters.
    void SetSelection(std::int32_t anchor, std::int32_t extent);
    void ExtendSelectionRight();
    void ExtendSelectionLeft();
    void SelectToStart();
    void SelectToEnd();
    void SelectAll();
    [[nodiscard]] std::int32_t GetSelectionAnchor() const noexcept { return m_anchor; }
    [[nodiscard]] std::int32_t GetSelectionExtent() const noexcept { return m_extent; }
    [[nodiscard]] const GR_TextFormat& GetCursorFormat() const noexcept { return m_cursor.m_format; }
    [[nodiscard]] std::int32_t GetCursorPosition() const noexcept { return m_cursor.m_position; }
    // A copy of the cursor, rewound to the start of the stream.
    void GetStartCursor(GR_TextCursor& cursor) const;

    // ---- Formatting: the selection when there is one, else at the cursor.
    bool SetBold(bool on);
    bool SetItalic(bool on);
    bool SetSize(std::int32_t size);
    bool SetVariantA(bool on);
    bool SetVariantB(bool on);
    bool SetKerning(bool on);
    bool SetSpacing(std::int32_t spacing);
    bool SetColorId(std::uint64_t colorId);
    bool SetFont(std::int32_t family);

    // ---- Settings and placement.
    // length in the layer's space; ignored when the placement shrinks x to (almost) nothing
    void SetWidth(double length);
    [[nodiscard]] double GetWidth() const noexcept { return m_width; }
    void SetFixedWidth(bool on);
    [[nodiscard]] bool GetFixedWidth() const noexcept { return m_fixedWidth; }
    void SetAlignment(std::int32_t alignment);
    [[nodiscard]] std::int32_t GetAlignment() const noexcept { return m_alignment; }
    void SetReservedA(std::int32_t value) { m_reservedA = value; }
    void SetReservedB(std::int32_t value) { m_reservedB = value; }
    void SetIndent(std::int32_t value) { m_indent = value; }
    void SetLineSpacing(std::int32_t value) { m_lineSpacing = value; }
    [[nodiscard]] std::int32_t GetReservedA() const noexcept { return m_reservedA; }
    [[nodiscard]] std::int32_t GetReservedB() const noexcept { return m_reservedB; }
    [[nodiscard]] std::int32_t GetIndent() const noexcept { return m_indent; }
    [[nodiscard]] std::int32_t GetLineSpacing() const noexcept { return m_lineSpacing; }
    [[nodiscard]] const GR_Matrix2d& GetPlacement() const noexcept { return m_placement; }
    void SetPlacement(const GR_Matrix2d& placement) { m_placement = placement; }
    void Transform(const GR_Matrix2d& matrix) { m_placement.Compose(matrix); }
    void Translate(GR_Point2d v) { m_placement.Translate(v); }
    [[nodiscard]] GR_TextNode* GetNode() const noexcept { return m_node; }
    void SetNode(GR_TextNode* node) noexcept { m_node = node; }
    // Width of the widest line in text units, from the glyph advances of the font manager.
    [[nodiscard]] double GetWidestLineWidth() const;

    // ---- Layout, in text space unless said otherwise.
    // Box of the laid-out text; (0, 0)-(0, 100) when there is nothing to measure; with fixed
    // width at least the width wide.
    [[nodiscard]] GR_BoundingBox GetBoundingBox() const;
    // The box's corners (min, min), (max, min), (max, max), (min, max) through the placement.
    [[nodiscard]] std::array<GR_Point2d, 4> GetCorners() const;
    [[nodiscard]] bool GetLines(std::vector<GR_TextLine>& lines) const;
    // Width of the widest line of the line table; false without lines.
    [[nodiscard]] bool GetLongestLineWidth(double& width) const;
    // The caret at the cursor, in the layer's space.
    [[nodiscard]] bool GetCaret(GR_TextCaret& caret) const;
    [[nodiscard]] bool GetCharOrigins(std::vector<GR_Point2d>& origins) const;
    // Places the cursor at the character nearest a point of the layer's space: with setAnchor
    // the selection starts there, otherwise it extends from the anchor. False when the
    // placement cannot be inverted or no character lies at or below the point.
    bool HitTest(GR_Point2d point, bool setAnchor);
    // A new drawing with one layer holding the filled outlines of every character, in text
    // space. Given a rendering context, outlines whose fills do not agree (overlapping
    // characters) are re-inserted through a drawing access over it, which cuts them where
    // they cross and settles the fills.
    [[nodiscard]] std::unique_ptr<GR_VectorDrawingObj> ConvertToDrawing(GR_GraphicOps* context = nullptr) const;
    // The same for the selected characters only, also giving their boxes, one per line, in
    // text space (boxes may be null); null when no outline was made.
    [[nodiscard]] std::unique_ptr<GR_VectorDrawingObj> ConvertSelectionToDrawing(std::vector<GR_BoundingBox>* boxes,
                                                                                 GR_GraphicOps* context) const;
    // The converted drawing the renderer draws, built on first use (with the context when one
    // is given) and rebuilt after any change of the text or its layout settings, which also
    // empties the display cache.
    [[nodiscard]] GR_VectorDrawingObj* GetDrawing(GR_GraphicOps* context = nullptr) const;
    // Display objects of the converted drawing's layer by level of detail.
    [[nodiscard]] std::map<float, UT_SharePtr<VS_CanvasObj>>& GetDisplayCache() const;
    // The next piece of text of one format on one line from cursor, for exporters: its text,
    // format and first character; justified text comes one character at a time. The cursor
    // moves past it. False at the end of the text or when the lines cannot be measured.
    [[nodiscard]] bool NextSegment(GR_TextCursor& cursor, UT_String& text, GR_TextFormat& format,
                                   std::int32_t& position) const;
    // The face style for a format's flags, substituted (and reported on standard error) when
    // the family lacks it; false when the family has no usable face.
    [[nodiscard]] static bool ChooseStyle(std::int32_t family, bool bold, bool italic, std::int32_t& style);

    // ---- Persistence and project fonts.
    void Store(DB_Archive& archive) const;
    // Reads the stored form; on bad data throws and leaves the layer as it was.
    void Load(DB_Archive& archive);
    void Normalize();
    // Adds the font index in force at every text run.
    void CollectFonts(std::set<std::int32_t>& fonts) const;
    // Renumbers font records through map; an index absent from it becomes 0 and is reported on
    // standard error once per index in reported (every time without a set).
    void ConvertFonts(const std::map<std::int32_t, std::int32_t>& map, std::set<std::int32_t>* reported);

    [[nodiscard]] const GR_TextStream& GetStream() const noexcept { return m_stream; }
    [[nodiscard]] const GR_TextCursor& GetCursor() const noexcept { return m_cursor; }

private:
    [[nodiscard]] bool RunLayout(std::int32_t mode, const GR_Matrix2d* outer, const GR_TextLayoutOutput& output) const;
    // Mode 1 or 2 into a new one-layer drawing, normalised through the context when given.
    [[nodiscard]] std::unique_ptr<GR_VectorDrawingObj> Convert(std::int32_t mode, std::vector<GR_BoundingBox>* boxes,
                                                               GR_GraphicOps* context) const;

    enum class Attribute { kBold, kItalic, kVariantA, kVariantB, kKerning, kSpacing, kSize, kColor, kFont };

    bool DeleteSelection();
    void SplitRun();
    // Inserts records at the cursor (after splitting its run) and leaves the cursor on record
    // `rest` of them, with those before it applied.
    void InsertRecords(const std::vector<std::vector<std::uint8_t>>& records, std::size_t rest);
    bool SetToggle(Attribute attribute, bool on);
    bool SetValue(Attribute attribute, std::int64_t value);
    bool FormatSelection(Attribute attribute, std::int64_t value);
    [[nodiscard]] static std::int64_t ValueOf(const GR_TextFormat& format, Attribute attribute);
    [[nodiscard]] static std::vector<std::uint8_t> RecordFor(Attribute attribute, std::int64_t value);
    [[nodiscard]] static bool IsRecordOf(std::uint8_t tag, Attribute attribute);
    void MoveForFixedWidth(double distance);

    GR_TextStream m_stream;
    GR_TextCursor m_cursor{&m_stream};
    std::int32_t m_anchor = 0;
    std::int32_t m_extent = 0;
    bool m_fixedWidth = false;
    double m_width = 100.0;
    std::int32_t m_alignment = kLeft;
    std::int32_t m_reservedA = 0;
    std::int32_t m_reservedB = 0;
    std::int32_t m_indent = 0;
    std::int32_t m_lineSpacing = 0;
    GR_Matrix2d m_placement;
    GR_TextNode* m_node = nullptr;
    // Not copied: a copy builds its own.
    struct RenderCache;
    mutable std::shared_ptr<RenderCache> m_renderCache;
};
