#pragma once
#include "gui/UI_DialogController.h"

#include "platform/PL_FileSpec.h"
#include "platform/UT_UniqueId.h"

#include <vector>

class CM_PaletteList;
class CUI_ExportPaletteList;
class QAbstractButton;
class QLineEdit;

// The export dialog of the colour panel: the palettes of the list, each with a tick (only the
// current one ticked at first), and the destination palette file. Accepted only with a
// destination whose folder exists, and after the user agreed to replace an existing file.
// The list outlives the dialog.
class CUI_ExportPaletteDlg : public UI_DialogController {
    Q_OBJECT

public:
    static constexpr const char* kFormPath = "forms/CUI_ExportPaletteDlg.ui";
    static constexpr const char* kFolderKey = "ExportImportPalette";

    CUI_ExportPaletteDlg(QWidget* parent, CM_PaletteList* paletteList, const UT_UniqueId& currentPaletteId);
    ~CUI_ExportPaletteDlg() override;

    // The ticked palettes' ids, in row order.
    [[nodiscard]] std::vector<UT_UniqueId> GetCheckedPaletteIds() const;
    // The destination with the palette file extension, as Accept made it.
    [[nodiscard]] const PL_FileSpec& GetDestination() const noexcept { return m_destination; }
    [[nodiscard]] CUI_ExportPaletteList* GetPaletteList() const noexcept { return m_list; }
    [[nodiscard]] QLineEdit* GetDestinationEdit() const noexcept { return m_destinationEdit; }

public slots:
    void OnPressSelectAll(bool checked);
    void OnPressClearAll(bool checked);
    void OnPressBrowse(bool checked);
    void Accept() override;

private:
    PL_FileSpec m_destination;
    UT_UniqueId m_currentPaletteId;
    CUI_ExportPaletteList* m_list = nullptr;
    QLineEdit* m_destinationEdit = nullptr;
};
