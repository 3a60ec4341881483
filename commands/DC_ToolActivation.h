#pragma once

// The activation switch of the tool manager the background import leaves active. The tools
// sit above the commands, so the application hands in an object of its own over its drawing
// view's manager; it must outlive every command that holds it.
class DC_ToolActivation {
public:
    DC_ToolActivation() = default;
    DC_ToolActivation(const DC_ToolActivation&) = delete;
    DC_ToolActivation& operator=(const DC_ToolActivation&) = delete;
    virtual ~DC_ToolActivation() = default;

    [[nodiscard]] virtual bool IsActive() const = 0;
    virtual void SetActive(bool active) = 0;
};
