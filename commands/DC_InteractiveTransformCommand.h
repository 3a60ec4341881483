#pragma once
#include "platform/UT_Command.h"

#include <memory>

class GR_GraphicOps;
class SP_ToolContext;
class UT_ComplexCommand;
class VS_Canvas;
class VS_Matrix4;

// Base of the drag-time commands that move every selected level at once by one matrix built
// by the transform tools (the whole drag so far, from the press). The tool owns one for its
// whole life: Begin snapshots the selection, Preview moves it for each pointer step, End puts
// the snapshot back and makes the drag one undo step. flipX and flipY mirror the levels,
// moveDepth lets the translation change the front-back coordinate, skewOnly restricts the
// change to the skew. The history never executes it.
class DC_InteractiveTransformCommand : public UT_Command {
public:
    DC_InteractiveTransformCommand() = default;
    DC_InteractiveTransformCommand(const DC_InteractiveTransformCommand&) = delete;
    DC_InteractiveTransformCommand& operator=(const DC_InteractiveTransformCommand&) = delete;
    ~DC_InteractiveTransformCommand() override;

    [[nodiscard]] std::unique_ptr<UT_Command> Execute() override { return nullptr; }

    virtual void Begin() = 0;
    virtual void End(SP_ToolContext* context, const VS_Matrix4& matrix, bool flipX, bool flipY, bool moveDepth) = 0;
    // The release of a pivot-handle drag; nothing by default.
    virtual void EndPivotDrag(SP_ToolContext* context);
    // Between Begin and End.
    [[nodiscard]] virtual bool IsActive() const { return m_active; }
    // Moves the snapshotted levels by the matrix (Step); with a group, commits the drag so
    // far into it as the previews left it (Commit).
    virtual void Apply(SP_ToolContext* context, const VS_Matrix4& matrix, bool flipX, bool flipY, bool moveDepth,
                       UT_ComplexCommand* group, bool skewOnly);
    // Apply without a group.
    virtual void Preview(SP_ToolContext* context, const VS_Matrix4& matrix, bool flipX, bool flipY, bool moveDepth,
                         bool skewOnly);
    // Opaque black (through the view's colour transform) for the rubber band.
    virtual void SetFeedbackColor(VS_Canvas* canvas, GR_GraphicOps* ops);

protected:
    void SetActive(bool active) noexcept { m_active = active; }

private:
    virtual void Step(SP_ToolContext* context, const VS_Matrix4& matrix, bool flipX, bool flipY, bool moveDepth,
                      bool skewOnly) = 0;
    virtual void Commit(SP_ToolContext* context, UT_ComplexCommand& group) = 0;

    bool m_active = false;
};
