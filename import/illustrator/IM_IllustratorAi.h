#pragma once
#include "import/illustrator/IM_AiParser.h"

#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/GR_Color.h"
#include "drawing/GR_LineStyle.h"

#include "geometry/GR_BezierPath2d.h"
#include "geometry/GR_Point2d.h"

#include "platform/PL_FileSpec.h"
#include "platform/UT_SharePtr.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class AS_CellIterator;
class CAnimationSetObj;
class GR_VectorDrawingObj;
class IM_ColorPalette;
class UT_Progress;

// One path a body ended: the coloured path and the compound flag set when it ended.
struct IM_AiPathEntry {
    std::unique_ptr<GR_ColoredBezierPath2d> path;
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

// The built-in reader of Illustrator files ("ai" and "pdf") for one run of the vector-file
// import. It is usable with a project that has a current scene. The whole-file import is not
// built yet: each file is reported through the current message handler as one that cannot be
// read ("IDS_IM_ILLUSTRATOR_NOT_READ") and nothing is imported. What is built is the reading of
// one drawing body (ReadBody): the grammar's actions collect the painted paths with their
// colours, made in an import palette, and BuildDrawing turns them into one vector drawing.
class IM_IllustratorAi : public IM_AiParserActions {
public:
    // Page points to drawing space: ((x - kPageOriginX) * kScale, (y - kPageOriginY) * kScale).
    static constexpr double kPageOriginX = 308.5;
    static constexpr double kPageOriginY = 394.5;
    static constexpr double kScale = 4.8;
    static constexpr std::int16_t kImportLayerValue = 101;

    IM_IllustratorAi(const AS_CellIterator& cell, std::vector<PL_FileSpec> files, CAnimationSetObj* project);
    IM_IllustratorAi(const IM_IllustratorAi&) = delete;
    IM_IllustratorAi& operator=(const IM_IllustratorAi&) = delete;
    ~IM_IllustratorAi() override;

    [[nodiscard]] bool IsUsable() const noexcept { return m_usable; }
    // The number of files imported.
    [[nodiscard]] std::int32_t Import(UT_Progress* progress);

    // --- one body -------------------------------------------------------------------------
    // The palette the colours of the following bodies go into (not owned; null: no colours).
    void SetColorPalette(IM_ColorPalette* palette) noexcept { m_palette = palette; }
    // Empties the path list and the current path, closes the file, and sets the pen (kind 4,
    // colour id 0, thickness 1), the fill colour (none) and the compound flag (off) to their
    // starting values, so nothing of one file reaches the next.
    void Reset();
    // Resets, then parses the body text of the file (whose whole text the gradient definitions
    // are looked up in): IM_AiParser::kResultAccepted or kResultSyntaxError.
    std::int32_t ReadBody(const PL_FileSpec& file, const std::string& body);
    [[nodiscard]] const std::vector<IM_AiPathItem>& GetPathList() const noexcept { return m_pathList; }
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
    void SetLineColor(const GR_Color* color);
    void SetFillColor(GR_Color* color) { m_fillColor.Reset(color); }
    void ApplyColor(std::int32_t target, const UT_SharePtr<GR_Color>& color);
    // The current file's lines, read once per file; false when it cannot be read.
    bool LoadFileLines();

    CAnimationSetObj* m_project = nullptr;
    std::vector<PL_FileSpec> m_files;
    bool m_usable = false;

    IM_ColorPalette* m_palette = nullptr;
    PL_FileSpec m_file;
    std::optional<std::vector<std::string>> m_fileLines;
    GR_LineStyle m_pen;
    UT_SharePtr<GR_Color> m_fillColor;
    bool m_compound = false;
    GR_BezierPath2d m_path;
    std::vector<IM_AiPathItem> m_pathList;
};
