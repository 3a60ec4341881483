#pragma once

// Hands the drawing tools to the tool framework: the tools it makes for the drawing tool
// manager, the undo step of vector drawing edits and the vector context's operations. Called once at start, before the
// manager is made; calling it again changes nothing.
void DT_InstallDrawingTools();
// Takes them back: the manager makes its stand-ins again, edits are recorded nowhere and the
// context's operations change nothing.
void DT_UninstallDrawingTools();
