/*
 * Checks that drawing calls on a VS_CanvasObjBuilder have the same meaning whether they take
 * effect at once or are recorded between BeginObject() and EndObject(). A recorded VS_CanvasObj
 * holds arrays of vertices, colours, indices and textures, plus a byte stream of records that
 * refer to those arrays by start and count. Draw() replays the stream onto a canvas.
 * RecordingCanvas logs the calls it receives, so tests either read the records directly or compare
 * the logs.
 */
#include "canvas/VS_CanvasObjBuilder.h"

#include "bitmap/BM_PixelMap.h"
#include "platform/PR_Preferences.h"
#include "canvas/VS_CanvasObj.h"
#include "tests/support/RecordingCanvas.h"
#include "tests/support/RecordingContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Record = VS_CanvasRecord;
using Builder = VS_CanvasObjBuilder;

constexpr CM_ColorRGBA kBuilderRed{255, 0, 0, 255};

std::vector<std::int32_t> KindsOf(const VS_CanvasObj& object) {
    std::vector<std::int32_t> kinds;
    for (const VS_CanvasRecord& r : object.GetRecords()) kinds.push_back(r.GetKind());
    return kinds;
}

// Adds vertices only; the caller opens and ends the primitive. The three points therefore serve
// fans and strips as well as triangles.
void AddTriangle(Builder& b, float x) {
    b.AddVertex({x, 0, 0});
    b.AddVertex({x + 1, 0, 0});
    b.AddVertex({x, 1, 0});
}

// Adds nothing to its base: the tests need a texture reference that is not null, and no image
// behind it.
class BuilderTextureStub : public VS_CanvasTextureObj {};

}  // namespace

TEST(VS_CanvasObjBuilder, EndPrimitiveColours) {
    RecordingCanvas canvas;
    canvas.logDraws = true;
    // Immediate, no colour added: the current colour, bound once for all vertices.
    canvas.AddColor(kBuilderRed);
    canvas.BeginTriangles();
    AddTriangle(canvas, 0);
    canvas.EndPrimitive();
    const auto bound = CallsNamed(canvas, "SetVertexArrayColor");
    ASSERT_EQ(bound.size(), 1U);
    // The vertex count comes first, then the four channels: one bind covers all three vertices.
    EXPECT_EQ(bound[0].args, (std::vector<double>{3, 255, 0, 0, 255}));
    EXPECT_EQ(CallsNamed(canvas, "DrawArrays").at(0).args[1], 3.0);
    EXPECT_EQ(canvas.GetOpenType(), 0);

    // Per-vertex object: the current colour once per vertex.
    ASSERT_TRUE(canvas.BeginObject(true));
    canvas.BeginTriangleFan();
    AddTriangle(canvas, 0);
    canvas.EndPrimitive();
    const UT_SharePtr<VS_CanvasObj> perVertex = canvas.EndObject();
    ASSERT_EQ(perVertex->GetColors(), (std::vector<CM_ColorRGBA>(3, kBuilderRed)));
    // Field 5 of an array record is its colour count.
    EXPECT_EQ(perVertex->GetRecords()[0].Int(5), 3);

    // Blue-first canvas: red and blue change places on the way in.
    canvas.SetBlueFirst(true);
    canvas.BeginObject(false);
    canvas.BeginLineStrip();
    canvas.AddColor(CM_ColorRGBA(1, 2, 3, 4));
    canvas.AddVertex({});
    canvas.EndPrimitive();
    const UT_SharePtr<VS_CanvasObj> swapped = canvas.EndObject();
    EXPECT_EQ(swapped->GetColors(), std::vector<CM_ColorRGBA>{CM_ColorRGBA(3, 2, 1, 4)});
    // The exchange happens when the colour is added, so the canvas's current colour is already in
    // the swapped order, not just the recorded one.
    EXPECT_EQ(canvas.GetCurrentColor(), CM_ColorRGBA(3, 2, 1, 4));
}

