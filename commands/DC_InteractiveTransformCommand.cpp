#include "commands/DC_InteractiveTransformCommand.h"

#include "commands/DC_InteractiveCommand.h"

DC_InteractiveTransformCommand::~DC_InteractiveTransformCommand() = default;

void DC_InteractiveTransformCommand::EndPivotDrag(SP_ToolContext* /*context*/) {}

void DC_InteractiveTransformCommand::SetFeedbackColor(VS_Canvas* canvas, GR_GraphicOps* ops) {
    DC_InteractiveCommand::SetFeedbackColor(canvas, ops);
}
