/*
 * Checks what a level is registered as when a picking colour is asked for it. The rendering hook
 * gets a graphics context that carries a picking colour transform, registers a pickable there and
 * writes the colour that leads back to it. The test then looks the object up by that colour and
 * checks its type. A peg and a null level register nothing and get opaque black.
 */
#include "sceneplanning/SP_RenderingImpl.h"

#include "sceneplanning/SP_PickableBaseLevelObj.h"
#include "sceneplanning/SP_PickableCameraLevelObj.h"
#include "sceneplanning/SP_PickableEffectLevelObj.h"
#include "tests/scene/SceneTestLevels.h"

#include "drawing/render/GR_GraphicOps.h"
#include "drawing/render/GR_PickingColorTransform.h"
#include "scene/AS_CameraLevelObj.h"
#include "scene/AS_EffectLevel.h"
#include "scene/AS_MediaLinkLevelObj.h"
#include "scene/AS_PegLevelObj.h"
#include "scene/AS_VectorGraphicLevelObj.h"
#include "scene/FX_Factory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace sp_rendering_impl_test {

TEST(SP_RenderingImpl, EachLevelBecomesThePickableOfItsKindAndOnlyCamerasBecomeCameras) {
    const std::unique_ptr<AS_VectorGraphicLevelObj> drawing = AS_VectorGraphicLevelObj::Create(u"V", 1);
    const std::unique_ptr<AS_MediaLinkLevelObj> media{AS_MediaLinkLevelObj::CreateWithNewContent(u"M", 2)};
    const std::unique_ptr<AS_EffectLevel> effect =
        AS_EffectLevel::Create(u"Tint", 3, FX_Factory::Instance().Create(FX_Factory::kColorTransformCode));
    const std::unique_ptr<AS_CameraLevelObj> camera = CreateDefaultCameraLevel(u"C", 4);
    const std::unique_ptr<AS_PegLevelObj> peg = CreatePegLevel(u"P", 5, 10);
    const struct {
        std::string what;
        AS_DopeSheetLevelObj* level;
        std::string kind;  // empty: nothing registered
    } cases[] = {{"drawing", drawing.get(), "element"}, {"media link", media.get(), "element"},
                 {"effect", effect.get(), "effect"},    {"camera", camera.get(), "camera"},
                 {"peg", peg.get(), ""},               {"none", nullptr, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The context and the transform are new in each round, so the count starts at zero and
        // nothing registered for an earlier level can be found.
        GR_GraphicOps context;
        GR_PickingColorTransform picking;
        (void)context.SetColorTransform(&picking);
        // The colour comes back through the argument; the transform's own current colour has to be
        // the same after the call.
        const CM_ColorRGBA before = picking.GetPickingColor();
        // A start value that is no expected result, so the black of the empty cases must have been
        // written by the call.
        CM_ColorRGBA color(1, 2, 3, 4);
        SP_RenderingImpl::Instance().GetPickingColor(color, context, c.level);
        EXPECT_EQ(picking.GetPickingColor(), before);
        if (c.kind.empty()) {
            EXPECT_EQ(picking.GetPickableCount(), 0U);
            EXPECT_EQ(color, CM_ColorRGBA(0, 0, 0, 255));
            continue;
        }
        ASSERT_EQ(picking.GetPickableCount(), 1U);
        GR_PickableObj* found = picking.LookupPickable(color);
        ASSERT_NE(found, nullptr);
        // All three casts are compared, so an object that answers to two kinds fails just like one
        // of the wrong kind.
        const bool element = dynamic_cast<SP_PickableBaseLevelObj*>(found) != nullptr;
        const bool isEffect = dynamic_cast<SP_PickableEffectLevelObj*>(found) != nullptr;
        const bool isCamera = dynamic_cast<SP_PickableCameraLevelObj*>(found) != nullptr;
        EXPECT_EQ(element, c.kind == "element");
        EXPECT_EQ(isEffect, c.kind == "effect");
        EXPECT_EQ(isCamera, c.kind == "camera");
        (void)context.SetColorTransform(nullptr);
    }
}

}  // namespace sp_rendering_impl_test
