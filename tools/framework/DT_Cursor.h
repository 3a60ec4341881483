#pragma once
#include "platform/UT_Point.h"
#include "platform/UT_ShareBase.h"

#include <cstdint>

class PL_PixmapRef;

// The cursor a tool shows: a cursor id, and, for software cursors, what they draw on the
// canvas surface. Shared between the tool that made it and the manager's cursor tracker.
class DT_Cursor : public UT_ShareBase {
public:
    explicit DT_Cursor(std::int32_t id) noexcept : m_id(id) {}

    [[nodiscard]] std::int32_t GetId() const noexcept { return m_id; }
    void SetId(std::int32_t id) noexcept { m_id = id; }
    // Draw and erase at a point of the surface; a system cursor draws nothing.
    virtual void Erase(PL_PixmapRef* /*surface*/, UT_Point /*point*/) {}
    virtual void Draw(PL_PixmapRef* /*surface*/, UT_Point /*point*/) {}

private:
    std::int32_t m_id = 0;
};
