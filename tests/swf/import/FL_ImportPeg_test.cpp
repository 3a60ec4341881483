/*
 * Feeds hand-made placement matrices to FL_ImportPeg and checks the position, scale, rotation and
 * skew values that come out, with no movie bytes involved. The decomposition test calls
 * DecomposeMatrix directly, while the others go through Recorder, which maps the depths of a frame
 * to a track before it records that frame's placements. After recording, values are read back by
 * track index, row and frame, and NeedsPeg tells whether the track needs a peg at all.
 */
#include "swf/import/FL_ImportPeg.h"

#include "swf/import/FL_FlashImport.h"
#include "swf/import/FL_ValueCompactor.h"

#include "swf/FL_DepthTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace fl_import_peg_test {

// Frames of one placement at depth 1, or none where `absent` says so.
class OnePlacement : public FL_FrameDepthObjects {
public:
    explicit OnePlacement(std::vector<bool> absent = {}) : m_absent(std::move(absent)) {}
    // Agrees with CountDepthObjects because both ask Absent: a frame lists one object exactly when
    // it counts one.
    void ListDepthObjects(int frame, std::vector<FL_DepthObject>& objects) override {
        if (!Absent(frame)) objects.push_back({1, 1});
    }
    int CountDepthObjects(int frame) override { return Absent(frame) ? 0 : 1; }

private:
    // A frame past the end of m_absent counts as present, so the default empty list means a
    // placement in every frame.
    [[nodiscard]] bool Absent(int frame) const {
        return static_cast<std::size_t>(frame) < m_absent.size() && m_absent[static_cast<std::size_t>(frame)];
    }
    std::vector<bool> m_absent;
};

// One track recording the matrices frame by frame (no placement where a matrix is absent).
struct Recorder {
    explicit Recorder(std::vector<bool> absent = {}) : frames(std::move(absent)), pegs(tracks, depths) {}

    // An empty matrix has to fall on the same frame as a true entry in `absent`; otherwise the
    // depth table and the placement list would disagree about that frame.
    void Record(const std::vector<std::optional<flaMatrix>>& matrices) {
        const VS_Matrix4 conversion = FL_FlashImport::MakeImportMatrix(4.0 / 3.0);
        for (std::size_t f = 0; f < matrices.size(); ++f) {
            const int frame = static_cast<int>(f);
            (void)depths.MapFrame(frame, frames);
            std::vector<FL_PlacementRecord> placements;
            if (matrices[f]) placements.push_back({1, *matrices[f]});
            // RecordFrame gets the compactor before Compact runs, and each frame has its own.
            FL_ValueCompactor compactor;
            pegs.RecordFrame(placements, frame, compactor, conversion);
            compactor.Compact();
        }
    }

    // Members are initialised in the order declared here, whatever the constructor's list says:
    // depths is built from tracks, and pegs from both, so pegs has to stay last.
    std::vector<std::int32_t> tracks{100};
    FL_DepthTable depths{tracks};
    OnePlacement frames;
    FL_ImportPeg pegs;
};

TEST(FL_ImportPeg, PlacementMatricesDecomposeIntoPositionScalesRotationAndSkew) {
    const VS_Matrix4 conversion = FL_FlashImport::MakeImportMatrix(4.0 / 3.0);  // d = 5000, y flipped
    struct Case {
        float a, b, c, d;
        double sx, sy, r, k;
    };
    // A mirrored matrix puts its minus sign on the x scale and leaves the y scale positive. For 2,
    // 0, 0, -3 the x axis (2, 0) divided by -2 is (-1, 0), hence 180 degrees. Skew is how far the
    // y axis is from square to the x axis: for 1, 0, 1, 1 the y axis (1, 1) lies at 45 degrees
    // instead of 90, giving -45 and a length of root 2.
    for (const Case& k : {Case{1, 0, 0, 1, 1, 1, 0, 0}, Case{-1, 0, 0, 1, -1, 1, 0, 0}, Case{0, 1, -1, 0, 1, 1, 90, 0},
                          Case{2, 0, 0, -3, -2, 3, 180, 0}, Case{0, -1, -1, 0, -1, 1, 90, 0},
                          Case{1, 0, 1, 1, 1, std::sqrt(2.0), 0, -45}, Case{0, 1, -1, 1, 1, std::sqrt(2.0), 90, -45}}) {
        SCOPED_TRACE(testing::Message() << k.a << " " << k.b << " " << k.c << " " << k.d);
        const FL_ImportPeg::Values v = FL_ImportPeg::DecomposeMatrix(flaMatrix(k.a, k.b, k.c, k.d, 0.1f, 0.2f), 7,
                                                                     conversion);
        // 0.1 times 5000; the tolerance is there because 0.1f is not exactly a tenth.
        EXPECT_NEAR(v[FL_ImportPeg::kX], 500.0, 1e-3);
        EXPECT_NEAR(v[FL_ImportPeg::kY], -1000.0, 1e-3);
        EXPECT_DOUBLE_EQ(v[FL_ImportPeg::kZ], 7.0);
        EXPECT_DOUBLE_EQ(v[FL_ImportPeg::kScaleX], k.sx);
        EXPECT_DOUBLE_EQ(v[FL_ImportPeg::kScaleY], k.sy);
        EXPECT_NEAR(v[FL_ImportPeg::kRotation], k.r, 1e-9);
        EXPECT_NEAR(v[FL_ImportPeg::kSkew], k.k, 1e-9);
    }
}

