/*
 * Keeps the single framework of its kind and hands all canvas making to installed function
 * pointers. Instance fills the slot only after Initialize succeeds, so a framework whose set-up
 * failed never leaves this code. A set-up must therefore be installed before the first Instance
 * call to have a say.
 */
#include "canvas/VS_Framework3D.h"

#include "canvas/VS_Canvas.h"

#include <memory>

namespace {

VS_Framework3D::SetUp s_setUp = nullptr;
VS_Framework3D::CanvasMaker s_canvasMaker = nullptr;

std::unique_ptr<VS_Framework3D>& instanceSlot() {
    static std::unique_ptr<VS_Framework3D> instance;
    return instance;
}

}  // namespace

VS_Framework3D* VS_Framework3D::Instance() {
    std::unique_ptr<VS_Framework3D>& slot = instanceSlot();
    if (slot) return slot.get();
    // The private constructor rules out std::make_unique here.
    std::unique_ptr<VS_Framework3D> made(new VS_Framework3D());
    if (made->Initialize()) slot = std::move(made);
    return slot.get();
}

void VS_Framework3D::SetSetUp(SetUp setUp) noexcept { s_setUp = setUp; }

void VS_Framework3D::SetCanvasMaker(CanvasMaker maker) noexcept { s_canvasMaker = maker; }

VS_Canvas* VS_Framework3D::CreateCanvas() { return s_canvasMaker != nullptr ? s_canvasMaker(true) : nullptr; }

VS_Canvas* VS_Framework3D::CreateOffscreenCanvas() {
    return s_canvasMaker != nullptr ? s_canvasMaker(false) : nullptr;
}

void VS_Framework3D::DestroyInstance() noexcept {
    std::unique_ptr<VS_Framework3D>& slot = instanceSlot();
    // The current framework is a borrowed pointer, so it is taken back before the object it points
    // to is deleted.
    if (slot && &GetCurrent() == slot.get()) SetCurrent(nullptr);
    slot.reset();
}

bool VS_Framework3D::Initialize() { return s_setUp == nullptr || s_setUp(); }

VS_Canvas* VS_Framework3D::CreatePickingCanvas(std::int32_t width, std::int32_t height) {
    const PickingCanvasMaker maker = GetPickingCanvasMaker();
    return maker != nullptr ? maker(width, height, true) : nullptr;
}

void VS_Framework3D::DestroyCanvas(VS_Canvas* canvas) { delete canvas; }