TEST(VS_CanvasObjBuilder, EndPrimitiveCountsTexturesAndIndices) {
    RecordingCanvas canvas;
    const VS_CanvasTextureRef texture(new BuilderTextureStub);
    canvas.BeginObject(false);
    // No vertices: a count of 0.
    canvas.BeginLines();
    canvas.EndPrimitive();
    // A texture appended before the begin is not used, coordinates or not.
    canvas.SetTexture(texture);
    canvas.BeginTriangles();
    AddTriangle(canvas, 0);
    // These coordinates are stored even though the primitive stays untextured, and so the next
    // primitive's coordinates start at 3.
    for (int i = 0; i < 3; ++i) canvas.AddTexCoord(0, 0);
    canvas.EndPrimitive();
    // One appended after the begin is.
    canvas.BeginTriangles();
    canvas.SetTexture(texture);
    AddTriangle(canvas, 5);
    canvas.EndPrimitive();
    // Shared base at 6 vertices; a further triangle moves the vertex count to 9, and the
    // indices still count from 6.
    canvas.SetIndexBase();
    canvas.BeginTriangles();
    AddTriangle(canvas, 9);
    canvas.EndPrimitive();
    canvas.BeginIndexedTriangles();
    // Stored as 6, 7 and 8: the base is added as the index goes in, so the recorded indices are
    // absolute.
    for (std::int32_t i : {0, 1, 2}) canvas.AddIndex(i);
    canvas.EndPrimitive();
    canvas.ClearIndexBase();
    // Without the base, indices count from the primitive's vertex start (the vertex count).
    canvas.BeginIndexedTriangles();
    AddTriangle(canvas, 20);
    // Nine vertices existed when this primitive began, so 0, 1 and 2 are stored as 9, 10 and 11,
    // the triangle just added.
    for (std::int32_t i : {0, 1, 2}) canvas.AddIndex(i);
    canvas.EndPrimitive();
    const UT_SharePtr<VS_CanvasObj> object = canvas.EndObject();

    const std::vector<VS_CanvasRecord> records = object->GetRecords();
    ASSERT_EQ(records.size(), 6U);
    struct Expect {
        std::int32_t kind;
        std::vector<std::int32_t> fields;
    };
    // Arrays: vertex count, vertex start, coordinate start, texture index, colour start, colour
    // count. Indexed: index count, index start, colour start, colour count.
    const Expect expected[] = {
        {Builder::kLines, {0, 0, 0, 0, 0, 1}},          {Builder::kTriangles, {3, 0, 0, 0, 1, 1}},
        {Builder::kTriangles, {3, 3, 3, 2, 2, 1}},      {Builder::kTriangles, {3, 6, 3, 0, 3, 1}},
        {Builder::kIndexedTriangles, {3, 0, 4, 1}},     {Builder::kIndexedTriangles, {3, 3, 5, 1}},
    };
    for (std::size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].GetKind(), expected[i].kind) << i;
        // Only the listed fields are compared: six for array records and four for indexed ones.
        for (std::size_t f = 0; f < expected[i].fields.size(); ++f)
            EXPECT_EQ(records[i].Int(static_cast<int>(f)), expected[i].fields[f]) << i << " field " << f;
    }
    EXPECT_EQ(object->GetIndices(), (std::vector<std::int32_t>{6, 7, 8, 9, 10, 11}));
    // Entry 0 holds no texture and is what untextured records refer to. The two SetTexture calls
    // added entries 1 and 2, and only entry 2 is named by a record.
    ASSERT_EQ(object->GetTextures().size(), 3U);
    EXPECT_FALSE(object->GetTextures()[0].texture);
    EXPECT_TRUE(object->GetTextures()[2].pinned);

    // Drawn at once: the texture appended before the begin leaves the primitive untextured.
    canvas.logDraws = true;
    for (bool before : {true, false}) {
        // Drops the calls of the round before, so that at(0) below finds this round's draw.
        canvas.Clear();
        if (before) canvas.SetTexture(texture);
        canvas.BeginTriangles();
        if (!before) canvas.SetTexture(texture);
        AddTriangle(canvas, 0);
        for (int i = 0; i < 3; ++i) canvas.AddTexCoord(0, 0);
        canvas.EndPrimitive();
        EXPECT_EQ(CallsNamed(canvas, "DrawArrays").at(0).args[3], before ? 0.0 : 1.0);
    }
}

