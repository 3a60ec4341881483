/*
 * Routes both uses of the command through Apply, where the group pointer alone decides between
 * moving the levels and committing the drag.
 */
#include "commands/DC_InteractiveTransformCommand.h"

#include "commands/DC_InteractiveCommand.h"

DC_InteractiveTransformCommand::~DC_InteractiveTransformCommand() = default;

void DC_InteractiveTransformCommand::EndPivotDrag(SP_ToolContext* /*context*/) {}

void DC_InteractiveTransformCommand::SetFeedbackColor(VS_Canvas* canvas, GR_GraphicOps* ops) {
    DC_InteractiveCommand::SetFeedbackColor(canvas, ops);
}

void DC_InteractiveTransformCommand::Apply(SP_ToolContext* context, const VS_Matrix4& matrix, bool flipX, bool flipY,
                                           bool moveDepth, UT_ComplexCommand* group, bool skewOnly) {
    // Commit takes no matrix or flags: it relies on what the previous Step calls left in the
    // model, so they are ignored when a group is given.
    if (group != nullptr)
        Commit(context, *group);
    else
        Step(context, matrix, flipX, flipY, moveDepth, skewOnly);
}

void DC_InteractiveTransformCommand::Preview(SP_ToolContext* context, const VS_Matrix4& matrix, bool flipX,
                                             bool flipY, bool moveDepth, bool skewOnly) {
    Apply(context, matrix, flipX, flipY, moveDepth, nullptr, skewOnly);
}
