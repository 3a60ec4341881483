#pragma once

// Hands the scene tools to the scene-planning tool manager: the tools it makes for the camera,
// top and side views and the cursor manager that shows their cursors; and installs the scene
// renderer's scene-planning hook (SP_RenderingImpl) and the scene views' canvas adapter
// (SP_SceneCanvasAdapter). Called once at start,
// before a manager is made; calling it again changes nothing.
void SP_InstallSceneTools();
// Takes them back: managers made afterwards get stand-ins that do nothing.
void SP_UninstallSceneTools();
