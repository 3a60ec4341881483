#pragma once
#include "render/canvas/VS_Framework.h"

// The process-wide 3-D framework: makes the texture shaders of images. On this platform it
// makes the base framework's device-free shaders; it lives until exit.
class VS_Framework3D : public VS_Framework {
public:
    [[nodiscard]] static VS_Framework3D& Instance();
};
