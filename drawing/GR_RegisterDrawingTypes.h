#pragma once

// Registers the drawing model's persistent types: "VectorDrawingObj" (202) and "GR_Color"
// (205) and "BitmapDrawingObj" (203). Called once at start-up, before the first archive is read.
void GR_RegisterDrawingTypes();
