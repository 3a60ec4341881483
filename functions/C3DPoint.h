#pragma once

class DB_Archive;

// A position in scene space: three float32 coordinates. A plain value; equality is exact.
class C3DPoint {
public:
    // Bytes of the stored form: three float32.
    static constexpr int kStoredSize = 12;

    constexpr C3DPoint() = default;
    constexpr C3DPoint(float px, float py, float pz) : x(px), y(py), z(pz) {}

    constexpr void SetX(float v) noexcept { x = v; }
    constexpr void SetY(float v) noexcept { y = v; }
    constexpr void SetZ(float v) noexcept { z = v; }
    constexpr void Set(float px, float py, float pz) noexcept { x = px; y = py; z = pz; }

    constexpr C3DPoint& operator+=(const C3DPoint& o) noexcept { x += o.x; y += o.y; z += o.z; return *this; }
    constexpr C3DPoint& operator-=(const C3DPoint& o) noexcept { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr bool operator==(const C3DPoint& o) const noexcept { return x == o.x && y == o.y && z == o.z; }

    // Euclidean distance, from the float differences in extended precision.
    [[nodiscard]] double Distance(const C3DPoint& o) const noexcept;
    // (1 - s) * a + s * b, coordinate by coordinate.
    [[nodiscard]] static C3DPoint Lerp(const C3DPoint& a, const C3DPoint& b, double s) noexcept;

    // x, y, z as float32.
    void Load(DB_Archive& archive);
    void Store(DB_Archive& archive) const;

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};