TEST(VS_CanvasObjBuilder, RecordsKeepTheirSizesInALittleEndianStreamThatDoubles) {
    RecordingCanvas canvas;
    canvas.BeginObject(false);
    struct Step {
        std::int32_t kind;
        std::size_t size;
        void (*record)(RecordingCanvas&);
    };
    // A size is 4 bytes for the kind plus 4 for each field. A group has two corners of three
    // floats, an id, flags and an end offset: 4 + 24 + 12 = 40. A matrix record is 4 + 64 = 68.
    // The texture fill has two corners, two integers and a matrix: 4 + 24 + 8 + 64 = 100.
    const Step steps[] = {
        {Record::kGroup, 40, [](RecordingCanvas& c) { c.BeginGroup({}, {1, 1, 0}, 7, 3); }},
        {Record::kEndGroup, 4, [](RecordingCanvas& c) { c.EndGroup(); }},
        {Record::kPushMatrices, 4, [](RecordingCanvas& c) { c.PushMatrices(); }},
        {Record::kPopMatrices, 4, [](RecordingCanvas& c) { c.PopMatrices(); }},
        {Record::kMultiplyModelView, 68, [](RecordingCanvas& c) { c.MultiplyModelView(VS_Matrix4::MakeIdentity()); }},
        {Record::kModelView, 68, [](RecordingCanvas& c) { c.SetModelViewMatrix(VS_Matrix4::MakeIdentity()); }},
        {Record::kMultiplyProjection, 68, [](RecordingCanvas& c) { c.MultiplyProjection(VS_Matrix4::MakeIdentity()); }},
        {Record::kProjection, 68, [](RecordingCanvas& c) { c.SetProjectionMatrix(VS_Matrix4::MakeIdentity()); }},
        {Record::kPushState, 4, [](RecordingCanvas& c) { c.PushState(); }},
        {Record::kPopState, 4, [](RecordingCanvas& c) { c.PopState(); }},
        {Record::kDepthFunc, 8, [](RecordingCanvas& c) { c.SetDepthFuncRecordable(1); }},
        {Record::kBlending, 8, [](RecordingCanvas& c) { c.SetBlending(false); }},
        {Record::kExtraFlag, 8, [](RecordingCanvas& c) { c.SetExtraFlagRecordable(true); }},
        {Record::kLineWidth, 8, [](RecordingCanvas& c) { c.SetLineWidth(2.5f); }},
        {Record::kPointSize, 8, [](RecordingCanvas& c) { c.SetPointSizeRecordable(3.0f); }},
        {Record::kAntialiasing, 8, [](RecordingCanvas& c) { c.SetAntialiasingRecordable(true); }},
        {Record::kBlendMode, 8, [](RecordingCanvas& c) { c.SetBlendModeRecordable(2); }},
        {Record::kBeginClip, 8, [](RecordingCanvas& c) { c.BeginClipRecordable(true); }},
        {Record::kEndClip, 4, [](RecordingCanvas& c) { c.EndClipRecordable(); }},
        {Record::kShaderDraw, 32, [](RecordingCanvas& c) { c.RecordShaderDraw(4, {}, {1, 1, 1}); }},
        {Record::kEndClipDefinition, 4, [](RecordingCanvas& c) { c.EndClipDefinitionRecordable(); }},
        {Builder::kIndexedFan, 28, [](RecordingCanvas& c) { c.BeginIndexedFan(); c.EndPrimitive(); }},
        {Builder::kLineStrip, 28, [](RecordingCanvas& c) { c.BeginLineStrip(); c.EndPrimitive(); }},
        {Builder::kPoints, 28, [](RecordingCanvas& c) { c.BeginPoints(); c.EndPrimitive(); }},
        {Builder::kScreenPoints, 16, [](RecordingCanvas& c) { c.BeginScreenPoints(); c.EndPrimitive(); }},
        {Record::kTextureFill, 100,
         [](RecordingCanvas& c) { c.RecordBeginTextureFill({}, {1, 1, 0}, 9, 0, VS_Matrix4::MakeIdentity()); }},
        {Record::kDrawTextureFill, 4, [](RecordingCanvas& c) { c.RecordDrawTextureFill(); }},
        {Builder::kPolygon, 12, [](RecordingCanvas& c) { c.BeginPolygon(); c.EndPrimitive(); }},
        {Builder::kPolygonContour, 12, [](RecordingCanvas& c) { c.BeginPolygonContour(); c.EndPrimitive(); }},
        {Record::kHook8, 28, [](RecordingCanvas& c) { c.ExtraHook8Recordable({}, {1, 2, 3}); }},
        {Record::kHook1, 4, [](RecordingCanvas& c) { c.ExtraHook1Recordable(); }},
        {Record::kHook2, 4, [](RecordingCanvas& c) { c.ExtraHook2Recordable(); }},
        {Record::kHook5, 4, [](RecordingCanvas& c) { c.ExtraHook5Recordable(); }},
        {Record::kHook3, 4, [](RecordingCanvas& c) { c.ExtraHook3Recordable(); }},
        {Record::kHook4, 4, [](RecordingCanvas& c) { c.ExtraHook4Recordable(); }},
        {Record::kHook6, 8, [](RecordingCanvas& c) { c.ExtraHook6Recordable(kBuilderRed); }},
        {Record::kHook7, 8, [](RecordingCanvas& c) { c.ExtraHook7Recordable(kBuilderRed); }},
    };
    std::size_t used = 0;
    std::vector<std::int32_t> kinds;
    for (const Step& s : steps) {
        // The steps run in one recording, so the list of kinds checks their order and the sum of
        // sizes checks that nothing lies between the records.
        s.record(canvas);
        kinds.push_back(s.kind);
        used += s.size;
    }
    // An indexed line strip records nothing.
    canvas.BeginPrimitive(Builder::kIndexedLineStrip);
    canvas.EndPrimitive();
    const UT_SharePtr<VS_CanvasObj> object = canvas.EndObject();
    EXPECT_EQ(KindsOf(*object), kinds);
    EXPECT_EQ(object->GetStreamSize(), used);
    // 728 bytes in use: the capacity doubled from 512 to 1024.
    EXPECT_EQ(object->GetStreamCapacity(), 1024U);
    // Little-endian fields: the group's kind, its id and the offset of its end.
    const std::uint8_t* bytes = object->GetStreamData();
    EXPECT_EQ((std::vector<int>{bytes[0], bytes[1], bytes[2], bytes[3]}), (std::vector<int>{1, 0, 0, 0}));
    // Fields start after the 4-byte kind. The corners take fields 0 to 5, so field 6 is the id.
    EXPECT_EQ(bytes[4 + 6 * 4], 7);
    // Field 8 is the end offset. The group fills bytes 0 to 39 and its end record follows
    // directly, hence 40.
    EXPECT_EQ(bytes[4 + 8 * 4], 40);
    const VS_CanvasRecord hook6 = object->GetRecords()[kinds.size() - 2];
    // Red sits in the lowest byte and alpha in the highest, so opaque red reads 0xff0000ff.
    EXPECT_EQ(static_cast<std::uint32_t>(hook6.Int(0)), 0xff0000ffU);
    EXPECT_EQ(object->GetRecords()[13].Float(0), 2.5f);

    // Growth: twelve groups fit in 512 bytes, the thirteenth doubles the capacity.
    canvas.BeginObject(false);
    // The groups are left open on purpose: EndObject() has to write their end records itself.
    for (int i = 0; i < 12; ++i) canvas.BeginGroup({}, {}, i, 1);
    ASSERT_TRUE(canvas.IsRecording());
    const UT_SharePtr<VS_CanvasObj> twelve = canvas.EndObject();
    // Closing the twelve open groups took 48 bytes more: 528 in use.
    EXPECT_EQ(twelve->GetStreamSize(), 12U * 40U + 12U * 4U);
    EXPECT_EQ(twelve->GetStreamCapacity(), 1024U);
    // Appending straight to an object writes no end records, which shows the limit exactly: 12 x
    // 40 = 480 fits in 512, and 13 x 40 = 520 does not.
    VS_CanvasObj direct;
    for (int i = 0; i < 12; ++i) direct.Append(Record::kGroup);
    EXPECT_EQ(direct.GetStreamCapacity(), 512U);
    direct.Append(Record::kGroup);
    EXPECT_EQ(direct.GetStreamCapacity(), 1024U);
}

