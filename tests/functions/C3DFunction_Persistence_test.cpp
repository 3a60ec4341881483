/*
 * Checks how 3D paths are read from and written to storage. Streams are put together byte by byte
 * for several format versions and loaded into CCatmullCurve and C3DInterpolation, and stored paths
 * are read back and compared. Damaged streams must throw and leave the path with the points it had
 * before. The last test ties editing to storage: points locked beyond a neighbour must still give
 * a stream that loads.
 */
#include "FunctionTestSupport.h"
#include "PathTestSupport.h"

#include "functions/C3DInterpolation.h"
#include "functions/CCatmullCurve.h"
#include "functions/CCatmullPoint.h"
#include "functions/FN_RegisterFunctionTypes.h"

#include "persistence/CPersistentTypeBase.h"
#include "persistence/DB_Exception.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Writes the double's bit pattern as two 32-bit halves, the low one first: 1.0 becomes 0 and then
// 0x3FF00000.
ByteWriter& Double(ByteWriter& w, double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, 8);
    w.Int32(static_cast<std::int32_t>(bits & 0xFFFFFFFFu)).Int32(static_cast<std::int32_t>(bits >> 32));
    return w;
}

// A point record: position, index, frame, frame-fixed, key-frame and (from 53) constant.
ByteWriter& PointRecord(ByteWriter& w, float x, std::int16_t index, double frame, bool constantByte, bool catmull) {
    // Only x varies between records; y and z stay 0, so an expected position is simply (x, 0, 0).
    w.Float(x).Float(0).Float(0).Int16(index);
    Double(w, frame);
    w.Byte(1).Byte(1);
    if (constantByte) w.Byte(1);
    // Catmull points carry three more floats. The first is non-zero and is read back as the
    // tension, which shows that the reader is still aligned at the end of the record.
    if (catmull) w.Float(0.5f).Float(0).Float(0);
    return w;
}

// The version decides which fields are present, and catmull which of the two classes the stream is
// for.
struct VersionCase {
    std::int32_t version;
    bool catmull;
};

// The defaults give two valid points at frames 0 and 10. Tests of damaged data replace just the
// second point's frame or x, so the rest of the stream stays well formed.
std::vector<std::uint8_t> PathBytes(const VersionCase& c, double secondFrame = 10.0, float secondX = 2.0f) {
    ByteWriter w;
    w.Int32(2);
    PointRecord(w, 1, 0, 0.0, c.version >= 53, c.catmull);
    PointRecord(w, secondX, 1, secondFrame, c.version >= 53, c.catmull);
    w.Byte(0);                                     // spare flag
    // Streams before 32 hold no resolution, so the path must keep its own: 40 for the Catmull
    // curve and 1 for the interpolation in the test below.
    if (c.version >= 32) w.Int16(7);               // resolution
    else w.Int32(-1).Int32(-1);                    // two values read and dropped
    if (c.version >= 54) w.Float(4).Float(5).Float(6);  // default position
    if (c.catmull && c.version < 32) Double(w, 1.5);
    if (c.catmull && c.version >= 52) w.Byte(1);   // constant Z
    return w.Bytes();
}

}  // namespace

TEST(C3DFunctionPersistence, EachVersionReadsItsOwnFields) {
    // What a stream of the given version must produce. The rows 51, 52, 53 and 54 straddle the
    // points where constant Z, the constant byte and the default position come in; 31 and 51 do
    // the same for the resolution.
    struct Expected {
        std::int32_t version;
        bool constant;
        std::int16_t catmullResolution;
        std::int16_t pivotResolution;
        C3DPoint defaultPosition;
        bool constantZ;
    };
    // Differs from the (4, 5, 6) in the stream, so a default that was kept can be told from one
    // that was read.
    const C3DPoint home(9, 9, 9);
    const std::vector<Expected> cases = {
        {31, false, 40, 1, home, false},
        {51, false, 7, 7, home, false},
        {52, false, 7, 7, home, true},
        {53, true, 7, 7, home, true},
        {54, true, 7, 7, C3DPoint(4, 5, 6), true},
        {58, true, 7, 7, C3DPoint(4, 5, 6), true},
    };
    for (const Expected& e : cases) {
        CCatmullCurve motion(home);
        LoadFrom(motion, PathBytes({e.version, true}), e.version);
        EXPECT_EQ(PathFrames(motion), (std::vector<double>{0, 10})) << e.version;
        EXPECT_EQ(motion.GetPoint(1)->IsConstant(), e.constant) << e.version;
        EXPECT_EQ(motion.GetResolution(), e.catmullResolution) << e.version;
        EXPECT_EQ(motion.GetDefaultPosition(), e.defaultPosition) << e.version;
        EXPECT_EQ(motion.GetOptionFlag(), e.constantZ) << e.version;
        EXPECT_FLOAT_EQ(static_cast<const CCatmullPoint&>(*motion.GetPoint(1)).GetTension(), 0.5f);

        // Starts with points of its own at frames 0 and 5, so the position check below also shows
        // that loading replaces them.
        C3DInterpolation pivot(home, 0, C3DPoint(), 5, C3DPoint());  // resolution 1
        LoadFrom(pivot, PathBytes({e.version, false}), e.version);
        EXPECT_EQ(pivot.GetResolution(), e.pivotResolution) << e.version;
        EXPECT_EQ(pivot.GetPoint(1)->GetPosition(), C3DPoint(2, 0, 0)) << e.version;
    }
}

