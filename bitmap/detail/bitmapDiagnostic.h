#pragma once
#include <string_view>

// Writes one diagnostic line of the pixel-memory code to the debug output (standard log),
// followed by the address it concerns when one is given.
void bitmapDiagnostic(std::string_view text, const void* address = nullptr);
