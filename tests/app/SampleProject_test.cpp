// The sample project of the introduction dialog: the generator's project opens as a bouncing
// ball, and the committed sample among the resources is what the generator makes today.
#include "scripts/samplegen/SampleProjectWriter.h"
#include "tests/app/AppTestSupport.h"

#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/AS_DrawingLevelObj.h"
#include "scene/AS_PegLevelObj.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"
#include "scene/document/JyxDocument.h"

#include "drawing/GR_Color.h"
#include "drawing/GR_Contour.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_LayerNode.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "functions/C3DFunction.h"

#include "platform/UT_MessageHandlerScope.h"
#include "platform/UT_ResourceFolders.h"
#include "platform/UT_StringUtils.h"

#include "tests/support/MessageRecorder.h"

#include <QtCore/QString>
#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>

namespace {

std::string U8(const UT_String& text) { return UT_CStringFromWString(text); }
long Rounded(double value) { return std::lround(value); }

// Whether a layer of the drawing has a region filled with a colour.
bool HasFilledRegion(GR_DrawingObj* drawing) {
    auto* vector = dynamic_cast<GR_VectorDrawingObj*>(drawing);
    for (GR_LayerNode* node = vector != nullptr ? vector->GetFirstLayerNode() : nullptr; node != nullptr;
         node = node->GetNextLayerNode()) {
        GR_Layer* layer = node->GetLayer();
        if (layer == nullptr) continue;
        for (GR_Contour* contour : layer->GetContours())
            if (!contour->IsOuterContour() && contour->GetFillColor()) return true;
    }
    return false;
}

// What an opened sample shows, element by element in the composition order: names, kinds and
// parents; per frame the drawing shown with its box, or the peg's position.
std::string Describe(const CDopeSheetObj& scene) {
    std::ostringstream out;
    const AS_CompositionOrder& order = *scene.GetCompositionOrder();
    for (std::int32_t i = 0; i < order.GetCount(); ++i) {
        AS_DopeSheetLevelObj* level = order.GetLevelAt(i);
        const AS_DopeSheetLevelObj* parent = order.GetParentLevel(*level);
        out << U8(level->GetName()) << " kind " << level->GetKind() << " under "
            << (parent != nullptr ? U8(parent->GetName()) : std::string("-")) << "\n";
        if (auto* drawings = dynamic_cast<AS_DrawingLevelObj*>(level)) {
            for (std::int32_t frame = 0; frame <= drawings->GetLastExposedFrame(); ++frame) {
                const AS_DopeSheetDrawingObj* shown = drawings->GetDrawingAtFrame(frame);
                const GR_BoundingBox box = drawings->GetDrawingBox(frame);
                out << "  " << frame << ": " << (shown != nullptr ? U8(shown->GetName()) : std::string("-"));
                if (!box.IsEmpty())
                    out << " [" << Rounded(box.GetXMin()) << " " << Rounded(box.GetYMin()) << " "
                        << Rounded(box.GetXMax()) << " " << Rounded(box.GetYMax()) << "]";
                out << "\n";
            }
        } else if (auto* peg = dynamic_cast<AS_PegLevelObj*>(level); peg != nullptr && peg->GetMotionPath() != nullptr) {
            for (std::int32_t frame = 0; frame < SampleProject::kFrameCount; ++frame) {
                const C3DPoint p = peg->GetMotionPath()->Evaluate(frame);
                out << "  " << frame << ": (" << Rounded(p.x) << ", " << Rounded(p.y) << ")\n";
            }
        }
    }
    return out.str();
}

class SampleProjectTest : public ::testing::Test {
protected:
    SampleProjectTest() : scope(&messages) {}
    ~SampleProjectTest() override {
        for (const UT_String& text : messages.texts) ADD_FAILURE() << U8(text);
    }

