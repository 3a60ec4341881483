#pragma once
#include "gui/GUT_BasePanelDlg.h"

#include "scene/AS_CellIteratorObserverInterface.h"
#include "scene/AS_DopeSheetObserverInterface.h"

#include "platform/UT_String.h"

#include <cstdint>
#include <memory>
#include <vector>

class AS_CellIterator;
class AS_DopeSheetDrawingObj;
class AS_DrawingLevelObj;
class CAnimationSetObj;
class QHideEvent;
class QLabel;
class QLineEdit;
class QShowEvent;
class QSlider;
class SR_BitMapCanvasQImage;
class SR_BitMapRenderer;
class UT_Command;

// The element information tab: shows the drawing exposed in the current cell of the current
// drawing element and exposes another drawing of the element there, chosen with a slider over
// the element's drawing names (an empty name first: no drawing) or typed by name. A slider
// drag relabels the cells live and leaves one undo step "IDS_RENAME_CELL". It follows the
// current cell only while active; inactive, its controls stay disabled and its labels empty.
class DS_ElementInfoTabDlg : public GUT_BasePanelDlg,
                             public AS_CellIteratorObserverInterface,
                             public AS_DopeSheetObserverInterface {
    Q_OBJECT

public:
    static constexpr int kPreviewSide = 128;

    // Builds its widgets ("slider", "drawingName", "preview", "frameNb", "elementName"),
    // sets them up and watches the project's scene changes and the global current cell.
    DS_ElementInfoTabDlg(CAnimationSetObj* project, QWidget* parent);
    ~DS_ElementInfoTabDlg() override;

    void InitPanel() override;
    void UpdatePanel() override { Refresh(); }
    // The tab describes the current cell only while active: it is made active while it is
    // shown and inactive while hidden.
    void SetActive(bool active);
    [[nodiscard]] bool IsActive() const noexcept { return m_active; }
    void Reset();

    // The drawing cell the tab describes: the current cell of the global cell iterator while
    // the tab is active, exactly one column is selected, it is the current cell's column and
    // its level is a drawing level. Then level, drawing (null for an empty cell or past the
    // exposures), span and frame are filled and the answer is true; otherwise level and
    // drawing are null, span and frame are left as they were and the answer is false.
    bool GetCurrentDrawingCell(AS_DrawingLevelObj*& level, AS_DopeSheetDrawingObj*& drawing, std::int32_t& span,
                               std::int32_t& frame) const;
    // The frames the description covers. A single cell or whole columns: from the current
    // frame to the end of its run of equal cells (a run of empty cells up to the next drawing;
    // 1 past the exposures or for empty cells that reach their end); otherwise the selected
    // frame range.
    [[nodiscard]] static std::int32_t GetFrameSpan(AS_DrawingLevelObj* level, const AS_CellIterator* iterator);
    [[nodiscard]] QLabel* GetPreviewLabel() const noexcept { return m_preview; }

    void Update(const AS_CellIteratorObserverData& data) override;
    void Update(const AS_DopeSheetUpdateData& data) override;

    [[nodiscard]] const std::vector<UT_String>& GetNameList() const noexcept { return m_names; }
    [[nodiscard]] std::int32_t GetCount() const noexcept { return m_count; }
    [[nodiscard]] QSlider* GetSlider() const noexcept { return m_slider; }
    [[nodiscard]] QLineEdit* GetNameEdit() const noexcept { return m_nameEdit; }

public slots:
    void UpdatePreview();
    void OnFrameSliderPressed();
    void OnFrameSliderReleased();
    void OnFrameSliderChange(int value);
    void OnNameChange();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // Whether the tab shows a drawing element's cells now; fills element, drawing and count.
    bool CurrentState(AS_DrawingLevelObj*& element, AS_DopeSheetDrawingObj*& drawing, std::int32_t& count) const;
    void Refresh();
    void RebuildNameList();
    void Relabel(const UT_String& name, bool record);
    void RetakeCount();
    [[nodiscard]] int IndexOfName(const UT_String& name) const;

    CAnimationSetObj* m_project = nullptr;  // not owned
    QSlider* m_slider = nullptr;            // children of the panel
    QLineEdit* m_nameEdit = nullptr;
    QLabel* m_preview = nullptr;
    QLabel* m_frameLabel = nullptr;
    QLabel* m_elementLabel = nullptr;
    bool m_active = false;
    bool m_controlsEnabled = true;
    bool m_pressed = false;
    bool m_applying = false;
    std::vector<UT_String> m_names;
    AS_DrawingLevelObj* m_element = nullptr;     // the scene's
    AS_DopeSheetDrawingObj* m_drawing = nullptr;  // the element's
    UT_String m_presentName;
    std::int32_t m_count = 0;
    std::unique_ptr<UT_Command> m_keptUndo;
    std::unique_ptr<SR_BitMapCanvasQImage> m_canvas;
    std::unique_ptr<SR_BitMapRenderer> m_renderer;
};
