/*
 * A pressure profile is a list of pressure samples ordered by position, plus a last position. The
 * tests build profiles with Append or by reading an archive, then check interpolation, smoothing,
 * normalising and the stored form. The two ways of building differ: Append may merge samples or
 * rewrite the first one, while Read takes them as stored.
 */
#include "geometry/GR_PressureProfileArchive.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_Exception.h"
#include "persistence/DB_MemFile.h"

#include <gtest/gtest.h>

namespace {

GR_PressureProfile Profile(std::initializer_list<GR_PressureSample> samples) {
    GR_PressureProfile profile;
    for (const GR_PressureSample& s : samples) profile.Append(s.pressure, s.position);
    return profile;
}

}  // namespace

TEST(GR_PressureProfile, EvaluatesByInterpolationWithTheEndsHeld) {
    GR_PressureProfile profile;
    profile.Append(1.0F, 0.0F);
    profile.Append(0.5F, 10.0F);  // below 1, second sample: the start pressure 1 is replaced
    ASSERT_EQ(profile.GetSamples()[0].pressure, 0.5F);
    const GR_PressureProfile kept = [] {  // built directly, as read from a stream
        GR_PressureProfile p;
        DB_MemFile file;
        DB_Archive writer(&file, true);
        // The stream holds the sample count, then pressure and position for each sample, then the
        // last position. Append would have turned the leading 1 into 0.5, so the sloping profile
        // has to come from here.
        writer.WriteInt32(2).WriteFloat(1.0F).WriteFloat(0.0F).WriteFloat(0.5F).WriteFloat(10.0F).WriteFloat(10.0F);
        DB_Archive reader(&file, true);
        p.Read(reader);
        return p;
    }();
    struct Case {
        float x;
        float expected;
    };
    // At 5, halfway from 0 to 10, the pressure is halfway from 1 to 0.5, which is 0.75. The
    // positions 20 and -3 lie outside and take the nearer end's pressure.
    for (const Case c : {Case{5.0F, 0.75F}, Case{20.0F, 0.5F}, Case{-3.0F, 1.0F}, Case{0.0F, 1.0F}, Case{10.0F, 0.5F}}) {
        SCOPED_TRACE(c.x);
        EXPECT_FLOAT_EQ(kept.Evaluate(c.x), c.expected);
        for (std::int32_t hint : {-1, 0, 1, 5, -7}) {  // stale hints still give the right value
            std::int32_t h = hint;
            EXPECT_FLOAT_EQ(kept.Evaluate(c.x, h), c.expected);
        }
    }
    const GR_PressureProfile one = Profile({{0.3F, 4.0F}});
    for (const float x : {-1.0F, 0.0F, 4.0F, 100.0F}) EXPECT_EQ(one.Evaluate(x), 0.3F);
    EXPECT_EQ(GR_PressureProfile().Evaluate(3.0F), 1.0F);  // no samples: the start pressure
    const GR_PressureProfile late = Profile({{0.2F, 2.0F}, {0.4F, 4.0F}});
    // The slope is (0.4 - 0.2) / (4 - 2) = 0.1 per unit, so one unit before the first sample gives
    // 0.2 - 0.1.
    EXPECT_FLOAT_EQ(late.Evaluate(1.0F), 0.1F);  // extrapolated along the first interval
}

TEST(GR_PressureProfile, AppendMergesEqualPositionsAndReplacesTheStartPressure) {
    const GR_PressureProfile merged = Profile({{0.4F, 0.0F}, {0.6F, 0.0F}});
    ASSERT_EQ(merged.GetSamples().size(), 1U);
    EXPECT_EQ(merged.GetSamples()[0].pressure, 0.6F);
    const GR_PressureProfile replaced = Profile({{1.0F, 0.0F}, {0.3F, 2.0F}});
    EXPECT_EQ(replaced.GetSamples(), (std::vector<GR_PressureSample>{{0.3F, 0.0F}, {0.3F, 2.0F}}));
    // Here the second sample is still 1, so the drop comes with the third and the start keeps its
    // pressure.
    const GR_PressureProfile third = Profile({{1.0F, 0.0F}, {1.0F, 1.0F}, {0.3F, 2.0F}});
    EXPECT_EQ(third.GetSamples()[0].pressure, 1.0F);
}

