#pragma once
#include "swf/flaMatrix.h"

#include "render/canvas/VS_Matrix4.h"

#include <array>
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

// The per-track rows of an import's placements, one value per converted frame: position x and
// y in drawing units, the depth, the signed horizontal scale, the vertical scale and the
// rotation in degrees, decomposed from each placement's matrix. A track absent from a frame
// carries its previous values (0 in frame 0); the frame's depth values go to the compactor.
class FL_ImportPeg {
public:
    enum Row : std::size_t { kX = 0, kY, kZ, kScaleX, kScaleY, kRotation, kRowCount };
    using Values = std::array<double, kRowCount>;

    FL_ImportPeg(const std::vector<std::int32_t>& tracks, const FL_DepthTable& depths);

    // The six values of a placement: X = Tx + Sx·tx, Y = Ty + Sy·ty with the conversion's
    // diagonal (Sx, Sy) and translation (Tx, Ty); Z the depth; SY = √(c² + d²); SX = ±√(a² + b²),
    // negative when exactly one of a and d is negative, or, when a or d is zero, when b and c
    // have the same sign; R = −atan2(c, d) in degrees, in (−180, 180].
    [[nodiscard]] static Values DecomposeMatrix(const flaMatrix& matrix, std::int32_t depth,
                                                const VS_Matrix4& conversion);

    // Frames come in increasing order from 0.
    void RecordFrame(const std::vector<FL_PlacementRecord>& placements, int frame, FL_ValueCompactor& compactor,
                     const VS_Matrix4& placementMatrix);
    // True when some frame's value of a row differs from the first frame's, compared as
    // single-precision floats.
    [[nodiscard]] bool NeedsPeg(std::size_t track) const;
    // The track's value of the row at the frame; 0 outside the recorded frames.
    [[nodiscard]] double GetValue(std::size_t track, Row row, int frame) const;
    [[nodiscard]] double GetDepthValue(std::size_t track, int frame) const { return GetValue(track, kZ, frame); }
    // The whole row of a track; empty for an unknown track.
    [[nodiscard]] const std::vector<double>& GetRow(std::size_t track, Row row) const;

private:
    const std::vector<std::int32_t>& m_tracks;
    const FL_DepthTable& m_depths;
    std::vector<std::array<std::vector<double>, kRowCount>> m_rows;  // [track][row][frame]
};
