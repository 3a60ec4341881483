#pragma once
#include <cstdint>
#include <memory>

// Base of every undoable change. Executing a command performs the change and returns a new
// command that undoes it (null when the change could not be made); the history keeps only
// those inverses, and undo and redo execute them in turn.
class UT_Command {
public:
    // A nominal memory estimate for commands that keep little state.
    static constexpr std::uint32_t kDefaultSize = 500;

    UT_Command() = default;
    UT_Command(const UT_Command&) = default;
    UT_Command& operator=(const UT_Command&) = default;
    virtual ~UT_Command() = default;

    // Performs the change; the returned inverse belongs to the caller.
    [[nodiscard]] virtual std::unique_ptr<UT_Command> Execute() = 0;
    // Memory estimate in bytes, used only by the history's byte limit.
    [[nodiscard]] virtual std::uint32_t GetSize() const { return kDefaultSize; }
    // Called right before a recorded command is executed again (undo, redo, or as a member
    // of a complex command); scene commands make their scene current here.
    virtual void RestoreContext() {}
    // A second hook; the history never calls it.
    virtual void OnExecuted() {}

    // How a command that keeps a scene number makes that scene current again before it runs
    // (undo, redo). Platform cannot see the scene model: the library that owns the project
    // installs the activator; until then activation does nothing. GUI thread only.
    using SceneActivator = void (*)(std::int32_t sceneNumber);
    // Replaces the installed activator; null removes it.
    static void InstallSceneActivator(SceneActivator activator) noexcept;
    // Makes the scene with that number current in the current project, broadcasting the
    // change, unless it is current already.
    static void ActivateCommandScene(std::int32_t sceneNumber);

    [[nodiscard]] std::int32_t GetUserValue1() const noexcept { return m_userValue1; }
    void SetUserValue1(std::int32_t value) noexcept { m_userValue1 = value; }
    [[nodiscard]] std::int32_t GetUserValue2() const noexcept { return m_userValue2; }
    void SetUserValue2(std::int32_t value) noexcept { m_userValue2 = value; }

private:
    std::int32_t m_userValue1 = 0;
    std::int32_t m_userValue2 = 0;
};