    AppTestWorld world;
    MessageRecorder messages;
    UT_MessageHandlerScope scope;
};

TEST_F(SampleProjectTest, TheGeneratedSampleOpensAsABallBouncingOnItsPegOverTheGround) {
    const std::filesystem::path target = world.Path() / "sample" / "Bouncing_ball_sample.zvp";
    std::filesystem::create_directories(target.parent_path());
    UT_String error;
    ASSERT_TRUE(SampleProject::Write(AppTestWorld::Text(target), error)) << U8(error);

    JyxDocument document(nullptr);
    document.OpenProject(AppTestWorld::Text(target));
    CAnimationSetObj* project = document.GetAnimationSet();
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(project->GetName(), u"Bouncing_ball_sample");
    // The project file carries a picture of the first frame.
    const QImage thumbnail(QString::fromStdU16String(document.GetPrjFile().GetThumbnailPath()));
    ASSERT_FALSE(thumbnail.isNull());
    EXPECT_NE(thumbnail.pixel(thumbnail.width() / 2, thumbnail.height() - 2), qRgb(255, 255, 255));  // the ground
    EXPECT_FALSE(project->IsModified());
    CDopeSheetObj* scene = project->GetCurrentScene();
    ASSERT_NE(scene, nullptr);
    const AS_CompositionOrder& order = *scene->GetCompositionOrder();
    EXPECT_EQ(order.GetFrameRange(), std::make_pair(0, SampleProject::kFrameCount - 1));

    auto* ground = dynamic_cast<AS_DrawingLevelObj*>(scene->FindLevelByName(SampleProject::kGroundName));
    auto* peg = dynamic_cast<AS_PegLevelObj*>(scene->FindLevelByName(SampleProject::kPegName));
    auto* ball = dynamic_cast<AS_DrawingLevelObj*>(scene->FindLevelByName(SampleProject::kBallName));
    ASSERT_NE(ground, nullptr);
    ASSERT_NE(peg, nullptr);
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(order.GetParentLevel(*ball), peg);
    // The ball is drawn over the ground.
    EXPECT_LT(order.FindLevelIndex(peg->GetId()), order.FindLevelIndex(ground->GetId()));

    // The ground stays for the whole scene; its top edge is where the peg lands.
    ASSERT_EQ(ground->GetLastExposedFrame(), SampleProject::kFrameCount - 1);
    const GR_BoundingBox groundBox = ground->GetDrawingBox(0);
    EXPECT_TRUE(HasFilledRegion(ground->GetContentAtFrame(0)));

    // One bounce every twelve frames: high, on the ground half-way, high again.
    C3DFunction* path = peg->GetMotionPath();
    ASSERT_NE(path, nullptr);
    const double contact = path->Evaluate(6).y;
    EXPECT_NEAR(contact, groundBox.GetYMax(), 20.0);
    for (std::int32_t frame = 0; frame < SampleProject::kFrameCount; ++frame)
        EXPECT_NEAR(path->Evaluate(frame).y - contact, SampleProject::HeightAt(frame), 1e-3) << frame;
    EXPECT_GT(SampleProject::HeightAt(0), 1000.0);
    EXPECT_EQ(SampleProject::HeightAt(6), 0.0);
    EXPECT_EQ(SampleProject::HeightAt(18), 0.0);

    // Three filled drawings: round in the air, stretched near the ground, squashed on it.
    ASSERT_EQ(ball->GetLastExposedFrame(), SampleProject::kFrameCount - 1);
    const struct {
        std::int32_t frame;
        const char16_t* drawing;
    } shown[] = {{0, u"round"}, {3, u"round"}, {4, u"stretch"}, {5, u"stretch"}, {6, u"squash"},
                 {8, u"stretch"}, {9, u"round"}, {18, u"squash"}, {23, u"round"}};
    for (const auto& row : shown) {
        const AS_DopeSheetDrawingObj* drawing = ball->GetDrawingAtFrame(row.frame);
        ASSERT_NE(drawing, nullptr) << row.frame;
        EXPECT_EQ(drawing->GetName(), row.drawing) << row.frame;
        EXPECT_TRUE(HasFilledRegion(ball->GetContentAtFrame(row.frame))) << row.frame;
        // Every shape stands on the peg's origin.
        EXPECT_NEAR(ball->GetDrawingBox(row.frame).GetYMin(), 0.0, 20.0) << row.frame;
    }
    const GR_BoundingBox round = ball->GetDrawingBox(0);
    const GR_BoundingBox squash = ball->GetDrawingBox(6);
    const GR_BoundingBox stretch = ball->GetDrawingBox(5);
    EXPECT_GT(squash.GetXMax() - squash.GetXMin(), round.GetXMax() - round.GetXMin());
    EXPECT_LT(squash.GetYMax(), round.GetYMax());
    EXPECT_GT(stretch.GetYMax(), round.GetYMax());
}

// The committed sample must be rebuilt (scripts/samplegen) whenever this fails: the files
// differ in their ids and times, so what they show is compared.
TEST_F(SampleProjectTest, TheCommittedSampleShowsWhatTheGeneratorMakes) {
    const UT_String committed = UT_GetResourcePath(u"Bouncing_ball_sample.zvp");
    ASSERT_FALSE(committed.empty()) << "no sample project among the resources";
    const std::filesystem::path target = world.Path() / "again" / "Bouncing_ball_sample.zvp";
    std::filesystem::create_directories(target.parent_path());
    UT_String error;
    ASSERT_TRUE(SampleProject::Write(AppTestWorld::Text(target), error)) << U8(error);

    // A copy of its own: the run may have unpacked the committed file before, for another test.
    const std::filesystem::path copy = world.Path() / "committed" / "Bouncing_ball_sample.zvp";
    std::filesystem::create_directories(copy.parent_path());
    std::filesystem::copy_file(QString::fromStdU16String(committed).toStdString(), copy);

    std::string descriptions[2];
    const UT_String paths[2] = {AppTestWorld::Text(copy), AppTestWorld::Text(target)};
    for (int i = 0; i < 2; ++i) {
        JyxDocument document(nullptr);
        try {
            document.OpenProject(paths[i]);
        } catch (const std::exception& failure) {
            FAIL() << U8(paths[i]) << ": " << failure.what();
        }
        ASSERT_NE(document.GetAnimationSet(), nullptr);
        ASSERT_EQ(document.GetAnimationSet()->GetSceneOrder().size(), 1U);
        descriptions[i] = Describe(*document.GetAnimationSet()->GetCurrentScene());
    }
    EXPECT_EQ(descriptions[0], descriptions[1]);
    EXPECT_NE(descriptions[0].find("Ball kind 0 under Bounce"), std::string::npos) << descriptions[0];
}

}  // namespace
