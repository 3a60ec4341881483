#pragma once
#include "platform/UT_UniqueId.h"

#include <QtWidgets/QListWidget>

#include <vector>

class CM_PaletteList;
class PaletteListBoxItem;

// The palettes of a palette list, each with a check box, for choosing what to export. The
// list and its palettes are not owned and must outlive the rows.
class CUI_ExportPaletteList : public QListWidget {
    Q_OBJECT

public:
    explicit CUI_ExportPaletteList(QWidget* parent = nullptr);

    // One row per palette, in list order, every one checked.
    void Fill(CM_PaletteList* paletteList);
    // The ids of the checked rows' palettes, in row order.
    void GetCheckedPaletteIds(std::vector<UT_UniqueId>& ids) const;
    void SetAllChecked(bool checked);
    // Checks the palette's row and scrolls it into view; uncheckOthers clears every other row.
    void CheckPalette(const UT_UniqueId& paletteId, bool uncheckOthers);

    [[nodiscard]] PaletteListBoxItem* GetRow(int row) const;

private:
    CM_PaletteList* m_paletteList = nullptr;
};