TEST(GR_PressureProfile, SmoothingAndNormalising) {
    GR_PressureProfile profile = Profile({{0.0F, 0.0F}, {1.0F, 1.0F}, {1.0F, 2.0F}, {1.0F, 3.0F}});
    profile.Smooth(1, 1);
    // A plain average would leave the start below 1, so the leading 0 has to take its neighbour's
    // pressure before averaging.
    for (const GR_PressureSample& s : profile.GetSamples()) EXPECT_EQ(s.pressure, 1.0F);
    GR_PressureProfile ramp = Profile({{0.5F, 0.0F}, {0.2F, 1.0F}, {0.8F, 2.0F}});
    ramp.Smooth(1, 1);  // (0.2, 0.2, 0.8) averaged with clamped ends
    EXPECT_FLOAT_EQ(ramp.GetSamples()[0].pressure, 0.2F);
    // (0.2 + 0.2 + 0.8) / 3 = 0.4. At the last sample the end value counts twice: (0.2 + 0.8 +
    // 0.8) / 3 = 0.6.
    EXPECT_FLOAT_EQ(ramp.GetSamples()[1].pressure, 0.4F);
    EXPECT_FLOAT_EQ(ramp.GetSamples()[2].pressure, 0.6F);
    GR_PressureProfile zero = Profile({{0.0F, 5.0F}});
    zero.Smooth(1, 1);
    EXPECT_EQ(zero.GetSamples()[0].pressure, 1.0F);

    ramp.Normalize();
    // Positions are divided by the last one, here 2, so 1 becomes 0.5.
    EXPECT_EQ(ramp.GetSamples()[1].position, 0.5F);
    EXPECT_EQ(ramp.GetLastPosition(), 1.0F);
    GR_PressureProfile flat = Profile({{0.5F, 0.0F}});
    flat.Normalize();
    // With a last position of 0 there is nothing to scale by, and the positions must stay 0 rather
    // than become NaN.
    EXPECT_EQ(flat.GetLastPosition(), 0.0F);
    EXPECT_EQ(flat.GetSamples()[0].position, 0.0F);
}

TEST(GR_PressureProfile, TheArchiveFormAppendsAndATruncatedStreamChangesNothing) {
    const GR_PressureProfile stored = Profile({{0.5F, 0.0F}, {0.7F, 3.0F}});
    DB_MemFile file;
    DB_Archive writer(&file, true);
    stored.Write(writer);
    ASSERT_EQ(file.GetSize(), 4 + 2 * 8 + 4);
    const std::vector<std::uint8_t> bytes(file.GetData(), file.GetData() + file.GetSize());

    GR_PressureProfile target = Profile({{0.9F, 0.0F}});
    {
        DB_Archive reader(&file, true);
        target.Read(reader);
    }
    // One old sample plus two read ones. The old sample and the first read one are both at
    // position 0, yet they are not merged as Append would do.
    ASSERT_EQ(target.GetSamples().size(), 3U);
    EXPECT_EQ(target.GetSamples()[2], (GR_PressureSample{0.7F, 3.0F}));
    EXPECT_EQ(target.GetLastPosition(), 3.0F);

    // The cuts run from 0 to 23 of the 24 bytes. At 20 both samples are complete and only the last
    // position is missing, so Read may not touch the profile until everything has been read.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        DB_MemFile cut;
        cut.Write(bytes.data(), length);
        DB_Archive reader(&cut, true);
        GR_PressureProfile before = Profile({{0.9F, 0.0F}});
        const GR_PressureProfile copy = before;
        EXPECT_THROW(before.Read(reader), DB_Exception);
        EXPECT_EQ(before, copy);
    }
    DB_MemFile huge;
    DB_Archive hugeWriter(&huge, true);
    // The count claims 2147483647 samples with no data behind it; this must end in the same
    // DB_Exception as a short stream, not in a failed allocation.
    hugeWriter.WriteInt32(0x7FFFFFFF);
    DB_Archive hugeReader(&huge, true);
    GR_PressureProfile refused;
    EXPECT_THROW(refused.Read(hugeReader), DB_Exception);
}
