#pragma once
#include "render/views/SP_PickableObj.h"

#include <cstdint>

// A handle drawn by a drawable, a tool or a command, known by the id its creator gives it.
class SP_PickableHandle : public SP_PickableObj {
public:
    explicit SP_PickableHandle(std::int32_t handleId, double value = 0.0) noexcept
        : m_handleId(handleId), m_value(value) {}

    void Visit(SP_CanvasTool* tool) override;
    [[nodiscard]] int QueryCursorId(SP_CanvasTool* tool) override;
    [[nodiscard]] std::int32_t GetHandleId() const noexcept { return m_handleId; }
    [[nodiscard]] double GetValue() const noexcept { return m_value; }

private:
    std::int32_t m_handleId;
    double m_value;
};
