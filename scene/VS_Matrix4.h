#pragma once
#include <array>

// 4x4 float matrix of the canvas layer, row by row. Only what the scene model needs of it so
// far: the canvas library gives it its operations.
class VS_Matrix4 {
public:
    VS_Matrix4() = default;  // all zero

    void SetIdentity() noexcept {
        m_values.fill(0.0f);
        for (int i = 0; i < 4; ++i) m_values[i * 5] = 1.0f;
    }
    [[nodiscard]] float At(int row, int column) const { return m_values.at(row * 4 + column); }

    bool operator==(const VS_Matrix4&) const = default;

private:
    std::array<float, 16> m_values{};
};
