#pragma once

class DT_VectorToolContext;

// Turns the filled shapes of the context's current vector drawing (strokes with a fill on a
// side; only the selected ones when the drawing selection is not empty) into lines along
// their middle: a new top layer of code 9 holding strokes of line kind 4 made by the centre
// line extractor with the pen's maximum size and colour, while the shapes are removed. One
// undo step "IDS_DT_EXTRACT_CENTER_LINE"; the selected lines that were not shapes stay
// selected and the new layer is selected too. Nothing on a locked drawing, without a vector
// drawing or without a filled shape.
void DT_ExtractCenterLine(DT_VectorToolContext& context);
