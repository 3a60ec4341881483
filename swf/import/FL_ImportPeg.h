#pragma once
#include "swf/flaMatrix.h"

#include "render/canvas/VS_Matrix4.h"

#include <cstdint>
#include <vector>

class FL_DepthTable;
class FL_ValueCompactor;

// One drawing placement of a frame as the track recorders take it: its depth in the frame's
// stacking order and its matrix as the frame walk reports it.
struct FL_PlacementRecord {
    std::int32_t depth = 0;
    flaMatrix matrix;
};

// The per-track rows of an import's placements, one value per converted frame. Only the depth
// row is kept for now: a track absent from a frame carries its previous value (0 in frame 0),
// and the frame's values go to the compactor. Tracks never need a peg yet.
class FL_ImportPeg {
public:
    FL_ImportPeg(const std::vector<std::int32_t>& tracks, const FL_DepthTable& depths);

    // Frames come in increasing order from 0.
    void RecordFrame(const std::vector<FL_PlacementRecord>& placements, int frame, FL_ValueCompactor& compactor,
                     const VS_Matrix4& placementMatrix);
    [[nodiscard]] bool NeedsPeg(std::size_t track) const;
    // The track's depth value at the frame; 0 outside the recorded frames.
    [[nodiscard]] double GetDepthValue(std::size_t track, int frame) const;

private:
    const std::vector<std::int32_t>& m_tracks;
    const FL_DepthTable& m_depths;
    std::vector<std::vector<double>> m_depthRows;  // [track][frame]
};
