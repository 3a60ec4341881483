#pragma once
#include <QtWidgets/QFrame>

#include <cstdint>
#include <memory>
#include <vector>

class AS_CellIteratorObservable;
class CAnimationSetObj;
class SPO_SettingsMgr;
class TL_StrivelLayerList;

// The timeline's place in the workspace until the timeline itself comes: a plain frame that
// keeps the model the timeline shows (the project, the current cell and the project's
// scene-planning settings), none of them owned.
class JyxTimelinePanel : public QFrame {
    Q_OBJECT
public:
    explicit JyxTimelinePanel(QWidget* parent = nullptr);
    ~JyxTimelinePanel() override;

    void SetModel(CAnimationSetObj* project, AS_CellIteratorObservable* cell, SPO_SettingsMgr* settings);
    [[nodiscard]] CAnimationSetObj* GetProject() const noexcept { return m_project; }
    [[nodiscard]] AS_CellIteratorObservable* GetCell() const noexcept { return m_cell; }
    [[nodiscard]] SPO_SettingsMgr* GetSettings() const noexcept { return m_settings; }

    // The timeline's model: its rows and their selection.
    [[nodiscard]] TL_StrivelLayerList& GetLayerList() const noexcept { return *m_layerList; }

    // ---- Row selection ----
    // The rows shown by the layer list, rebuilt from the current scene.
    [[nodiscard]] std::int32_t GetRowCount() const;
    // Selected row indices in rising order.
    [[nodiscard]] const std::vector<std::int32_t>& GetSelectedRows() const noexcept { return m_selectedRows; }
    // Keeps the indices that name a row, each once.
    void SetSelectedRows(std::vector<std::int32_t> rows);
    // With no row selected the first row; with one row selected the one after it; else nothing.
    void SelectNextRow();
    // With no row selected the last row; with one row selected the one before it; else nothing.
    void SelectPreviousRow();
    // ---- end of row selection ----

private:
    CAnimationSetObj* m_project = nullptr;
    AS_CellIteratorObservable* m_cell = nullptr;
    SPO_SettingsMgr* m_settings = nullptr;
    std::vector<std::int32_t> m_selectedRows;
    std::unique_ptr<TL_StrivelLayerList> m_layerList;
};