TEST(FL_ImportPeg, AChangingOrNonUnitPlacementNeedsAPeg) {
    Recorder constant;
    constant.Record({flaMatrix(), flaMatrix(), flaMatrix()});
    EXPECT_FALSE(constant.pegs.NeedsPeg(0));
    EXPECT_DOUBLE_EQ(constant.pegs.GetValue(0, FL_ImportPeg::kScaleX, 2), 1.0);
    EXPECT_DOUBLE_EQ(constant.pegs.GetValue(0, FL_ImportPeg::kRotation, 2), 0.0);

    // A term of 0.0003 turns the x axis by 0.017 degrees: small, but what the file shows.
    Recorder tiny;
    const flaMatrix base(1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f);
    tiny.Record({base, flaMatrix(1.0f, 0.0003f, 0.0f, 1.0f, 0.0f, 0.0f)});
    EXPECT_NEAR(tiny.pegs.GetValue(0, FL_ImportPeg::kRotation, 1), 0.0172, 1e-4);
    Recorder moved;
    // Only x changes, by 0.01 or 50 units after conversion, while scale and rotation stay at unit
    // values.
    moved.Record({base, flaMatrix(1.0f, 0.0f, 0.0f, 1.0f, 0.01f, 0.0f)});
    EXPECT_TRUE(moved.pegs.NeedsPeg(0));
    EXPECT_TRUE(tiny.pegs.NeedsPeg(0));
    EXPECT_FALSE(tiny.pegs.NeedsPeg(5));  // no such track

    // A placement that scales, turns or skews needs a peg though it never changes.
    for (const flaMatrix& still : {flaMatrix(2.0f, 0.0f, 0.0f, 2.0f, 0.0f, 0.0f), flaMatrix(0.0f, 1.0f, -1.0f, 0.0f, 0.0f, 0.0f),
                                   flaMatrix(1.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f)}) {
        Recorder single;
        single.Record({still, still});
        EXPECT_TRUE(single.pegs.NeedsPeg(0)) << still.a << " " << still.b << " " << still.c << " " << still.d;
    }
}

TEST(FL_ImportPeg, ATrackAbsentFromAFrameKeepsItsLastValues) {
    std::vector<bool> absent(7, false);
    absent[5] = true;
    Recorder track(absent);
    std::vector<std::optional<flaMatrix>> matrices;
    for (int f = 0; f < 7; ++f) matrices.emplace_back(flaMatrix(1.0f, 0.0f, 0.0f, 1.0f, 0.01f * static_cast<float>(f), 0.0f));
    // Frame 5 is missing on both sides, in the depth objects and in the matrices.
    matrices[5].reset();
    track.Record(matrices);
    for (std::size_t row = 0; row < FL_ImportPeg::kRowCount; ++row)
        EXPECT_DOUBLE_EQ(track.pegs.GetValue(0, static_cast<FL_ImportPeg::Row>(row), 5),
                         track.pegs.GetValue(0, static_cast<FL_ImportPeg::Row>(row), 4))
            << row;
    // Frame 4 lies at 0.04 times 5000. Frame 6 reaches 300, so the held value ends as soon as the
    // placement is back.
    EXPECT_NEAR(track.pegs.GetValue(0, FL_ImportPeg::kX, 4), 200.0, 1e-3);
    EXPECT_NEAR(track.pegs.GetValue(0, FL_ImportPeg::kX, 6), 300.0, 1e-3);
    // The absent frame still takes an entry, which keeps the index into a row equal to the frame
    // number.
    EXPECT_EQ(track.pegs.GetRow(0, FL_ImportPeg::kX).size(), 7u);
}

}  // namespace fl_import_peg_test
