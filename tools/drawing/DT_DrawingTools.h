#pragma once

// Hands the drawing tools to the tool framework: the tools it makes for the drawing tool
// manager and the undo step of vector drawing edits. Called once at start, before the
// manager is made; calling it again changes nothing.
void DT_InstallDrawingTools();
// Takes both back: the manager makes its stand-ins again and edits are recorded nowhere.
void DT_UninstallDrawingTools();