TEST(VS_CanvasObjBuilder, ANestedBeginObjectReportsAndStartsAgain) {
    RecordingCanvas canvas;
    canvas.BeginObject(false);
    canvas.BeginLineStrip();
    canvas.AddVertex({});
    canvas.EndPrimitive();
    // The message goes to standard output, so capturing starts just before the nested begin and
    // stops right after it.
    testing::internal::CaptureStdout();
    EXPECT_TRUE(canvas.BeginObject(false));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error... nested canvas obj...\n");
    canvas.BeginTriangles();
    canvas.EndPrimitive();
    const UT_SharePtr<VS_CanvasObj> object = canvas.EndObject();
    ASSERT_TRUE(object);
    // Only what came after the second begin; the first object is gone.
    EXPECT_EQ(KindsOf(*object), std::vector<std::int32_t>{Builder::kTriangles});
    EXPECT_TRUE(object->GetVertices().empty());
    EXPECT_FALSE(canvas.IsRecording());
    // With no recording under way, EndObject() answers an empty pointer.
    EXPECT_FALSE(canvas.EndObject());
}

TEST(VS_CanvasObjBuilder, GroupsAreCulledByOutcodesAndFlags) {
    RecordingCanvas canvas;
    // Identity matrices: the view is -1..1 on both axes.
    struct Case {
        const char* name;
        VS_Vec3 min;
        VS_Vec3 max;
        bool visible;
    };
    // A box is dropped only when all its corners lie beyond the same edge. The box around the view
    // has every corner outside, but no edge has them all on its far side, so it stays. The wide
    // box above has corners beyond the left and the right edge, yet all of them are above, so it
    // goes.
    const Case cases[] = {
        {"left of the view", {-3, -0.5f, 0}, {-2, 0.5f, 0}, false},
        {"straddling the left edge", {-2, -0.5f, 0}, {0.5f, 0.5f, 0}, true},
        {"above, wider than the view", {-3, 2, 0}, {3, 3, 0}, false},
        {"around the view", {-3, -3, 0}, {3, 3, 0}, true},
        {"beyond a corner", {2, 2, 0}, {3, 3, 0}, false},
        {"inside", {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(canvas.BeginGroup(c.min, c.max, 1, 1), c.visible) << c.name;
    // A scaled model-view brings the left box into view.
    VS_Matrix4 shrink;
    // At a quarter of the size, x from -3 to -2 becomes -0.75 to -0.5, which is inside the view.
    shrink.SetUniformScale(0.25f);
    canvas.SetModelViewMatrix(shrink);
    EXPECT_TRUE(canvas.BeginGroup(cases[0].min, cases[0].max, 1, 1));
    // The matrix must be back to identity, or the replay below would find the left group visible.
    canvas.SetModelViewMatrix(VS_Matrix4::MakeIdentity());

    // On replay: a group left of the view and one whose flags miss the mask are skipped with
    // everything in them, nested groups included; the straddling one is drawn.
    canvas.BeginObject(false);
    struct Recorded {
        VS_Vec3 min;
        VS_Vec3 max;
        std::int32_t flags;
        CM_ColorRGBA color;
    };
    const Recorded groups[] = {
        {{-3, -0.5f, 0}, {-2, 0.5f, 0}, 1, {1, 0, 0, 255}},
        {{-2, -0.5f, 0}, {0.5f, 0.5f, 0}, 1, {2, 0, 0, 255}},
        {{-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, 2, {3, 0, 0, 255}},
    };
    for (const Recorded& g : groups) {
        // The red value doubles as the group's id, so a colour found in the replay log tells which
        // group was drawn.
        canvas.BeginGroup(g.min, g.max, g.color.r, g.flags);
        canvas.AddColor(g.color);
        canvas.BeginTriangles();
        AddTriangle(canvas, 0);
        canvas.EndPrimitive();
        canvas.BeginGroup(g.min, g.max, 10 + g.color.r, 1);  // nested, always matching the mask
        canvas.BeginLineStrip();
        AddTriangle(canvas, 0);
        canvas.EndPrimitive();
        canvas.EndGroup();
        canvas.EndGroup();
    }
    const UT_SharePtr<VS_CanvasObj> object = canvas.EndObject();
    canvas.Clear();
    canvas.logDraws = true;
    RecordingContext context(&canvas);
    // The last argument is the flag mask. The third group has flags 2, and 2 & 1 is 0, so it is
    // skipped although it lies inside the view.
    object->Draw(context, nullptr, false, {}, {}, 1);
    const auto drawn = CallsNamed(canvas, "DrawArrays");
    // Two draws remain, both from the straddling group: its own triangle and the line strip of the
    // group nested in it.
    ASSERT_EQ(drawn.size(), 2U);
    EXPECT_EQ(drawn[0].args[0], Builder::kTriangles);
    EXPECT_EQ(drawn[1].args[0], Builder::kLineStrip);
    EXPECT_EQ(CallsNamed(canvas, "SetColor").at(0).args, (std::vector<double>{2, 0, 0, 255}));
    // The visibility test ran for the left group and the straddling one with its nested
    // group, never for the group of other flags.
    EXPECT_EQ(canvas.Count("BeginGroup"), 3U);
    EXPECT_EQ(canvas.GetOps().front(), "SetSmoothShading");
    // A replay sets smooth shading before anything else and resets the arrays at its end;
    // comparisons with immediate drawing have to leave these two calls out.
    EXPECT_EQ(canvas.GetOps().back(), "ResetArrays");
}

TEST(VS_CanvasObjBuilder, SetOrRecordOperationsReplayAsTheyApply) {
    VS_Matrix4 move;
    move.SetTranslation(1, 0, 0);
    VS_Matrix4 scale;
    scale.SetUniformScale(2);
    // One sequence serves both canvases, so a difference between the logs can only come from
    // recording and replaying.
    const auto sequence = [&](RecordingCanvas& c) {
        c.PushState();
        c.SetModelViewMatrix(scale);
        c.MultiplyModelView(move);
        c.MultiplyProjection(move);
        c.PushMatrices();
        c.SetProjectionMatrix(scale);
        c.PopMatrices();
        c.SetLineWidth(2.0f);
        c.SetBlending(false);
        c.SetDepthFuncRecordable(1);
        c.SetPointSizeRecordable(3.0f);
        c.SetAntialiasingRecordable(true);
        c.SetBlendModeRecordable(2);
        c.SetExtraFlagRecordable(true);
        c.BeginClipRecordable(true);
        c.EndClipDefinitionRecordable();
        c.EndClipRecordable();
        c.ExtraHook1Recordable();
        c.ExtraHook7Recordable(kBuilderRed);
        c.PopState();
    };
    RecordingCanvas immediate;
    immediate.logDraws = true;
    sequence(immediate);

    RecordingCanvas recording;
    recording.BeginObject(false);
    sequence(recording);
    const UT_SharePtr<VS_CanvasObj> object = recording.EndObject();
    // While recording nothing reached the device.
    EXPECT_EQ(recording.GetRenderStateDepth(), 0U);
    EXPECT_EQ(recording.GetMaskStack().size(), 0U);
    VS_Matrix4 untouched;
    recording.GetModelViewMatrix(untouched);
    EXPECT_EQ(untouched, VS_Matrix4::MakeIdentity());
    // The kinds are written as plain numbers, in the order of the calls: 9 for PushState, 6 and 5
    // for setting and multiplying the model-view, and so on to 10 for PopState. Renumbering a
    // constant would therefore fail here.
    EXPECT_EQ(KindsOf(*object), (std::vector<std::int32_t>{9, 6, 5, 7, 3, 8, 4, 14, 12, 11, 15, 16, 17, 13, 18, 21,
                                                           19, 40, 46, 10}));
    recording.Clear();
    recording.logDraws = true;
    RecordingContext context(&recording);
    object->Draw(context, nullptr, false, {}, {}, 1);
    std::vector<RecordingCanvas::Call> replayed;
    for (const auto& call : recording.GetCalls())
        if (call.op != "SetSmoothShading" && call.op != "ResetArrays") replayed.push_back(call);
    // An ASSERT, because the loop below reads both lists with the same index.
    ASSERT_EQ(replayed.size(), immediate.GetCalls().size());
    for (std::size_t i = 0; i < replayed.size(); ++i) {
        EXPECT_EQ(replayed[i].op, immediate.GetCalls()[i].op) << i;
        EXPECT_EQ(replayed[i].args, immediate.GetCalls()[i].args) << replayed[i].op;
    }
    // The multiplied model-view moves first, then scales.
    immediate.SetModelViewMatrix(scale);
    immediate.MultiplyModelView(move);
    VS_Matrix4 modelView;
    immediate.GetModelViewMatrix(modelView);
    // The origin moves to (1, 0, 0) and is then doubled to (2, 0, 0). In the opposite order it
    // would end at (1, 0, 0).
    EXPECT_EQ(modelView.TransformPoint({}), (VS_Vec3{2, 0, 0}));
}

namespace {
// Logs the reduction ratio a bitmap is drawn with and whether a recording was open at that moment,
// which is the only sign of a scratch object that is not kept.
class BitmapCanvas : public RecordingCanvas {
public:
    void DrawBitmap(const BM_UncompressedBitmap&, float ratio) override {
        Log("DrawBitmap", {ratio, IsRecording() ? 1.0 : 0.0});
    }
};
}  // namespace

TEST(VS_CanvasObjBuilder, PrepareBitmapUsesThePreferredReductionAndKeepsNoObject) {
    PR_Preferences& preferences = PR_Preferences::Instance();
    // The preferences are one shared instance, so the old ratio is saved here and put back at the
    // end; other tests would otherwise run with 0.5.
    const float saved = preferences.GetTextureReductionSizeRatio();
    preferences.SetTextureReductionSizeRatio(0.5f);
    BitmapCanvas canvas;
    const BM_PixelMap<BM_PixelRgba32> bitmap(2, 2);
    canvas.PrepareBitmap(bitmap);
    EXPECT_EQ(canvas.GetCalls().back().args, (std::vector<double>{0.5, 1.0}));  // into a scratch object
    EXPECT_FALSE(canvas.IsRecording());
    canvas.BeginObject(false);
    canvas.PrepareBitmap(bitmap);
    // Preparing a bitmap in the middle of a recording must not end it: the object begun above is
    // still open and can be finished as usual.
    EXPECT_TRUE(canvas.IsRecording());
    EXPECT_TRUE(canvas.EndObject());
    preferences.SetTextureReductionSizeRatio(saved);
}

TEST(VS_CanvasObjBuilder, ReservedRoomTakesTheRecordsWithoutGrowingAndChangesNothingRecorded) {
    // Nothing outside a recording.
    RecordingCanvas canvas;
    // Without an open object there is nothing to make room in, and the call must not start a
    // recording either.
    canvas.ReserveRecording(100, 100, 100, 100000);
    EXPECT_FALSE(canvas.IsRecording());
    auto record = [](RecordingCanvas& c) {
        for (int i = 0; i < 40; ++i) {
            c.BeginGroup({}, {1, 1, 0}, i, 3);
            c.AddColor(kBuilderRed);
            c.BeginTriangleFan();
            AddTriangle(c, static_cast<float>(i));
            c.EndPrimitive();
            c.EndGroup();
        }
    };
    canvas.BeginObject(false);
    record(canvas);
    const UT_SharePtr<VS_CanvasObj> grown = canvas.EndObject();
    // 40 x (40 + 4 + 28) bytes: the stream doubled from 512 to 4096.
    ASSERT_EQ(grown->GetStreamSize(), 2880U);
    EXPECT_EQ(grown->GetStreamCapacity(), 4096U);

    canvas.BeginObject(false);
    // The numbers match what record() produces: 40 triangles of 3 vertices are 120, one colour
    // each makes 40, no indices are used, and the stream takes the 2880 bytes measured above.
    canvas.ReserveRecording(120, 40, 0, 2880);
    record(canvas);
    const UT_SharePtr<VS_CanvasObj> reserved = canvas.EndObject();
    // One byte above the reserved amount and far from the 4096 that doubling gave: the stream took
    // all records without growing again.
    EXPECT_EQ(reserved->GetStreamCapacity(), 2881U);
    EXPECT_EQ(reserved->GetVertices().capacity(), 120U);
    EXPECT_EQ(reserved->GetStreamSize(), grown->GetStreamSize());
    EXPECT_TRUE(std::equal(grown->GetStreamData(), grown->GetStreamData() + grown->GetStreamSize(),
                           reserved->GetStreamData()));
    EXPECT_EQ(reserved->GetVertices(), grown->GetVertices());
    EXPECT_EQ(reserved->GetColors(), grown->GetColors());
}

TEST(VS_CanvasObjBuilder, BulkVerticesAndIndicesRecordAsOneByOne) {
    // The same primitives added a vertex and an index at a time and in one call each, inside a
    // group, with an index base set: identical arrays and records, the group's end included.
    const VS_Vec3 fan[] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {-1, 1, 0}};
    const std::int32_t indices[] = {0, 1, 2, 2, 3, 0};
    auto record = [&](RecordingCanvas& c, bool bulk) {
        c.BeginObject(false);
        c.BeginGroup({-1, 0, 0}, {2, 2, 0}, 7, 3);
        c.AddColor(kBuilderRed);
        c.BeginTriangleFan();
        if (bulk)
            c.AddVertices(fan, std::size(fan));
        else
            for (const VS_Vec3& v : fan) c.AddVertex(v);
        c.EndPrimitive();
        // The fan has added five vertices, so the base is 5 and the indices 0, 1, 2, 2, 3, 0 are
        // stored as 5, 6, 7, 7, 8, 5. The bulk call has to add the base to each of them just as
        // AddIndex does.
        c.SetIndexBase();
        c.BeginIndexedTriangles();
        if (bulk)
            c.AddIndices(indices, std::size(indices));
        else
            for (const std::int32_t i : indices) c.AddIndex(i);
        c.EndPrimitive();
        c.ClearIndexBase();
        c.EndGroup();
        return c.EndObject();
    };
    RecordingCanvas single;
    RecordingCanvas bulk;
    const UT_SharePtr<VS_CanvasObj> a = record(single, false);
    const UT_SharePtr<VS_CanvasObj> b = record(bulk, true);
    EXPECT_EQ(b->GetVertices(), a->GetVertices());
    EXPECT_EQ(b->GetIndices(), a->GetIndices());
    EXPECT_EQ(b->GetColors(), a->GetColors());
    // An ASSERT, because the comparison below reads as many bytes from the second stream as the
    // first one holds.
    ASSERT_EQ(b->GetStreamSize(), a->GetStreamSize());
    EXPECT_TRUE(std::equal(a->GetStreamData(), a->GetStreamData() + a->GetStreamSize(), b->GetStreamData()));
    EXPECT_EQ(KindsOf(*b), (std::vector<std::int32_t>{Record::kGroup, Builder::kTriangleFan, Builder::kIndexedTriangles,
                                                       Record::kEndGroup}));
    // A watching canvas sees the bulk calls as the one-by-one calls they stand for.
    EXPECT_EQ(bulk.GetOps(), single.GetOps());
    EXPECT_EQ(CallsNamed(bulk, "AddIndex").size(), std::size(indices));
}

TEST(VS_CanvasObjBuilder, AWholeRecordAppendedAtOnceZeroesTheFieldsNotGiven) {
    VS_CanvasObj object;
    const std::int32_t fields[] = {5, -6, 7};
    // Two fields of a six-field primitive record, then more values than a group-end record holds.
    const std::size_t fan = object.Append(Builder::kTriangleFan, fields, 2);
    // An end record has no fields, so the three values must be ignored; written anyway, they would
    // run into the record after it.
    const std::size_t end = object.Append(Record::kEndGroup, fields, std::size(fields));
    const std::size_t group = object.Append(Record::kGroup);
    ASSERT_EQ(object.GetStreamSize(), Record::SizeOf(Builder::kTriangleFan) + Record::SizeOf(Record::kEndGroup) +
                                          Record::SizeOf(Record::kGroup));
    const std::vector<VS_CanvasRecord> records = object.GetRecords();
    ASSERT_EQ(records.size(), 3U);
    // Append() answers the byte offset at which its record starts, and reading the records back
    // has to find the same offsets.
    EXPECT_EQ(records[0].GetOffset(), fan);
    EXPECT_EQ(records[1].GetOffset(), end);
    EXPECT_EQ(records[2].GetOffset(), group);
    EXPECT_EQ(records[0].Int(0), 5);
    EXPECT_EQ(records[0].Int(1), -6);
    for (int f = 2; f < 6; ++f) EXPECT_EQ(records[0].Int(f), 0) << f;
    EXPECT_EQ(records[1].GetKind(), Record::kEndGroup);
    // A group has nine fields of 4 bytes. None were given, so all of them must read 0, the end
    // offset included.
    for (int f = 0; f < 9; ++f) EXPECT_EQ(records[2].Int(f), 0) << f;
}
