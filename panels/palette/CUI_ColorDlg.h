#pragma once
#include "panels/palette/CUI_TintDlgInterfaces.h"

#include "color/CM_PaletteListObserverInterface.h"
#include "drawing/GR_PenStyleManager.h"
#include "gui/CUI_ColorPickerListener.h"
#include "gui/GUT_PropertyPanel.h"

#include "platform/UT_UniqueId.h"

#include <cstdint>
#include <functional>
#include <memory>

class CAnimationSetObj;
class CM_BaseColorObj;
class CM_PaletteList;
class CUI_ColorListBox;
class GUT_CmdUI;
class QAbstractButton;
class UT_Command;
class UT_CommandHistory;
struct CM_FoundColor;

// The docked colour and palette panel: the entries of the current palette of the current
// scene as swatches, with adding, removing and editing of colours and textures and the
// palette and style operations. It keeps a current palette and a current colour, and the
// current pen's colour equal to the current colour. Each change it makes is one undo step,
// recorded after the change; undo and redo reach it through the palette list's
// notifications. Built from its form by Create; owned by its parent widget. GUI thread only.
class CUI_ColorDlg : public GUT_PropertyPanel,
                     public GR_PenStyleObserverInterface,
                     public CUI_TintOffsetDlgInterface,
                     public CUI_TintBlendDlgInterface,
                     public CM_PaletteListObserverInterface,
                     public CUI_ColorPickerListener {
    Q_OBJECT

public:
    static constexpr const char* kFormPath = "forms/CUI_ColorDlg.ui";
    static constexpr const char* kObjectName = "CUI_ColorDlgForm";

    CUI_ColorDlg(QWidget* parent, const char* name);
    ~CUI_ColorDlg() override;

    // Loads the panel's form under the parent and sets it up; null when the form is missing.
    [[nodiscard]] static CUI_ColorDlg* Create(QWidget* parent);
    // Lets forms name the panel's own widget classes ("CUI_ColorDlg", "CUI_ColorListBox",
    // "CUI_ExportPaletteList"). Idempotent.
    static void RegisterWidgetClasses();

    void InitPanel() override;
    void UpdatePanel() override {}
    void OnDocumentChanged(JyxDocument* document) override;
    // The project the panel works on; null detaches it. OnDocumentChanged comes here.
    void AttachProject(CAnimationSetObj* project);
    void SetPaletteList(CM_PaletteList* paletteList);

    // ---- observers ----
    using GUT_PropertyPanel::Update;
    void Update(const AS_DopeSheetUpdateData& data) override { OnSceneChanged(data); }
    void Update(const CM_PaletteListData& data) override { OnPaletteListChanged(data); }
    void OnPenStyleChanged(const OB_PenStyleUpdateData& data) override;
    void OnSceneChanged(const AS_DopeSheetUpdateData& data);
    void OnPaletteListChanged(const CM_PaletteListData& data);
    void OnColorPicked(const CM_SingleVersionColor& color) override;
    void OnGradientModeChanged(bool gradient) override;
    void OnTintOffset(CM_Palette& copy, const CUI_TintParameters& parameters, bool final) override;
    void OnTintBlend(CM_Palette& copy, CM_ColorRGBA color, std::int32_t percentage, bool final) override;

    // ---- state ----
    void SelectCurrentColor(bool raise);
    void RefreshColorList();
    void ShowCurrentColorInPicker();
    void SetPenStyleColor(bool flag);
    void UpdateButtons();
    void EditTexture();

    [[nodiscard]] CUI_ColorListBox* GetColorList() const noexcept { return m_colorList; }
    [[nodiscard]] QAbstractButton* GetAddColorButton() const noexcept { return m_addColorButton; }
    [[nodiscard]] QAbstractButton* GetRemoveColorButton() const noexcept { return m_removeColorButton; }
    [[nodiscard]] QAbstractButton* GetAddTextureButton() const noexcept { return m_addTextureButton; }
    [[nodiscard]] CM_PaletteList* GetPaletteList() const noexcept { return m_paletteList; }
    [[nodiscard]] UT_CommandHistory* GetCommandHistory() const noexcept { return m_history; }
    [[nodiscard]] const UT_UniqueId& GetCurrentPaletteId() const noexcept { return m_currentPaletteId; }
    [[nodiscard]] const UT_UniqueId& GetCurrentColorId() const noexcept { return m_currentColorId; }
    [[nodiscard]] CM_Palette* GetCurrentPalette() const;
    [[nodiscard]] bool GetRecordNextEdit() const noexcept { return m_recordNextEdit; }
    [[nodiscard]] std::int32_t GetSceneNumber() const;

public slots:
    void OnAddColor();
    void OnRemoveColor();
    void OnUpdateRemoveColor(GUT_CmdUI* cmdUI);
    void OnAddTexture();
    void OnShowColorPicker();
    void OnShowHideColorName();
    void OnUpdateShowHideColorName(GUT_CmdUI* cmdUI);
    void OnRenameStyle();
    void OnRenamePalette();
    void OnUpdateRenameStyle(GUT_CmdUI* cmdUI);
    void OnUpdateRenamePalette(GUT_CmdUI* cmdUI);
    void OnTintOffsetDlg();
    void OnUpdateTintOffsetDlg(GUT_CmdUI* cmdUI);
    void OnTintBlendDlg();
    void OnUpdateTintBlendDlg(GUT_CmdUI* cmdUI);
    void OnSelchangePaletteName(int index);
    void OnSelchangePaletteTypeName(int position);
    void OnSelChange();
    void OnAddPalette();
    void OnDuplicateStyle();
    void OnDuplicatePalette();
    void OnDeleteStyle();
    void OnDeletePalette();
    void OnExportPalette();
    void OnImportPalette();
    void OnUpdateDeleteStyle(GUT_CmdUI* cmdUI);
    void OnUpdateDuplicateStyle(GUT_CmdUI* cmdUI);
    void OnUpdateDeletePalette(GUT_CmdUI* cmdUI);
    void OnUpdateDuplicatePalette(GUT_CmdUI* cmdUI);
    void OnUpdateExportPalette(GUT_CmdUI* cmdUI);
    void OnUpdateImportPalette(GUT_CmdUI* cmdUI);
    void OnShowContextMenu();
    void OnUpdateAddColor(GUT_CmdUI* cmdUI);
    void OnUpdateAddTexture(GUT_CmdUI* cmdUI);
    void OnUpdateShowColorPicker(GUT_CmdUI* cmdUI);
    void OnUpdateAddPalette(GUT_CmdUI* cmdUI);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    // The current colour's entry and the version the current scene shows.
    [[nodiscard]] CM_FoundColor FindCurrentColor() const;
    [[nodiscard]] bool HasPalettes(std::size_t count) const;
    [[nodiscard]] bool HasCurrentPalette() const;
    void SetCurrentToFirstEntry();
    void SetCurrentToEntryAt(std::size_t position);
    void NotifyColorEdit() const;
    void Record(std::unique_ptr<UT_Command> undo, const char* labelKey) const;
    // Appends a new entry to the palette and the list, makes it current and records its removal
    // as the undo step under the label.
    void AppendNewEntry(CM_Palette& palette, std::unique_ptr<CM_BaseColorObj> entry, const char* labelKey);
    void RefreshAfterPaletteChange();
    [[nodiscard]] bool IsInPalette(const UT_UniqueId& colorId, const UT_UniqueId& paletteId) const;
    // Shows, selects and gives the pen the entry m_currentColorId names.
    void MakeNamedColorCurrent();
    void RemoveEntryOnUndo(const CM_PaletteListData& data);
    // Empties the colour list without running the selection handler.
    void ClearColorList();
    void AttachObservers(CAnimationSetObj* project);
    void DetachObservers();
    // Asks for a name until it is accepted or the user cancels; taken tells a name in use.
    [[nodiscard]] bool AskName(const char* titleKey, const char* labelKey, UT_String& name,
                               const std::function<bool(const UT_String&)>& taken) const;

    CUI_ColorListBox* m_colorList = nullptr;
    QAbstractButton* m_addColorButton = nullptr;
    QAbstractButton* m_addTextureButton = nullptr;
    QAbstractButton* m_removeColorButton = nullptr;
    QAbstractButton* m_showPickerButton = nullptr;
    std::int32_t m_newStyleCounter = 1;
    UT_UniqueId m_currentPaletteId;
    UT_UniqueId m_shownPaletteId{-1};
    UT_UniqueId m_currentColorId;
    CM_PaletteList* m_paletteList = nullptr;      // not owned; null while no project is open
    UT_CommandHistory* m_history = nullptr;       // not owned
    CAnimationSetObj* m_project = nullptr;        // not owned
    bool m_recordNextEdit = true;
    std::int32_t m_newColorCounter = 1;
    bool m_pickerGradient = false;
    bool m_registeredPen = false;
};
