#pragma once

class QWidget;

// The application's main window: the first top-level QMainWindow; null when there is none.
// Message boxes are parented to it, and the progress window minimises it along with itself.
[[nodiscard]] QWidget* GUT_GetMainWindow();
