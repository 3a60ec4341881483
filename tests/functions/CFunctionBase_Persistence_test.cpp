/*
 * Checks the byte layout of stored functions by comparing against streams built by hand, and reads
 * such streams back under several format versions. A stream is a key count, one record for each
 * key, then the default value; spline records add two handles. The version passed to LoadFrom
 * decides which fields are expected, so the builder and the reader must agree on it. Bad input
 * must raise DB_Exception and leave the function's earlier content in place.
 */
#include "FunctionTestSupport.h"

#include "functions/CInterpolation.h"
#include "functions/CSpline.h"
#include "functions/CVelocityBased.h"
#include "functions/FN_RegisterFunctionTypes.h"

#include "persistence/CPersistentTypeBase.h"
#include "persistence/DB_Exception.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Key records of the common form: frame, value, reserved, index and (from 53) hold.
ByteWriter& CommonKey(ByteWriter& w, float frame, float value, std::int16_t index, std::optional<bool> hold) {
    // The zero between value and index is the reserved field; without it every later field would
    // be read two bytes early.
    w.Float(frame).Float(value).Int16(0).Int16(index);
    // An empty optional writes no byte at all, which differs from writing a hold of false.
    if (hold) w.Byte(*hold ? 1 : 0);
    return w;
}

// Checks the message key as well as the type, so a stream that fails for another reason, such as
// ending early, does not pass as refused data.
template <class F>
void ExpectUnexpectedData(F&& read) {
    try {
        read();
        // ADD_FAILURE only records the failure, so a read that wrongly succeeds is reported
        // without stopping the caller's loop over the remaining cases.
        ADD_FAILURE() << "no exception";
    } catch (const DB_Exception& e) {
        EXPECT_EQ(e.GetKey(), "IDS_DB_UNEXPECTED_DATA");
    }
}

}  // namespace

TEST(CFunctionBasePersistence, KeyRecordsAreFloatFrameValueReservedIndexAndHold) {
    CInterpolation function(2.5f);
    AddKeys(function, {{1.5, -3}, {4, 8, true}});
    // A nonzero reserved value on the second key shows that the field is really stored and not
    // written as a constant zero.
    function.EditKey(1, [](CFunctionPoint& key) { key.SetReserved(7); });
    ByteWriter expected;
    expected.Int32(2);
    expected.Float(1.5f).Float(-3.0f).Int16(0).Int16(0).Byte(0);
    expected.Float(4.0f).Float(8.0f).Int16(7).Int16(1).Byte(1);
    // The default value follows the last key record, so it can only be found once every record has
    // been read at its exact size.
    expected.Float(2.5f);
    EXPECT_EQ(StoredBytes(function), expected.Bytes());
}

TEST(CFunctionBasePersistence, EveryKindReadsBackWhatItStores) {
    CSpline spline(1.0f, 0, 2.0, 12, 7.0, false);
    spline.AddKey(false, true, 5, 3.0, true);
    spline.SetNoHold(false);
    // Starts with a different default, 9, so that finding 1 afterwards proves it came from the
    // stream.
    CSpline splineCopy(9.0f);
    LoadFrom(splineCopy, StoredBytes(spline), DB_Archive::kCurrentVersion);
    EXPECT_EQ(StoredBytes(splineCopy), StoredBytes(spline));
    EXPECT_EQ(splineCopy.GetDefaultValue(), 1.0f);
    EXPECT_TRUE(splineCopy.GetKeys()[1]->IsHold());
    // Handle positions are stored as floats, so the original double is narrowed before the exact
    // comparison.
    EXPECT_EQ(splineCopy.GetKeys()[0]->GetOutHandle()->x, static_cast<float>(spline.GetKeys()[0]->GetOutHandle()->x));

    CVelocityBased velocity;
    AddKeys(velocity, {{0, 0}, {10, 100}});
    CVelocityBased velocityCopy;
    LoadFrom(velocityCopy, StoredBytes(velocity), DB_Archive::kCurrentVersion);
    EXPECT_EQ(Values(velocityCopy), Values(velocity));
    EXPECT_EQ(velocityCopy.GetReference(), nullptr);
}

