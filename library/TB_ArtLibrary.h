#pragma once
#include "library/browser/TB_ItemMap.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <cstdint>

class CAnimationSetObj;
class DT_DrawingToolManager;
class QLabel;
class TB_CategoriesSelector;
class TB_PreviewCtrl;
class TB_RightListCtrl;
struct GUT_CmdUI;

// The art library panel of the main window: the item list of the current catalogue, the
// categories selector the application places beside it, and a hidden preview, all naming
// library items through the panel's item map. Exports the drawing selection as a new template
// of the current collection and imports the current template into the scene. The application
// builds one per open document; registered as command target "TB_ArtLibrary". GUI thread only.
class TB_ArtLibrary : public QWidget {
    Q_OBJECT
public:
    // A collection takes at most this many items made by the export command.
    static constexpr int kMaxItemsPerCollection = 96;

    // tools: the application's drawing tool manager, not owned (may be null: nothing to export
    // or import then).
    explicit TB_ArtLibrary(DT_DrawingToolManager* tools, QWidget* parent = nullptr);
    ~TB_ArtLibrary() override;

    // Binds the browser to a project; null detaches it and rebuilds nothing. Not owned.
    void SetProject(CAnimationSetObj* project);
    [[nodiscard]] CAnimationSetObj* GetProject() const noexcept { return m_project; }
    [[nodiscard]] DT_DrawingToolManager* GetDrawingToolManager() const noexcept { return m_tools; }
    // The categories selector's selection label; the application places and shows it.
    [[nodiscard]] QLabel* GetSelectionLabel() const;
    // The categories selector, for the application to place; owned by the panel.
    [[nodiscard]] QWidget* GetSelector() const;
    [[nodiscard]] TB_RightListCtrl* GetItemList() const noexcept { return m_list; }
    [[nodiscard]] TB_PreviewCtrl* GetPreview() const noexcept { return m_preview; }
    [[nodiscard]] TB_ItemMap& GetItemMap() noexcept { return m_items; }

public slots:
    // Called by the application after the organizer was accepted and after placing the panel.
    // The panel shows no favourite projects (the organizer keeps them in the preferences) and
    // its lists follow the catalogues as they change: nothing is left to refresh.
    void UpdateAll() {}
    void UpdateFavProjects() {}
    void ExportTemplate();
    void UpdateExportTemplate(GUT_CmdUI* cmdUI);
    void ImportTemplate();
    void UpdateImportTemplate(GUT_CmdUI* cmdUI);

private:
    // The current collection when it can take an export; null otherwise.
    [[nodiscard]] class TB_CatalogRootNode* WritableCollection() const;
    [[nodiscard]] bool HasDrawingSelection() const;

    CAnimationSetObj* m_project = nullptr;     // not owned
    DT_DrawingToolManager* m_tools = nullptr;  // the application's
    TB_ItemMap m_items;
    TB_PreviewCtrl* m_preview = nullptr;        // child, hidden
    TB_RightListCtrl* m_list = nullptr;         // child
    // Built as the panel's child, placed by the application into a frame of its own, deleted
    // by the panel; a frame that goes first takes it along.
    QPointer<TB_CategoriesSelector> m_selector;
};

// Saves the open catalogues and marks them unmodified; after a project was written.
void TB_SaveCatalogs();
