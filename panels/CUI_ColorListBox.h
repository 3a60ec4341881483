#pragma once
#include "gui/UI_DragListBox.h"

#include "platform/UT_UniqueId.h"

#include <cstdint>
#include <vector>

class CM_BaseColorObj;
class CM_Palette;
class CM_PaletteList;
class GUT_LineEdit;
class UT_CommandHistory;

// The entries of one palette as swatches, named rows or a grid. The user selects an entry,
// renames it in place (double click on the name) and reorders entries by dragging; each
// rename and move is one undo step in the command history, recorded after the change. The
// palette and list are not owned; the panel refills the list whenever the palette changes.
class CUI_ColorListBox : public UI_DragListBox {
    Q_OBJECT

public:
    CUI_ColorListBox(QWidget* parent, const QString& name);
    ~CUI_ColorListBox() override;

    // True: one row per entry with its name; false: a grid of 16 x 16 swatches.
    void SetShowNames(bool show);
    [[nodiscard]] bool GetShowNames() const noexcept { return m_showNames; }
    void SetCommandHistory(UT_CommandHistory* history) noexcept { m_history = history; }
    // The scene whose choice of styles the rows show and the commands name.
    void SetSceneNumber(std::int32_t scene) noexcept { m_scene = scene; }
    [[nodiscard]] std::int32_t GetSceneNumber() const noexcept { return m_scene; }

    // One row per entry of the palette of the id, in palette order; no rows without it.
    void Fill(CM_PaletteList* paletteList, const UT_UniqueId& paletteId);
    void Clear();
    // Returns the new row.
    int AppendColor(const CM_BaseColorObj& entry);
    void RemoveRow(int row);

    [[nodiscard]] CM_Palette* GetPalette() const noexcept { return m_palette; }
    [[nodiscard]] CM_PaletteList* GetPaletteList() const noexcept { return m_paletteList; }
    // The entry of the row and the version the scene shows; null for a row without one.
    [[nodiscard]] CM_BaseColorObj* FindRowColor(int row, UT_UniqueId& version) const;
    // Whether the rows are the palette's entries in its order: an entry added to the palette
    // without a notification (a colour pot's new colour) leaves the list behind until a refill.
    [[nodiscard]] bool ShowsEntriesOf(const CM_Palette& palette) const;

    // Opens the name editor over the current row's name.
    void BeginRename();
    [[nodiscard]] GUT_LineEdit* GetNameEditor() const noexcept { return m_lineEdit; }
    [[nodiscard]] int GetEditingRow() const noexcept { return m_editingRow; }

public slots:
    // Moves the dragged row's entry to the insertion point (one undo step).
    void Dropped(int from, int to);
    // Ends the rename in progress, recording a new name.
    void OnColorNewName();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void UpdateGridRows();

    bool m_showNames = true;
    CM_Palette* m_palette = nullptr;
    CM_PaletteList* m_paletteList = nullptr;
    UT_UniqueId m_paletteId;
    UT_CommandHistory* m_history = nullptr;
    std::vector<UT_UniqueId> m_colorIds;
    GUT_LineEdit* m_lineEdit = nullptr;  // a child of the list
    int m_editingRow = -1;
    std::int32_t m_scene = 0;
};
