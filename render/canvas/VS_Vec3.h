#pragma once

// A point or direction of the canvas layer: three floats. A plain value.
struct VS_Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    bool operator==(const VS_Vec3&) const = default;
};
