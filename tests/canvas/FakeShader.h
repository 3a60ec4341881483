/*
 * Stands in for a real shader in tests: overridden hooks append their name to calls in the order
 * they arrive, and Draw also keeps its culling box and mask in draws. ComputeSize() answers the
 * public size member, which a test can change at any time.
 */
#pragma once
#include "canvas/VS_Shader.h"

#include <cstdint>
#include <string>
#include <vector>

// A shader that records the hooks and draws it receives and claims a size of its own.
class FakeShader : public VS_Shader {
public:
    explicit FakeShader(std::int32_t size = 64) : size(size) {}

    void Draw(VS_RenderContext&, VS_ColorTransform*, bool cull, const VS_Vec3& cullMin, const VS_Vec3& cullMax,
              std::int32_t mask) override {
        calls.push_back("Draw");
        draws.push_back({cull, cullMin, cullMax, mask});
    }
    [[nodiscard]] std::int32_t ComputeSize() const override { return size; }
    void SetUnloaded(bool unloaded) override {
        calls.push_back(unloaded ? "SetUnloaded(1)" : "SetUnloaded(0)");
        // The base class still does its own work, so its state changes as with a real shader. Draw
        // and Invalidate are recorded only and never reach the base.
        VS_Shader::SetUnloaded(unloaded);
    }
    void SetColorsStale(bool stale) override {
        calls.push_back(stale ? "SetColorsStale(1)" : "SetColorsStale(0)");
        VS_Shader::SetColorsStale(stale);
    }
    void Invalidate() override { calls.push_back("Invalidate"); }
    void Load(const UT_String& fileName, int storedSize) override {
        calls.push_back("Load");
        VS_Shader::Load(fileName, storedSize);
    }

    struct DrawCall {
        bool cull;
        VS_Vec3 cullMin;
        VS_Vec3 cullMax;
        std::int32_t mask;
    };
    std::int32_t size;
    std::vector<std::string> calls;
    std::vector<DrawCall> draws;
};
