#pragma once
#include "platform/UT_ShareBase.h"
#include "platform/UT_SharePtr.h"

#include <cstdint>

// A texture a canvas made from a bitmap upload, shared by the display objects that draw with
// it. The device canvases derive their own; the base holds nothing.
class VS_CanvasTextureObj : public UT_ShareBase {
public:
    VS_CanvasTextureObj() = default;
    VS_CanvasTextureObj(const VS_CanvasTextureObj&) = delete;
    VS_CanvasTextureObj& operator=(const VS_CanvasTextureObj&) = delete;
    ~VS_CanvasTextureObj() override = default;

    // Makes the texture the one the canvas draws with.
    virtual void Bind() const {}
    // Bytes the texture holds, counted against the memory budget.
    [[nodiscard]] virtual std::int64_t GetMemorySize() const { return 0; }
};

using VS_CanvasTextureRef = UT_SharePtr<VS_CanvasTextureObj>;
