#include "bitmap/detail/bitmapDiagnostic.h"

#include <iostream>

void bitmapDiagnostic(std::string_view text, const void* address) {
    std::clog << text;
    if (address) std::clog << ' ' << address;
    std::clog << '\n';
}
