#pragma once
#include <cstdint>

class CCanvasViewInterface;
class GR_GraphicOps;
class VS_Canvas;
struct GUT_CmdUI;

// The guide grid of a drawing or scene view, centred on the drawing field: a square grid or an
// animation field chart of 12 or 16 fields with compass letters and field numbers, optionally
// with a TV-safety band and a 16:9 frame, drawn under or over the drawings. Its picture is
// recorded once into a display object and kept in the texture registry under the control's
// own key (the field chart once per level of detail), redrawn on every repaint and rebuilt only
// after a setting changed. Coordinates are drawing units. Owned by its view, for the view's
// life; the view it repaints is not owned.
class CGridControl {
public:
    static constexpr std::int32_t kSquareGrid = 0;
    static constexpr std::int32_t kFieldChart = 1;
    // Levels of detail of the field chart: everything, no inner numbers, no numbers, lines only.
    static constexpr std::int32_t kLevelAll = 64;
    static constexpr std::int32_t kLevelOuterNumbers = 16;
    static constexpr std::int32_t kLevelLetters = 4;
    static constexpr std::int32_t kLevelLines = 1;

    CGridControl();
    CGridControl(const CGridControl&) = delete;
    CGridControl& operator=(const CGridControl&) = delete;
    ~CGridControl();

    void SetView(CCanvasViewInterface* view) noexcept { m_view = view; }

    // ---- Commands; each repaints the view.
    void ToggleShown();
    void ToggleOverlay();
    void ToggleTVSafety();
    void ToggleRatioField();
    void SetNormalGrid();
    void Set12FieldChart();
    void Set16FieldChart();
    // The reference width of the grid; a new value rebuilds the picture.
    void SetSize(std::int32_t size);

    // ---- Enablers: none disables its command.
    void UpdateShowHide(GUT_CmdUI& ui) const;
    void UpdateShowHideMenu(GUT_CmdUI& ui) const;
    void UpdateOverlay(GUT_CmdUI& ui) const;
    void UpdateOverlayMenu(GUT_CmdUI& ui) const;
    void UpdateNormalGrid(GUT_CmdUI& ui) const;
    void Update12FieldChart(GUT_CmdUI& ui) const;
    void Update16FieldChart(GUT_CmdUI& ui) const;
    void UpdateTVSafety(GUT_CmdUI& ui) const;
    void UpdateRatioField(GUT_CmdUI& ui) const;

    // 4/3 for a field chart, shown or not; 1 for the square grid.
    [[nodiscard]] double GetAspectCorrection() const noexcept;
    // Draw the grid when it is shown under (overlay off) or over (overlay on) the drawings.
    void DrawUnderlay(GR_GraphicOps& context);
    void DrawOverlay(GR_GraphicOps& context);

    // The field chart's level of detail for a tessellation scale.
    [[nodiscard]] static std::int32_t LevelOfDetail(double tessellationScale) noexcept;
    // Records the picture of the current settings at the level on the canvas (the square grid
    // ignores the level).
    void RecordPicture(VS_Canvas& canvas, std::int32_t level) const;

    [[nodiscard]] bool IsShown() const noexcept { return m_shown; }
    [[nodiscard]] bool IsOverlay() const noexcept { return m_overlay == 1; }
    [[nodiscard]] std::int32_t GetKind() const noexcept { return m_kind; }
    [[nodiscard]] std::int32_t GetFieldCount() const noexcept { return m_fieldCount; }
    [[nodiscard]] std::int32_t GetSize() const noexcept { return m_size; }
    [[nodiscard]] bool IsTVSafety() const noexcept { return m_tvSafety; }
    [[nodiscard]] bool IsRatioField() const noexcept { return m_ratioField; }
    [[nodiscard]] std::int32_t GetRegistryKey() const noexcept { return m_registryKey; }
    [[nodiscard]] bool IsPictureValid() const noexcept { return m_pictureValid; }

private:
    void Draw(GR_GraphicOps& context);
    void Changed(bool rebuild);
    void RecordSquareGrid(VS_Canvas& canvas) const;
    void RecordFieldChart(VS_Canvas& canvas, std::int32_t level) const;

    CCanvasViewInterface* m_view = nullptr;
    std::int32_t m_fieldCount = 12;
    std::int32_t m_size = 1;
    bool m_shown = false;
    std::int32_t m_overlay = 0;
    std::int32_t m_kind = kFieldChart;
    bool m_tvSafety = false;
    bool m_ratioField = false;
    float m_tvSafetyMargin = 0.2f;
    float m_ratioFieldAspect = 1.777777f;
    std::int32_t m_registryKey = 0;
    bool m_pictureValid = false;
};
