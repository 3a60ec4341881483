#pragma once
#include "import/plugins/sdk/SDK_ImporterPlugin.h"

#include "drawing/GR_ColoredBezierPath2d.h"

#include "geometry/GR_Matrix2d.h"

#include "platform/UT_SharePtr.h"

#include <cstdint>
#include <memory>
#include <vector>

class GR_DrawingAccess;
class GR_GraphicOps;
class GR_VectorDrawingObj;
class IM_FrameworkImpl;
class UT_Progress;

// The drawing factory handed to an importer plug-in with one file: the plug-in builds vector
// drawings through it (layers, strokes from knot lists or from the current path with its line
// style and side colours) and the factory keeps each finished drawing that has a layer until
// its owner takes them. It owns the drawings it holds, the rendering context and the editing
// access, and keeps every colour reference it hands out alive until it dies. The calls that
// need a drawing do nothing and answer null or 0 without one. GUI thread only.
class IM_DrawingFactoryImpl : public SDK_DrawingFactory {
public:
    // Half the width of the standard drawing field, in drawing units.
    static constexpr double kFieldHalfWidth = 2500.0;
    // The grid drawings keep their points on: 1/1024 of a unit.
    static constexpr double kUnitScale = 1.0 / 1024.0;
    // Line kinds a plug-in may choose (see GR_LineStyle).
    static constexpr std::uint32_t kLastLineKind = 4;
    // Colour ids of the palette's special colours.
    static constexpr std::int32_t kEraserColorId = 1;
    static constexpr std::int32_t kDefaultColorId = 2;

    // progress may be null. The framework is the one GetFramework answers and whose project
    // gives the palette list; null means the process's framework.
    explicit IM_DrawingFactoryImpl(UT_Progress* progress, IM_FrameworkImpl* framework = nullptr);
    // Deletes the drawings still held (the finished ones from the last, then an open one).
    virtual ~IM_DrawingFactoryImpl();
    IM_DrawingFactoryImpl(const IM_DrawingFactoryImpl&) = delete;
    IM_DrawingFactoryImpl& operator=(const IM_DrawingFactoryImpl&) = delete;

    void BeginDrawing() override;
    void EndDrawing() override;
    void SetColorValue(std::int32_t side, CM_BaseColorObj* color, const double* matrix) override;
    void SetColorValue2(std::int32_t side, CM_BaseColorObj* color, const double* matrix) override;
    void SetColorFromPalette(std::int32_t side, CM_BaseColorObj* color) override;
    void SetStrokeStyle(std::uint32_t kind) override;
    void SetPen(CM_BaseColorObj* color) override;
    void SetLineWidth(float width) override;
    GR_VectorStroke* AddStroke(GR_Layer* layer, std::int32_t count, const std::int32_t* knots,
                               const float* points) override;
    GR_VectorStroke* CopyStroke(GR_Layer* layer, GR_VectorStroke* stroke) override;
    GR_VectorStroke* NextNode(GR_VectorStroke* stroke) override;
    std::int32_t BeginChange() override;
    GR_Layer* AddLayer(std::int32_t tag) override;
    void EndChange() override;
    GR_Layer* GetLayer(std::int32_t index) override;
    std::int32_t GetLayerCount() override;
    GR_VectorStroke* FirstChild(GR_Layer* layer) override;
    GR_VectorStroke* NextSibling(GR_Layer* layer, GR_VectorStroke* stroke) override;
    GR_Color* MakeMappedColor(CM_BaseColorObj* color, const double* matrix) override;
    GR_Color* MakeMappedColor2(CM_BaseColorObj* color, const double* matrix) override;
    GR_Color* MakeColor(CM_BaseColorObj* color) override;
    GR_Color* GetEraserColor() override;
    SDK_Framework* GetFramework() override;
    double GetFieldSize() override { return kFieldHalfWidth; }
    double GetUnitScale() override { return kUnitScale; }
    bool StepProgress() override;
    SDK_DrawingBounds GetDrawingBounds() override;
    void SetStrokeLineKind(GR_VectorStroke* stroke, std::int32_t kind) override;
    void SetStrokeColor(GR_VectorStroke* stroke, std::int32_t side, GR_Color* color) override;
    GR_Color* GetColor(std::int32_t side) override;
    void GetStrokePath(GR_VectorStroke* stroke) override;
    GR_VectorStroke* AddCurrentPath(GR_Layer* layer) override;
    void SetColor(std::int32_t side, GR_Color* color) override;
    GR_Color* GetDefaultColor() override;
    void ClearPath() override;
    void AddPoint(const float* point, std::int32_t anchor) override;
    bool ClosePath() override;

    // A new reference to the colour with the matrix, mapped, kept by the factory; null for a
    // null or unknown colour (kept as well).
    GR_Color* MakeColorRef(CM_BaseColorObj* color, const GR_Matrix2d& matrix);

    // The drawings finished so far, in order; the factory holds none of them afterwards.
    [[nodiscard]] std::vector<std::unique_ptr<GR_VectorDrawingObj>> TakeDrawings();
    [[nodiscard]] std::size_t GetDrawingCount() const noexcept { return m_finished.size(); }
    [[nodiscard]] const GR_VectorDrawingObj* GetOpenDrawing() const noexcept { return m_drawing.get(); }
    [[nodiscard]] const GR_ColoredBezierPath2d& GetCurrentPath() const noexcept { return m_path; }

private:
    [[nodiscard]] IM_FrameworkImpl& Framework() const;
    // The handle when it is a colour of a palette of the project's list; null for any other
    // (kept from an earlier file, of a removed palette, or not a colour at all): a plug-in's
    // handle is never read before it is found there.
    [[nodiscard]] CM_BaseColorObj* Known(CM_BaseColorObj* color) const;
    // Opens a change on the open drawing when none is; false without a drawing. Edits a
    // plug-in makes outside its change bracket are kept so.
    bool EnsureChange();
    // The open drawing goes, with the strokes of a change left open on it.
    void DiscardDrawing();
    GR_Color* Keep(UT_SharePtr<GR_Color> color);

    std::unique_ptr<GR_GraphicOps> m_graphicOps;
    std::unique_ptr<GR_DrawingAccess> m_access;  // over the open drawing; made by BeginDrawing
    std::unique_ptr<GR_VectorDrawingObj> m_drawing;
    GR_ColoredBezierPath2d m_path;
    UT_Progress* m_progress = nullptr;
    IM_FrameworkImpl* m_framework = nullptr;
    std::vector<std::unique_ptr<GR_VectorDrawingObj>> m_finished;
    std::vector<UT_SharePtr<GR_Color>> m_keptColors;
};
