#pragma once
#include "gui/UI_DialogController.h"

#include "scene/AS_DopeSheetCellIterator.h"
#include "scene/AS_NamedCell.h"

#include <cstdint>
#include <memory>
#include <vector>

class CAnimationSetObj;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QSlider;
class SR_BitMapCanvasQImage;
class SR_BitMapRenderer;

// Builds a cycle of drawings for the current element: the first and last drawing (sliders
// over every drawing of every group, in order, each with a name field, the group's name and
// a preview), how long each drawing and the last one are held, a loop mode (none, continuous,
// forward-backward) with a loop count or a total frame count, and whether the cycle is
// inserted or overwrites. OK applies the cycle and records its undo as one step. A cycle
// whose pass would be empty (one drawing held for 0 frames) keeps OK disabled.
class DS_AdvancedColumnateDlg : public UI_DialogController {
    Q_OBJECT

public:
    static constexpr char kFormPath[] = "forms/DS_AdvancedColumnateDlg.ui";
    enum LoopMode : int { kLoopNone = 0, kLoopContinuous = 1, kLoopForwardBackward = 2 };

    DS_AdvancedColumnateDlg(const AS_CellIterator& cell, CAnimationSetObj* project, QWidget* parent);
    ~DS_AdvancedColumnateDlg() override;

    [[nodiscard]] const std::vector<AS_NamedCell>& GetDrawingList() const noexcept { return m_groups; }
    [[nodiscard]] std::int32_t GetTotalDrawings() const;
    [[nodiscard]] std::int32_t GetFrameCount() const noexcept { return m_frameCount; }
    [[nodiscard]] std::int32_t GetLoopCount() const noexcept { return m_loops; }
    [[nodiscard]] std::int32_t GetPassLength() const noexcept { return m_pass; }
    [[nodiscard]] std::int32_t GetDrawingsPerPass() const noexcept { return m_drawingsPerPass; }
    [[nodiscard]] bool IsForwardBackward() const noexcept { return m_forwardBackward; }

public slots:
    void OnFromNameChanged();
    void OnToNameChanged();
    void OnExposeEachChanged();
    void OnExposeLastChanged();
    void OnLoopModeChanged(int mode);
    void OnFrameCountChanged();
    void OnLoopCountChanged();
    void OnFromSliderValueChanged(int value);
    void OnToSliderValueChanged(int value);
    void Accept() override;

private:
    struct Position {
        std::int32_t group = 0;
        std::int32_t index = 0;
    };
    [[nodiscard]] Position PositionOf(std::int32_t global) const;
    [[nodiscard]] std::int32_t GlobalIndexOf(Position position) const;
    void ShowSide(QSlider* slider, QLineEdit* name, QLabel* group, QLabel* preview, int value);
    void CommitName(QSlider* slider, QLineEdit* name, QLabel* group, QLabel* preview);
    void UpdatePreview(QLabel* label, std::int32_t global);
    void RecomputeCounts();
    [[nodiscard]] static int ReadInt(const QLineEdit* edit, int fallback);

    AS_DopeSheetCellIterator m_cell;
    CAnimationSetObj* m_project = nullptr;  // not owned
    std::vector<AS_NamedCell> m_groups;
    QLabel* m_fromPreview = nullptr;  // the form's widgets
    QLabel* m_toPreview = nullptr;
    QSlider* m_fromSlider = nullptr;
    QSlider* m_toSlider = nullptr;
    QLabel* m_fromGroup = nullptr;
    QLabel* m_toGroup = nullptr;
    QLineEdit* m_fromName = nullptr;
    QLineEdit* m_toName = nullptr;
    QLineEdit* m_exposeEachEdit = nullptr;
    QLineEdit* m_exposeLastEdit = nullptr;
    QLineEdit* m_loopCountEdit = nullptr;
    QLineEdit* m_frameCountEdit = nullptr;
    QButtonGroup* m_loopGroup = nullptr;
    QButtonGroup* m_whereGroup = nullptr;
    std::int32_t m_exposeEach = 1;
    std::int32_t m_exposeLast = 1;
    std::int32_t m_frameCount = 1;
    std::int32_t m_loops = 0;
    std::int32_t m_pass = 1;
    std::int32_t m_drawingsPerPass = 1;
    bool m_loopCountFixed = false;
    bool m_frameCountFixed = false;
    bool m_forwardBackward = false;
    bool m_guard = false;
    std::unique_ptr<SR_BitMapCanvasQImage> m_canvas;
    std::unique_ptr<SR_BitMapRenderer> m_renderer;
};
