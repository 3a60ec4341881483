#pragma once
#include "drawing/render/CCanvasObj.h"

#include <memory>
#include <vector>

// A canvas object made of others, drawn in order with the same context: tools draw several
// pieces of feedback as one overlay. Owns its members.
class GR_ComplexCanvasObj : public CCanvasObj {
public:
    GR_ComplexCanvasObj() = default;
    ~GR_ComplexCanvasObj() override = default;

    void Add(std::unique_ptr<CCanvasObj> member) { m_members.push_back(std::move(member)); }
    void Draw(GR_GraphicOps& context) override {
        for (const auto& member : m_members)
            if (member != nullptr) member->Draw(context);
    }
    [[nodiscard]] std::size_t GetCount() const noexcept { return m_members.size(); }

private:
    std::vector<std::unique_ptr<CCanvasObj>> m_members;
};
