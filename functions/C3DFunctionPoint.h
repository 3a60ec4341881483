#pragma once
#include "functions/C3DPoint.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class DB_Archive;

// A control point of a 3-D path: its position, its index in the path's list, the frame at
// which the path reaches it and three flags. A key-frame point is locked to its frame; a
// constant point holds its position until the next key-frame point, where the path jumps.
class C3DFunctionPoint : public C3DPoint {
public:
    // Bytes of the stored form: position, int16 index, float64 frame, three flag bytes.
    static constexpr std::size_t kStoredSize = C3DPoint::kStoredSize + 2 + 8 + 3;
    // The first file-format version that stores the constant flag.
    static constexpr std::int32_t kConstantVersion = 53;

    C3DFunctionPoint() = default;
    C3DFunctionPoint(bool frameFixed, bool keyFrame) : m_frameFixed(frameFixed), m_keyFrame(keyFrame) {}
    C3DFunctionPoint(const C3DFunctionPoint&) = default;
    C3DFunctionPoint& operator=(const C3DFunctionPoint&) = delete;
    virtual ~C3DFunctionPoint() = default;

    [[nodiscard]] virtual std::unique_ptr<C3DFunctionPoint> Clone() const;
    // The common record; the constant flag only from kConstantVersion on.
    virtual void Load(DB_Archive& archive);
    virtual void Store(DB_Archive& archive) const;
    // Bytes of this kind's stored record (for checking counts against what a stream holds).
    [[nodiscard]] virtual std::size_t GetStoredSize() const { return kStoredSize; }
    // Whether every number of the point is finite (the frame is checked by its path).
    [[nodiscard]] virtual bool IsFinite() const;

    [[nodiscard]] C3DPoint GetPosition() const noexcept { return {x, y, z}; }
    void SetPosition(const C3DPoint& p) noexcept { Set(p.x, p.y, p.z); }
    [[nodiscard]] std::int16_t GetIndex() const noexcept { return m_index; }
    void SetIndex(std::int16_t index) noexcept { m_index = index; }
    [[nodiscard]] double GetFrame() const noexcept { return m_frame; }
    void SetFrame(double frame) noexcept { m_frame = frame; }
    [[nodiscard]] bool IsFrameFixed() const noexcept { return m_frameFixed; }
    void SetFrameFixedFlag(bool on) noexcept { m_frameFixed = on; }
    [[nodiscard]] bool IsKeyFrame() const noexcept { return m_keyFrame; }
    void SetKeyFrameFlag(bool on) noexcept { m_keyFrame = on; }
    [[nodiscard]] bool IsConstant() const noexcept { return m_constant; }
    void SetConstant(bool on) noexcept { m_constant = on; }

private:
    std::int16_t m_index = 0;
    double m_frame = 0.0;
    bool m_frameFixed = false;
    bool m_keyFrame = false;
    bool m_constant = false;
};
