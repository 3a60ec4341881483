#pragma once
#include "tests/scene/SceneTestLevels.h"

#include "scene/AS_ComposedFrame.h"
#include "scene/AS_DopeSheetRenderer.h"
#include "scene/FX_ColorTransform.h"

#include "functions/CInterpolation.h"

#include "drawing/render/GR_GraphicOps.h"
#include "drawing/render/GR_GraphicNormalColorTransform.h"
#include "drawing/render/GR_GraphicOpsColorTransform.h"
#include "drawing/render/GR_GraphicOpsWashColorTransform.h"
#include "drawing/render/GR_RendererAdaptor.h"

#include "canvas/VS_Canvas.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// What a probe level saw when it was drawn.
struct ProbeDraw {
    std::int32_t levelId = -1;
    VS_Matrix4 model;
    const GR_GraphicOpsColorTransform* transform = nullptr;  // compared only, never read
    std::array<float, 4> multipliers{};
    std::array<float, 4> offsets{};
    CM_ColorRGBA grey;  // (100, 100, 100, 200) through the transform in force
    bool oneColor = false;
    std::int32_t renderPass = 0;
    CM_PaletteList* paletteList = nullptr;
    float washAmount = -1.0f;    // of a wash transform in force, else -1
    bool identityIntact = true;  // the shared identity transform still the identity
    std::int32_t depthFunc = 0;  // of the canvas
    bool blending = false;
    bool antialiasing = false;
};

// A level of any kind with a fixed matrix that notes every draw in a shared log.
class ProbeLevel : public TestLevel {
public:
    ProbeLevel(std::int32_t id, std::int32_t kind, std::vector<ProbeDraw>* log,
               const VS_Matrix4& matrix = VS_Matrix4::MakeIdentity())
        : TestLevel(id, kind), m_log(log), m_matrix(matrix) {}

    void GetMatrixAtFrame(VS_Matrix4& matrix, double) const override { matrix = m_matrix; }
    void DrawAtFrame(GR_GraphicOps& context, std::int32_t) override {
        if (m_log == nullptr) return;
        ProbeDraw draw;
        draw.levelId = GetId();
        draw.model = context.GetModelMatrix();
        GR_GraphicOpsColorTransform* transform = context.GetColorTransform();
        draw.transform = transform;
        draw.multipliers = transform->GetMultipliers();
        draw.offsets = transform->GetOffsets();
        draw.grey = transform->Transform(CM_ColorRGBA(100, 100, 100, 200));
        draw.oneColor = context.GetSceneRenderFlag(0);
        draw.renderPass = context.GetRenderPass();
        draw.paletteList = context.GetPaletteList();
        if (const auto* wash = dynamic_cast<const GR_GraphicOpsWashColorTransform*>(transform))
            draw.washAmount = wash->GetAmount();
        draw.identityIntact = GR_GraphicNormalColorTransform::GetIdentity().IsIdentity();
        if (const VS_Canvas* canvas = context.GetCanvas()) {
            draw.depthFunc = canvas->GetDepthFunc();
            draw.blending = canvas->IsBlendingEnabled();
            draw.antialiasing = canvas->IsAntialiasingEnabled();
        }
        m_log->push_back(draw);
    }
    void SetMatrix(const VS_Matrix4& matrix) { m_matrix = matrix; }

private:
    std::vector<ProbeDraw>* m_log;
    VS_Matrix4 m_matrix;
};

inline VS_Matrix4 Translation(float x, float y, float z) {
    VS_Matrix4 m = VS_Matrix4::MakeIdentity();
    m.SetTranslation(x, y, z);
    return m;
}

// Notes the pegs, cameras and picking colours the renderer asks the scene planning for.
class RecordingSPRendering : public AS_DopeSheetRenderer::SPRendering {
public:
    RecordingSPRendering() { AS_DopeSheetRenderer::SetSPRendering(this); }
    ~RecordingSPRendering() override { AS_DopeSheetRenderer::SetSPRendering(nullptr); }

    void GetPickingColor(CM_ColorRGBA& out, GR_GraphicOps&, AS_DopeSheetLevelObj* level) override {
        const auto id = static_cast<std::uint8_t>(level != nullptr ? level->GetId() : 0);
        out = CM_ColorRGBA(id, 0, 0, 255);
        calls.push_back("pick " + std::to_string(id));
    }
    void DrawPeg(AS_DopeSheetRenderer& renderer, const AS_RenderEntry& entry) override {
        calls.push_back("peg " + std::to_string(entry.level->GetId()));
        pegDepthFuncs.push_back(renderer.GetContext()->GetCanvas()->GetDepthFunc());
    }
    void DrawCamera(AS_DopeSheetRenderer&, const AS_RenderEntry& entry) override {
        calls.push_back("camera " + std::to_string(entry.level->GetId()));
    }

    std::vector<std::string> calls;
    std::vector<std::int32_t> pegDepthFuncs;
};

// An entry of the level at the frame, with the matrix and composition index.
inline AS_RenderEntry EntryOf(AS_DopeSheetLevelObj* level, std::int32_t index, const VS_Matrix4& matrix,
                              std::int32_t frame = 0) {
    AS_RenderEntry entry;
    entry.level = level;
    entry.compositionIndex = index;
    entry.matrix = matrix;
    entry.frame = frame;
    return entry;
}

// The level ids of a frame's entries in drawing order.
inline std::vector<std::int32_t> IdsOf(const AS_ComposedFrame& frame) {
    std::vector<std::int32_t> ids;
    for (const AS_RenderEntry& entry : frame.GetDrawables()) ids.push_back(entry.level->GetId());
    return ids;
}

inline std::vector<std::int32_t> IdsOf(const std::vector<ProbeDraw>& draws) {
    std::vector<std::int32_t> ids;
    for (const ProbeDraw& draw : draws) ids.push_back(draw.levelId);
    return ids;
}

// A colour transform with every multiplier m and every offset a at all frames.
inline std::unique_ptr<FX_ColorTransform> ConstantTint(float m, float a, bool flatten = false) {
    auto transform = std::make_unique<FX_ColorTransform>();
    for (std::size_t c = 0; c < FX_ColorTransform::kChannelCount; ++c) {
        const double value = c < FX_ColorTransform::kAddRed ? m : a;
        (void)transform->SetChannelFunction(static_cast<FX_ColorTransform::Channel>(c),
                                            std::make_unique<CInterpolation>(static_cast<float>(value), 0, value,
                                                                             FX_ColorTransform::kDefaultLastKey, value));
    }
    transform->SetFlatten(flatten);
    return transform;
}

// An adaptor that draws no layers but brackets masks on the canvas as every adaptor does.
class BracketAdaptor : public GR_RendererAdaptor {
public:
    void RenderLayer(GR_GraphicOps&, GR_Layer*) override {}
    void RenderBitmap(GR_GraphicOps&, BM_KwyBitmap*) override {}
    void RenderBitmapFrame(GR_GraphicOps&, BM_KwyBitmap*, CM_ColorRGBA) override {}
    void RenderTextLayer(GR_GraphicOps&, GR_TextLayer*) override {}
};