TEST(CFunctionBasePersistence, OlderVersionsLackTheHoldByteOrTheDefaultValue) {
    struct Case {
        std::int32_t version;
        bool holdByte;
        bool defaultValue;
        bool expectedHold;
        float expectedDefault;
    };
    // The cases sit on both sides of each format change: 53 brings the hold byte and 54 the
    // default value. A version without a default must leave the constructor's 4 alone.
    const std::vector<Case> cases = {
        {52, false, false, false, 4.0f},  // no hold byte: hold false; constructed default kept
        {53, true, false, true, 4.0f},    // hold byte, still no default value
        {54, true, true, true, -1.5f},
        {58, true, true, true, -1.5f},
    };
    for (const Case& c : cases) {
        ByteWriter w;
        w.Int32(2);
        // The first key holds and the second does not, so from 53 on the byte is present in both
        // records.
        CommonKey(w, 0.0f, 1.0f, 0, c.holdByte ? std::optional<bool>(true) : std::nullopt);
        CommonKey(w, 5.0f, 2.0f, 1, c.holdByte ? std::optional<bool>(false) : std::nullopt);
        if (c.defaultValue) w.Float(-1.5f);
        CInterpolation function(4.0f);
        LoadFrom(function, w.Bytes(), c.version);
        ASSERT_EQ(Frames(function), (std::vector<double>{0, 5})) << c.version;
        EXPECT_EQ(function.GetKeys()[0]->IsHold(), c.expectedHold) << c.version;
        EXPECT_EQ(function.GetDefaultValue(), c.expectedDefault) << c.version;
    }
}

