#pragma once
#include "render/software/SR_DrawingObject.h"
#include "render/software/SR_Shader.h"

#include <memory>

// A drawing object that owns the shader it is painted with (may be none).
class SR_ShadedObject : public SR_DrawingObject {
public:
    explicit SR_ShadedObject(std::unique_ptr<SR_Shader> shader) : m_shader(std::move(shader)) {}

    [[nodiscard]] SR_Shader* GetShader() const noexcept { return m_shader.get(); }

private:
    std::unique_ptr<SR_Shader> m_shader;
};