TEST(C3DFunctionPersistence, PathsReadBackWhatTheyStore) {
    CCatmullCurve motion(C3DPoint(1, 2, 3), 0, C3DPoint(4, 5, 6), 12, C3DPoint(7, 8, 9), nullptr);
    motion.SetConstantZ(true);
    AddPoints(motion, {{6, C3DPoint(1, 1, 1), false, true}});
    CCatmullCurve copy;
    LoadFrom(copy, StoredBytesOf(motion), 58);
    // Comparing the stored bytes covers the stored fields at once, without a getter for each.
    EXPECT_EQ(StoredBytesOf(copy), StoredBytesOf(motion));
    EXPECT_TRUE(copy.IsDirty());

    // Has to come before ReadNewObjectOf, which must find the class to create from what the stream
    // says.
    FN_RegisterFunctionTypes();
    EXPECT_EQ(FindPersistentTypeIdByName("CatmullCurve"), std::optional<std::uint16_t>(301));
    EXPECT_EQ(FindPersistentTypeIdByName("3DInterpolation"), std::optional<std::uint16_t>(302));
    C3DInterpolation pivot(C3DPoint(), 0, C3DPoint(1, 0, 0), 4, C3DPoint(2, 0, 0));
    DB_MemFile file;
    DB_Archive writer(&file, true);
    ASSERT_TRUE(writer.WriteObject(pivot));
    // The writer leaves the file position at the end, so reading has to start over.
    file.Rewind();
    DB_Archive reader(&file, true);
    const std::unique_ptr<C3DFunction> read = reader.ReadNewObjectOf<C3DFunction>();
    ASSERT_NE(dynamic_cast<C3DInterpolation*>(read.get()), nullptr);
    // Frame 2 is halfway between x = 1 at frame 0 and x = 2 at frame 4.
    EXPECT_EQ(read->Evaluate(2), C3DPoint(1.5f, 0, 0));
}

TEST(C3DFunctionPersistence, DamagedPointListsAreRefused) {
    // NaN needs a row of its own because comparisons with it are false, so a plain check for
    // falling frames would let it pass.
    const std::vector<std::vector<std::uint8_t>> refused = {
        PathBytes({58, true}, -1.0),                                       // frames fall
        PathBytes({58, true}, std::numeric_limits<double>::quiet_NaN()),
        PathBytes({58, true}, 1e12),                                       // beyond any scene
        PathBytes({58, true}, 10.0, std::numeric_limits<float>::infinity()),  // a position
    };
    for (const auto& bytes : refused) {
        CCatmullCurve path;
        // A point from before the load: after the refusal it must still be there, alone.
        AddPoints(path, {{3, C3DPoint(1, 1, 1)}});
        try {
            LoadFrom(path, bytes, 58);
            ADD_FAILURE() << "no exception";
        } catch (const DB_Exception& e) {
            EXPECT_EQ(e.GetKey(), "IDS_DB_UNEXPECTED_DATA");
        }
        EXPECT_EQ(PathFrames(path), std::vector<double>{3});
    }
    // Equal frames are legal: points after a constant key share its frame.
    CCatmullCurve equal;
    LoadFrom(equal, PathBytes({58, true}, 0.0), 58);
    EXPECT_EQ(PathFrames(equal), (std::vector<double>{0, 0}));
    // Counts beyond the bytes that follow, and streams that end early.
    const std::vector<std::uint8_t> whole = PathBytes({58, false});
    // A count of 100000 with nothing behind it, a negative count, and a stream cut 3 bytes short.
    // The cut falls in the last float of the default position, so both points are complete by then
    // and must still not replace the old one.
    for (const auto& bytes : {ByteWriter().Int32(100000).Bytes(), ByteWriter().Int32(-3).Bytes(),
                              std::vector<std::uint8_t>(whole.begin(), whole.end() - 3)}) {
        C3DInterpolation path(C3DPoint(), 0, C3DPoint(1, 0, 0));
        EXPECT_THROW(LoadFrom(path, bytes, 58), DB_Exception);
        EXPECT_EQ(PathFrames(path), std::vector<double>{0});
    }
}

// Locking a point in time or space at a frame beyond a neighbour keeps the points in order, so
// the stored path still reads back.
TEST(C3DFunctionPersistence, ALockedPointIsHeldBetweenItsNeighbours) {
    CCatmullCurve motion(C3DPoint(0, 0, 0), 0, C3DPoint(9, 0, 0), 10, C3DPoint(0, 0, 0), nullptr);
    AddPoints(motion, {{5, C3DPoint(4, 4, 0)}});
    const std::int16_t middle = motion.GetPoint(1)->GetIndex();
    // Frame 12.5 lies beyond the last point, so the locked point stops at that neighbour's frame,
    // 10.
    motion.SetFrameFixed(middle, 12.5, true);
    EXPECT_EQ(motion.GetPoint(1)->GetFrame(), 10.0);
    motion.SetKeyFrame(middle, -3.0, true);
    EXPECT_EQ(motion.GetPoint(1)->GetFrame(), 0.0);
    // Inside its neighbours a key goes down to the whole frame: 7.6 gives 7, not 8.
    motion.SetKeyFrame(middle, 7.6, true);
    EXPECT_EQ(motion.GetPoint(1)->GetFrame(), 7.0);
    // Held at 10 again, the point shares its frame with the last one; equal frames are accepted on
    // loading.
    motion.SetFrameFixed(middle, 11.0, true);
    CCatmullCurve copy;
    EXPECT_NO_THROW(LoadFrom(copy, StoredBytesOf(motion), 58));
    EXPECT_EQ(copy.GetPoint(1)->GetFrame(), 10.0);
}
