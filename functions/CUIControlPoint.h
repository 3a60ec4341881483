#pragma once
#include "functions/C2DPoint.h"

#include <cstddef>
#include <cstdint>

// A handle point of a spline key: an absolute (frame, value) position and a tag, which
// spline keys use as the handle's id (2k for the in-handle, 2k + 1 for the out-handle of
// key k). A plain value without virtual operations: two sit in every spline key, and every
// evaluation reads them.
class CUIControlPoint : public C2DPoint {
public:
    // Bytes of the stored form: two float32 and an int16.
    static constexpr std::size_t kStoredSize = 10;

    CUIControlPoint() = default;
    CUIControlPoint(double px, double py, std::int16_t tag) : C2DPoint(px, py), m_tag(tag) {}

    [[nodiscard]] std::int16_t GetTag() const noexcept { return m_tag; }
    void SetTag(std::int16_t tag) noexcept { m_tag = tag; }
    [[nodiscard]] C2DPoint GetPosition() const noexcept { return {x, y}; }
    void SetPosition(C2DPoint p) noexcept { Set(p.x, p.y); }

    // The position as float32 x and y, then the tag as int16.
    void Load(DB_Archive& archive);
    void Store(DB_Archive& archive) const;

private:
    std::int16_t m_tag = 0;
};
