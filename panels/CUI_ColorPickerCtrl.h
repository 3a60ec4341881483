#pragma once
#include "color/CM_SingleVersionColor.h"

#include "platform/CM_ColorRGBA.h"

#include <cstdint>
#include <utility>

class CUI_ColorPickerInterf;
class CUI_ColorPickerListener;
class QWidget;

// The process-wide model behind the floating colour picker: the colour being edited, a
// gradient working copy with its selected stop, the picker window that shows them and the
// listener attached last, which hears of every colour picked.
class CUI_ColorPickerCtrl {
public:
    // Creates its picker window with the parent.
    explicit CUI_ColorPickerCtrl(QWidget* parent);
    CUI_ColorPickerCtrl(const CUI_ColorPickerCtrl&) = delete;
    CUI_ColorPickerCtrl& operator=(const CUI_ColorPickerCtrl&) = delete;
    virtual ~CUI_ColorPickerCtrl();

    // The single control, created on first use with the main window as its window's parent;
    // deleted when the application object goes.
    [[nodiscard]] static CUI_ColorPickerCtrl& Instance();
    // Null before the first use and after the deletion.
    [[nodiscard]] static CUI_ColorPickerCtrl* FindInstance() noexcept;
    static void DeleteInstance();

    void Attach(CUI_ColorPickerListener* listener, const CM_SingleVersionColor& color, bool gradientAllowed);
    void LoadColor(const CM_SingleVersionColor& color);
    void OnColorPicked(const CM_SingleVersionColor& picked);
    void SetGradientMode(bool on);
    void SelectStop(std::int32_t key);
    [[nodiscard]] CM_GradientData GetSelectedStop() const { return m_gradient.GetStopByKey(m_selectedKey); }
    // The stop keeps its position and key.
    void SetSelectedStopColor(CM_ColorRGBA color);

    [[nodiscard]] CM_SingleVersionColor& GetGradientData() noexcept { return m_gradient; }
    [[nodiscard]] std::int32_t GetSelectedKey() const noexcept { return m_selectedKey; }
    [[nodiscard]] std::int32_t GetEditedKind() const noexcept { return m_edited.GetGradientType(); }
    // The first and the last stop's positions; (0, 1) without stops.
    [[nodiscard]] std::pair<double, double> GetStopRange() const;
    [[nodiscard]] const CM_SingleVersionColor& GetEditedColor() const noexcept { return m_edited; }
    [[nodiscard]] bool IsGradientMode() const noexcept { return m_gradientMode; }
    [[nodiscard]] bool IsGradientAllowed() const noexcept { return m_gradientAllowed; }
    [[nodiscard]] CUI_ColorPickerListener* GetListener() const noexcept { return m_listener; }
    [[nodiscard]] CUI_ColorPickerInterf* GetPicker() const noexcept { return m_picker; }

    // Forgets the listener when it is the one attached (it is going away) and disables the picker.
    void DetachListener(const CUI_ColorPickerListener* listener);
    void ShowPicker();
    void HidePicker();
    // Forgets the window, which is being destroyed before the control.
    void DetachPicker() noexcept { m_picker = nullptr; }

private:
    // The edited colour takes the single value, as a solid colour of its own name.
    void MakeEditedSolid(CM_ColorRGBA value);

    CUI_ColorPickerInterf* m_picker = nullptr;  // owned unless its parent destroyed it first
    bool m_gradientAllowed = true;
    bool m_gradientMode = false;
    CM_SingleVersionColor m_edited;
    std::int32_t m_selectedKey = 1;
    CM_SingleVersionColor m_gradient;
    CUI_ColorPickerListener* m_listener = nullptr;
};
