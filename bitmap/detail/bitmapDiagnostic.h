#pragma once
#include <string_view>

// Writes one diagnostic line of the pixel-memory code to the debug output (Qt's message handler),
// followed by the address it concerns when one is given.
void bitmapDiagnostic(std::string_view text, const void* address = nullptr);