TEST(CFunctionBasePersistence, IndicesOutOfOrderAreRenumbered) {
    ByteWriter w;
    w.Int32(3);
    // The stored indices 5, -2, 5 are negative, repeated and unordered, yet the frames rise. Such
    // a list is accepted, and the keys are numbered 0, 1, 2 in record order.
    CommonKey(w, 0.0f, 1.0f, 5, false);
    CommonKey(w, 1.0f, 2.0f, -2, false);
    CommonKey(w, 2.0f, 3.0f, 5, false);
    w.Float(0.0f);
    CVelocityBased function;
    LoadFrom(function, w.Bytes(), 58);
    EXPECT_EQ(Indices(function), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(function.FindKey(1)->GetValue(), 2.0);
}

TEST(CFunctionBasePersistence, DamagedKeyListsAreRefusedAndLeaveTheFunctionAsItWas) {
    // Builds a stream that is well formed apart from the two frames, so a refusal can only come
    // from them.
    auto twoKeys = [](float first, float second) {
        ByteWriter w;
        w.Int32(2);
        CommonKey(w, first, 1.0f, 0, false);
        CommonKey(w, second, 2.0f, 1, false);
        w.Float(0.0f);
        return w.Bytes();
    };
    const std::vector<std::vector<std::uint8_t>> refused = {
        twoKeys(5.0f, 5.0f),                      // equal frames
        twoKeys(5.0f, 1.0f),                      // decreasing frames
        twoKeys(std::nanf(""), 1.0f),             // a frame that is not a number
        twoKeys(0.0f, std::numeric_limits<float>::infinity()),
        ByteWriter().Int32(-1).Bytes(),           // negative count
    };
    for (const auto& bytes : refused) {
        // The key at frame 2 and the default 3 occur in none of the streams, so any partly applied
        // read would show.
        CInterpolation function(3.0f);
        AddKeys(function, {{2, 20}});
        ExpectUnexpectedData([&] { LoadFrom(function, bytes, 58); });
        EXPECT_EQ(Frames(function), std::vector<double>{2});
        EXPECT_EQ(function.GetDefaultValue(), 3.0f);
    }
    // Counts that the bytes cannot hold and streams that end early fail as the stream's end.
    const std::vector<std::vector<std::uint8_t>> truncated = {
        ByteWriter().Int32(1000000).Bytes(),
        ByteWriter().Int32(2000000000).Bytes(),
        [] {
            auto b = ByteWriter().Int32(1).Float(0).Float(1).Int16(0).Int16(0).Byte(0).Bytes();
            return b;  // the default value is missing
        }(),
    };
    for (const auto& bytes : truncated) {
        CInterpolation function;
        AddKeys(function, {{2, 20}});
        EXPECT_THROW(LoadFrom(function, bytes, 58), DB_Exception);
        EXPECT_EQ(Values(function), std::vector<double>{20});
    }
}

TEST(CFunctionBasePersistence, SplineKeysCarryBothHandlesInTheirRecord) {
    // Before version 53 the common record has no hold byte (nor the function a default value).
    for (const std::int32_t version : {52, 58}) {
        ByteWriter w;
        w.Int32(1);
        CommonKey(w, 3.0f, 4.0f, 0, version >= 53 ? std::optional<bool>(true) : std::nullopt);
        // Each handle is x, y and a 16-bit tag, with the out-handle first. The two differ in every
        // field, so swapping them on reading would be noticed.
        w.Float(5.0f).Float(6.0f).Int16(1);  // out-handle
        w.Float(1.0f).Float(2.0f).Int16(0);  // in-handle
        if (version >= 54) w.Float(0.0f);
        CSpline function;
        LoadFrom(function, w.Bytes(), version);
        const CFunctionPoint& key = *function.GetKeys()[0];
        EXPECT_EQ(key.GetFrame(), 3.0) << version;
        EXPECT_EQ(key.GetValue(), 4.0) << version;
        EXPECT_EQ(key.IsHold(), version >= 53) << version;
        EXPECT_EQ(key.GetOutHandle()->GetPosition(), C2DPoint(5, 6)) << version;
        EXPECT_EQ(key.GetOutHandle()->GetTag(), 1) << version;
        EXPECT_EQ(key.GetInHandle()->GetPosition(), C2DPoint(1, 2)) << version;
        EXPECT_EQ(key.GetInHandle()->GetTag(), 0) << version;
        // Storing writes the hold byte and the default value, so the shorter version 52 stream
        // could not match byte for byte.
        if (version == 58) {
            EXPECT_EQ(StoredBytes(function), w.Bytes());
        }
    }
}

TEST(CFunctionBasePersistence, KindsAreRegisteredUnderTheirTypeIds) {
    FN_RegisterFunctionTypes();
    // Registering a second time must neither fail nor change the ids looked up below.
    FN_RegisterFunctionTypes();
    EXPECT_EQ(FindPersistentTypeIdByName("SplineFunction"), std::optional<std::uint16_t>(300));
    EXPECT_EQ(FindPersistentTypeIdByName("VelocityBasedFunction"), std::optional<std::uint16_t>(303));
    EXPECT_EQ(FindPersistentTypeIdByName("InterpolationFunction"), std::optional<std::uint16_t>(304));

    CSpline spline(0.0f, 0, 1.0, 10, 2.0, false);
    DB_MemFile file;
    DB_Archive writer(&file, true);
    ASSERT_TRUE(writer.WriteObject(spline));
    // The writer leaves the file position after the object, so the reader has to start again from
    // the beginning.
    file.Rewind();
    DB_Archive reader(&file, true);
    // Only the base type is requested, so getting a CSpline back shows that the stream records the
    // kind.
    const std::unique_ptr<CFunctionBase> read = reader.ReadNewObjectOf<CFunctionBase>();
    ASSERT_NE(dynamic_cast<CSpline*>(read.get()), nullptr);
    EXPECT_EQ(Values(*read), (std::vector<double>{1, 2}));
}
