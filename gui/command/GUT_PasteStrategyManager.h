#pragma once
#include <vector>

class GUT_PasteStrategyInterface;
struct GUT_CmdUI;

// The views that can paste, in registration order, and the one the last paste validation chose.
// The views' updatePaste and paste slots hand their decision here, so the paste goes to the
// first view that can paste what the clipboard holds, not merely to the focused one. One
// instance, made on first use and kept until the process ends. GUI thread only.
class GUT_PasteStrategyManager {
public:
    [[nodiscard]] static GUT_PasteStrategyManager* Instance();

    // Appends the view (null is ignored). Views register when built.
    void Register(GUT_PasteStrategyInterface* strategy);
    // Removes the first entry equal to the view; a removed current view is no longer current.
    // Views unregister when destroyed.
    void Unregister(GUT_PasteStrategyInterface* strategy);

    // Asks the views in order; the first that takes the paste becomes current and writes the
    // record last. When none takes it the current view stays and the record holds the last
    // view's (disabled) answer.
    void SelectForPaste(GUT_CmdUI* ui);
    // Pastes with the current view; nothing when there is none.
    void PasteCurrent();

    [[nodiscard]] GUT_PasteStrategyInterface* GetCurrent() const noexcept { return m_current; }

private:
    GUT_PasteStrategyManager() = default;

    std::vector<GUT_PasteStrategyInterface*> m_strategies;  // not owned
    GUT_PasteStrategyInterface* m_current = nullptr;        // one of m_strategies, or null
};
