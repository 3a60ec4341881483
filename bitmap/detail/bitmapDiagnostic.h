#pragma once
#include <string_view>

// Writes one diagnostic line of the pixel-memory code to the debug output (Qt's message handler,
// category "pv.bitmap"), followed by the address it concerns when one is given. The routine
// lines (pixels freed, reloaded, deleted) are debug messages, shown only when the category's
// debug output is turned on (QT_LOGGING_RULES="pv.bitmap.debug=true"); a failure that leaves
// the pixels where they are is a warning, always shown.
void bitmapDiagnostic(std::string_view text, const void* address = nullptr);
void bitmapWarning(std::string_view text, const void* address = nullptr);
