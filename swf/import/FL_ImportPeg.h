#pragma once
#include "swf/flaMatrix.h"

#include "canvas/VS_Matrix4.h"

#include "platform/UT_String.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class C3DFunction;
class CDopeSheetObj;
class CFunctionBase;
class FL_DepthTable;
class FL_ValueCompactor;

// One drawing placement of a frame as the track recorders take it: its depth in the frame's
// stacking order and its matrix as the frame walk reports it.
struct FL_PlacementRecord {
    std::int32_t depth = 0;
    flaMatrix matrix;
};

// The per-track rows of an import's placements, one value per converted frame: position x and
// y in drawing units, the depth, the signed horizontal scale, the vertical scale, the
// rotation and the skew in degrees, decomposed from each placement's matrix. A track absent
// from a frame carries its previous values (0 in frame 0); the frame's depth values go to the
// compactor. A track whose values change, or whose placement scales, turns or skews, gets a
// peg level above its element that replays them.
class FL_ImportPeg {
public:
    enum Row : std::size_t { kX = 0, kY, kZ, kScaleX, kScaleY, kRotation, kSkew, kRowCount };
    using Values = std::array<double, kRowCount>;

    // A recorder only: it makes no pegs. The track list and depth table must outlive it.
    FL_ImportPeg(const std::vector<std::int32_t>& tracks, const FL_DepthTable& depths);
    // A recorder that makes its pegs in the scene, named after the base name, lasting the
    // movie's frames.
    FL_ImportPeg(CDopeSheetObj& scene, const UT_String& baseName, int frameCount,
                 const std::vector<std::int32_t>& tracks, const FL_DepthTable& depths);
    virtual ~FL_ImportPeg();

    // The seven values of a placement: X = Tx + Sx·tx, Y = Ty + Sy·ty with the conversion's
    // diagonal (Sx, Sy) and translation (Tx, Ty); Z the depth; SY = √(c² + d²); SX = ±√(a² + b²),
    // negative when exactly one of a and d is negative, or, when a or d is zero, when b and c
    // have the same sign. The peg scales, then skews the y axis, then turns: R is the angle of
    // the placement's x axis, atan2(b, a) (of the mirrored axis when SX is negative), and K the
    // y axis's angle −atan2(c, d) less R; both in degrees, in (−180, 180].
    [[nodiscard]] static Values DecomposeMatrix(const flaMatrix& matrix, std::int32_t depth,
                                                const VS_Matrix4& conversion);

    // Frames come in increasing order from 0.
    void RecordFrame(const std::vector<FL_PlacementRecord>& placements, int frame, FL_ValueCompactor& compactor,
                     const VS_Matrix4& placementMatrix);
    // True when some frame's value of a row differs from the first frame's, or the placement
    // scales, turns or skews, compared as single-precision floats.
    [[nodiscard]] bool NeedsPeg(std::size_t track) const;
    // The track's value of the row at the frame; 0 outside the recorded frames.
    [[nodiscard]] double GetValue(std::size_t track, Row row, int frame) const;
    [[nodiscard]] double GetDepthValue(std::size_t track, int frame) const { return GetValue(track, kZ, frame); }
    // The whole row of a track; empty for an unknown track.
    [[nodiscard]] const std::vector<double>& GetRow(std::size_t track, Row row) const;

    // Makes a hidden, expanded peg level named base name + "IDS_FL_PEG" (made unique), lasting
    // the movie's frames (at least 2), and moves the track's element under it. The peg's id;
    // -1 when no level could be made.
    std::int32_t CreatePeg(std::size_t track);
    // The ids of the pegs made so far, in making order.
    [[nodiscard]] const std::vector<std::int32_t>& GetPegIds() const noexcept { return m_pegIds; }

private:
    CDopeSheetObj* m_scene = nullptr;
    UT_String m_baseName;
    int m_frameCount = 0;
    std::vector<std::int32_t> m_pegIds;
    const std::vector<std::int32_t>& m_tracks;
    const FL_DepthTable& m_depths;
    std::vector<std::array<std::vector<double>, kRowCount>> m_rows;  // [track][row][frame]
};

// Gives a motion path one key point per frame from frame 0 at the rows' positions (as
// floats), every point a key frame; a single point is doubled so the path has two. The
// velocity link is the owning peg's. Paths of other kinds are left as they are.
void FL_SetPathPoints(C3DFunction& path, const std::vector<double>& x, const std::vector<double>& y,
                      const std::vector<double>& z, const std::unique_ptr<CFunctionBase>* velocity);
// Gives a function one key per value from frame 0 (a single value doubled), with straight
// segments between them.
void FL_SetFunctionValues(CFunctionBase& function, const std::vector<double>& row);
