#include "scene/AS_DopeSheetRenderer.h"

#include "scene/AS_ComposedFrame.h"

void AS_DopeSheetRenderer::DrawEffectEntry(const AS_RenderEntry& /*entry*/, VS_Matrix4* /*matrixOut*/) {}

void AS_DopeSheetRenderer::DrawShadowGroup(const AS_RenderEntry& /*entry*/, VS_Matrix4* /*matrixOut*/) {}

void AS_DopeSheetRenderer::GetShadowColor(std::array<float, 4>& /*multipliers*/,
                                          std::array<float, 4>& /*offsets*/) const {}
