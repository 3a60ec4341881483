/*
 * Checks who owns the tool managers and projections of the view holders, and in what order they
 * are deleted. The counting classes write their name to a shared list on destruction, so comparing
 * that list after each release shows what went and when. Tool managers are shared through counted
 * handles, while each projection belongs to a single holder.
 */
#include "app/CViewHolder.h"

#include "render/views/CCanvasView.h"
#include "render/views/VL_Views.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Shared by the tests in this file, so each one clears it before it creates anything.
std::vector<const char*> g_deleted;

class CountedManager : public CToolManagerInterface {
public:
    explicit CountedManager(const char* name) : m_name(name) {}
    ~CountedManager() override { g_deleted.push_back(m_name); }
    void OnKeyUp(PL_KeyCode /*key*/) override {}
    void OnKeyDown(PL_KeyCode /*key*/, bool /*autoRepeat*/, const std::u16string& /*text*/) override {}
    bool OnPointerEvent(std::int32_t /*kind*/, PL_KeyModifiers /*modifiers*/, const UT_Point* /*points*/,
                        const float* /*pressures*/, std::int32_t /*count*/, const PL_WindowRef& /*window*/) override {
        return false;
    }
    void UpdateCursor(UT_Point /*point*/) override {}

private:
    // Keeps the pointer, not a copy, and g_deleted holds it after the object is gone; the names
    // must be string literals.
    const char* m_name;
};

class CountedProjection : public VL_DrawingView {
public:
    explicit CountedProjection(const char* name) : m_name(name) {}
    ~CountedProjection() override { g_deleted.push_back(m_name); }

private:
    const char* m_name;
};

}  // namespace

TEST(CViewHolder, TheHoldersShareTheToolManagersAndTheLastOneDeletesThem) {
    g_deleted.clear();
    using Handle = CViewHolder::ToolManagerHandle;
    Handle drawing(new CountedManager("drawing tools"));
    Handle scene(new CountedManager("scene tools"));
    std::unique_ptr<CViewHolder> holders[4];
    holders[0] = std::make_unique<CViewHolder>(QStringLiteral("Drawing View"), drawing,
                                               std::make_unique<CountedProjection>("drawing"), nullptr);
    const char* names[] = {"camera", "top", "side"};
    for (int i = 1; i < 4; ++i)
        holders[i] = std::make_unique<CViewHolder>(QStringLiteral("View"), drawing, scene,
                                                   std::make_unique<CountedProjection>(names[i - 1]), nullptr);
    // The builder's own handles go: the holders are the only owners.
    drawing.Reset();
    scene.Reset();
    // Bound by reference, since a copied handle would be an owner of its own and raise the count.
    const Handle& drawingHandle = holders[3]->GetDrawingToolManagerHandle();
    // All four holders were given the drawing manager, but the first got no scene manager, which
    // leaves three owners there.
    EXPECT_EQ(drawingHandle.GetOwnerCount(), 4);
    EXPECT_EQ(holders[3]->GetSceneToolManagerHandle().GetOwnerCount(), 3);
    EXPECT_TRUE(holders[0]->GetSceneToolManagerHandle().IsEmpty());
    EXPECT_EQ(holders[0]->sceneToolManager, nullptr);
    EXPECT_EQ(holders[0]->drawingToolManager, holders[1]->drawingToolManager);
    EXPECT_EQ(holders[0]->host, nullptr);

    // The drawing view's record goes first: its projection, neither tool manager.
    holders[0].reset();
    EXPECT_EQ(g_deleted, std::vector<const char*>{"drawing"});
    EXPECT_EQ(holders[1]->GetDrawingToolManagerHandle().GetOwnerCount(), 3);
    EXPECT_EQ(holders[1]->GetSceneToolManagerHandle().GetOwnerCount(), 3);
    // Holders 1 and 2 delete just their projections; holder 3, the last owner, also takes both
    // managers with it.
    for (int i = 1; i < 4; ++i) holders[i].reset();
    // Every projection before the tool managers; the scene-planning manager before the drawing one.
    EXPECT_EQ(g_deleted, (std::vector<const char*>{"drawing", "camera", "top", "side", "scene tools", "drawing tools"}));
}

TEST(CViewHolder, ARecordWithoutViewsOrManagersDeletesNothing) {
    g_deleted.clear();
    { const CViewHolder holder(QStringLiteral("Side View"), {}, {}, nullptr, nullptr); }
    EXPECT_TRUE(g_deleted.empty());
}
