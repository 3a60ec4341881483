#pragma once
#include <cstdint>

class GR_DrawingObj;

// Scene number, level id and drawing id of the drawing the tools edit; -1 each without one.
struct DT_SourceReference {
    std::int32_t scene = -1;
    std::int32_t level = -1;
    std::int32_t drawing = -1;

    bool operator==(const DT_SourceReference&) const = default;
};

// What a selection snapshot is taken from and applied to: the current drawing and where it
// comes from. The tool contexts implement it.
class DT_SnapshotSource {
public:
    DT_SnapshotSource() = default;
    DT_SnapshotSource(const DT_SnapshotSource&) = delete;
    DT_SnapshotSource& operator=(const DT_SnapshotSource&) = delete;
    virtual ~DT_SnapshotSource() = default;

    // None on an empty cell.
    [[nodiscard]] virtual GR_DrawingObj* GetCurrentDrawing() const = 0;
    [[nodiscard]] virtual DT_SourceReference GetSourceReference() const = 0;
};
