#pragma once
#include "functions/C2DPoint.h"
#include "functions/CUIControlPoint.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class DB_Archive;

// A key of an animated scalar: x is the key's frame and y its value. The index is the
// key's position in its function (kept by the function's renumbering); a hold key keeps its
// value until the next key. The reserved word is carried through copies and files unchanged.
// Keys without handles answer the handle queries with null and 0.
class CFunctionPoint : public C2DPoint {
public:
    // Bytes of the stored common record: float32 frame and value, int16 reserved and index,
    // one hold byte.
    static constexpr std::size_t kStoredSize = 13;
    // The first file-format version that stores the hold byte.
    static constexpr std::int32_t kHoldVersion = 53;

    CFunctionPoint() = default;
    CFunctionPoint(const CFunctionPoint&) = default;
    CFunctionPoint& operator=(const CFunctionPoint&) = delete;
    virtual ~CFunctionPoint() = default;

    [[nodiscard]] double GetFrame() const noexcept { return x; }
    [[nodiscard]] double GetValue() const noexcept { return y; }
    void SetFrame(double frame) noexcept { x = frame; }
    void SetValue(double value) noexcept { y = value; }
    [[nodiscard]] std::int16_t GetIndex() const noexcept { return m_index; }
    void SetIndex(std::int16_t index) noexcept { m_index = index; }
    [[nodiscard]] std::int16_t GetReserved() const noexcept { return m_reserved; }
    void SetReserved(std::int16_t reserved) noexcept { m_reserved = reserved; }
    [[nodiscard]] bool IsHold() const noexcept { return m_hold; }
    void SetHold(bool hold) noexcept { m_hold = hold; }

    // The size of the common key record in memory (handles are not counted).
    [[nodiscard]] virtual std::size_t GetSizeEstimate() const;
    // A new key of the same kind with every field (and the handles of spline keys).
    [[nodiscard]] virtual std::unique_ptr<CFunctionPoint> Clone() const;
    [[nodiscard]] virtual std::int16_t GetOutHandleId() const { return 0; }
    [[nodiscard]] virtual std::int16_t GetInHandleId() const { return 0; }
    virtual void SetInHandleId(std::int16_t) {}
    virtual void SetOutHandleId(std::int16_t) {}
    [[nodiscard]] virtual CUIControlPoint* GetOutHandle() { return nullptr; }
    [[nodiscard]] virtual CUIControlPoint* GetInHandle() { return nullptr; }
    [[nodiscard]] virtual const CUIControlPoint* GetOutHandle() const { return nullptr; }
    [[nodiscard]] virtual const CUIControlPoint* GetInHandle() const { return nullptr; }
    // Frame, value, reserved word, index and hold flag of `other`; never the handles.
    virtual void Assign(const CFunctionPoint& other);
    // frame += frameOffset; the value gets valueOffset added, or when that is 0 is
    // multiplied by scale.
    virtual void Offset(double frameOffset, double valueOffset, double scale);
    // The common record; the hold byte only from kHoldVersion on (older keys are not holds).
    virtual void Load(DB_Archive& archive);
    virtual void Store(DB_Archive& archive) const;
    // Sets frame and value; spline keys also lay their handles along the tangent.
    virtual void Set(double frame, double value, C2DPoint tangent);

private:
    std::int16_t m_reserved = 0;
    std::int16_t m_index = 0;
    bool m_hold = false;
};
