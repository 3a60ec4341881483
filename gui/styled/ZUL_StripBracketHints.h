#pragma once
#include <QtCore/QString>

// A caption without its one-character hints in brackets: "Brush (B)" gives "Brush " (the blank
// stays). Every other "(" is removed alone, its closing bracket kept: "(Long) text" gives
// "Long) text".
[[nodiscard]] QString ZUL_StripBracketHints(QString text);
