#pragma once
#include "panels/penstyle/CPenStyleEditorIntr.h"

#include "drawing/CPenStyle.h"
#include "drawing/GR_PenStyleManager.h"
#include "gui/GUT_PropertyPanel.h"

#include "panels/penstyle/CPenSizeListBox.h"

#include <QtCore/QPointer>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QSlider>

class UT_CommandHistory;

// The docked pen-style editor: the current pen's maximum size and smoothness by slider or by
// number, with a live preview and the project's pen list. Each typed value (committed on
// Return or when the edit loses the focus) is one undo step; a slider drag is one undo step
// that restores the pen as it was before the drag. While detached (tablet pressure off) it
// edits without undo and the smoothness cannot be changed. Built from its form by Create;
// owned by the dock that shows it.
class CPenStyleEditorDlg : public GUT_PropertyPanel, public CPenStyleEditorIntr, public GR_PenStyleObserverInterface {
    Q_OBJECT

public:
    static constexpr const char* kFormPath = "forms/DUI_PenStyleEditor.ui";
    static constexpr std::int32_t kLeastMaximum = 5;    // the thinnest pen the sliders and edits give
    static constexpr std::int32_t kLargestMaximum = 1000;
    static constexpr std::int32_t kLargestSmoothing = 10;

    // Slider states of ApplyEdit.
    static constexpr std::int32_t kIdle = 0;
    static constexpr std::int32_t kFirstDragStep = 1;
    static constexpr std::int32_t kLaterDragStep = 2;
    static constexpr std::int32_t kDragEnded = 3;

    CPenStyleEditorDlg(QWidget* parent, const char* name);
    ~CPenStyleEditorDlg() override;

    // The panel of the form, its widgets found and connected; null when the form is missing.
    [[nodiscard]] static CPenStyleEditorDlg* Create(QWidget* parent);
    // Lets forms name the panel's classes.
    static void RegisterWidgetClasses();

    void InitPanel() override;
    void UpdatePanel() override;
    void OnDocumentChanged(JyxDocument* document) override;
    // The same without a document: the project's list and history (both may be null).
    void SetPenList(CPenStyleList* list, UT_CommandHistory* history);

    void OnPenAdded(const CPenStyle& pen, int index) override;
    void OnPenRemoved(int index) override;
    void OnPenStyleChanged(const OB_PenStyleUpdateData& data) override;

    // The panel's pen into the current pen (its colour kept), with a notification.
    void ApplyToCurrentPen();
    // The base, or the first free numbered name made from it.
    [[nodiscard]] UT_String MakeUniquePenName(const UT_String& base) const;

    [[nodiscard]] const CPenStyle& GetPen() const noexcept { return m_pen; }
    [[nodiscard]] int GetListIndex() const noexcept { return m_listIndex; }
    [[nodiscard]] bool IsDetached() const noexcept { return m_detached; }
    [[nodiscard]] std::int32_t GetSliderState() const noexcept { return m_sliderState; }

public slots:
    void EndMinSliderEdit();
    void EndMaxSliderEdit();
    void EndSmoothSliderEdit();
    void OnMinSliderEdit(int value);
    void OnMaxSliderEdit(int value);
    void OnSmoothSliderEdit(int value);
    void OnMinEdit(const QString& text);
    void OnMaxEdit(const QString& text);
    void OnSmoothEdit(const QString& text);
    void OnSelChange();
    void OnNewPen();
    void OnDeletePen();

private:
    void ApplyEdit(bool isSlider, bool isEnd);
    void SetMaximum(std::int32_t maximum);
    [[nodiscard]] int FindCurrentInList() const;
    void UpdateControls();
    [[nodiscard]] bool IsPenNameTaken(const UT_String& name) const;
    [[nodiscard]] UT_String MakeNumberedPenName(const UT_String& prefix, int first) const;
    void CommitMaxEdit();
    void CommitSmoothEdit();

    CPenStyleList* m_penList = nullptr;  // the project's
    CPenStyle m_pen;
    int m_listIndex = 0;
    bool m_detached = false;
    std::int32_t m_sliderState = kIdle;
    QPointer<QSlider> m_maxSlider;
    QPointer<QSlider> m_smoothSlider;
    QPointer<QLineEdit> m_maxEdit;
    QPointer<QLineEdit> m_smoothEdit;
    QPointer<QWidget> m_preview;
    QPointer<CPenSizeListBox> m_list;
    UT_CommandHistory* m_history = nullptr;  // the project's
    bool m_observing = false;
};
