#pragma once
#include <QtWidgets/QWidget>

class CAnimationSetObj;
class DT_DrawingToolManager;

// The art library side panel of the main window: the application builds one for each open
// document and binds it to that document's project. For now the panel is empty: it holds the
// project it is bound to and offers no browsing yet.
class TB_ArtLibrary : public QWidget {
    Q_OBJECT
public:
    // tools: the application's drawing tool manager, not owned (may be null).
    explicit TB_ArtLibrary(DT_DrawingToolManager* tools, QWidget* parent = nullptr);
    ~TB_ArtLibrary() override;

    // Binds the panel to a project; null detaches it. The project is not owned.
    void SetProject(CAnimationSetObj* project) noexcept { m_project = project; }
    [[nodiscard]] CAnimationSetObj* GetProject() const noexcept { return m_project; }
    [[nodiscard]] DT_DrawingToolManager* GetDrawingToolManager() const noexcept { return m_tools; }
    // The categories selector's selection label; the empty panel has none.
    [[nodiscard]] QWidget* GetSelectionLabel() const noexcept { return nullptr; }
    // Refreshes every part of the panel after the favourites changed.
    void UpdateAll() {}

private:
    DT_DrawingToolManager* m_tools = nullptr;
    CAnimationSetObj* m_project = nullptr;
};
