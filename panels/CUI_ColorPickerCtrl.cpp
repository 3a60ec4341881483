/*
 * Keeps the edited colour, the gradient working copy and the picker window in step. Colours come
 * in through Attach and LoadColor, which fill both copies and push the result to the window; picks
 * come back through OnColorPicked, which updates the copies before the listener is told. In
 * gradient mode a pick changes the selected stop and the edited colour follows the gradient;
 * otherwise the pick becomes the edited colour itself. The window can be destroyed first, so
 * m_picker is tested before each use.
 */
#include "panels/CUI_ColorPickerCtrl.h"

#include "panels/CUI_ColorPickerQt.h"

#include "gui/CUI_ColorPickerListener.h"
#include "gui/GUT_MainWindow.h"

#include "color/CM_Color.h"

#include <QtCore/QCoreApplication>

namespace color_picker_ctrl {

CUI_ColorPickerCtrl* s_instance = nullptr;

void DeleteAtExit() { CUI_ColorPickerCtrl::DeleteInstance(); }

}  // namespace color_picker_ctrl

CUI_ColorPickerCtrl::CUI_ColorPickerCtrl(QWidget* parent)
    : m_edited(u"", CM_Color::kSolid, UT_UniqueId::New(), false),
      m_gradient(u"Gradient editor data", CM_Color::kLinear, UT_UniqueId::New(), false) {
    m_picker = new CUI_ColorPickerQt(this, parent);  // deleted here or by its parent, which detaches it
}

CUI_ColorPickerCtrl::~CUI_ColorPickerCtrl() {
    if (color_picker_ctrl::s_instance == this) color_picker_ctrl::s_instance = nullptr;
    if (m_picker != nullptr) {
        // The window's destructor calls DetachPicker on a controller it still holds, so it is told
        // to let go before it is deleted.
        m_picker->DetachController();
        delete m_picker;
    }
}

CUI_ColorPickerCtrl& CUI_ColorPickerCtrl::Instance() {
    using color_picker_ctrl::s_instance;
    if (s_instance == nullptr) {
        s_instance = new CUI_ColorPickerCtrl(GUT_GetMainWindow());  // owned by s_instance
        // Runs when the application object is destroyed. A control created again after
        // DeleteInstance registers the routine a second time; the extra run finds a null pointer
        // and deletes nothing.
        qAddPostRoutine(&color_picker_ctrl::DeleteAtExit);
    }
    return *s_instance;
}

CUI_ColorPickerCtrl* CUI_ColorPickerCtrl::FindInstance() noexcept { return color_picker_ctrl::s_instance; }

void CUI_ColorPickerCtrl::DeleteInstance() {
    CUI_ColorPickerCtrl* instance = color_picker_ctrl::s_instance;
    // Cleared before the delete, so FindInstance already answers null while the destructor runs.
    color_picker_ctrl::s_instance = nullptr;
    delete instance;
}

void CUI_ColorPickerCtrl::Attach(CUI_ColorPickerListener* listener, const CM_SingleVersionColor& color,
                                 bool gradientAllowed) {
    // Set before the window is touched: with gradients not allowed, SetGradientMode returns at
    // once from here on. A null listener disables the picker, yet the colour is still loaded.
    m_gradientAllowed = gradientAllowed;
    if (m_picker != nullptr) m_picker->SetPickerEnabled(listener != nullptr);
    if (!gradientAllowed) {
        m_gradientMode = false;
        m_edited.SetGradientType(CM_Color::kSolid);
    }
    if (m_picker != nullptr) m_picker->SetGradientEnabled(gradientAllowed);
    LoadColor(color);
    m_listener = listener;
}

void CUI_ColorPickerCtrl::LoadColor(const CM_SingleVersionColor& color) {
    if (!color.GetGradientStops().empty()) {
        m_edited.CopyVersionFrom(color.GetVersion(), color.GetColor());
    } else {
        MakeEditedSolid(CM_ColorRGBA{});
    }
    // MakeEditedSolid keeps the name of the colour edited before, so the incoming name has to be
    // set after it.
    m_edited.GetColor().SetName(color.GetColor().GetName());
    if (m_gradientAllowed) {
        m_gradient.CopyVersionFrom(m_edited.GetVersion(), m_edited.GetColor());
        // A radial colour turns gradient mode on and leaves the working copy radial. A solid one
        // turns the mode off, but the working copy becomes linear, so that switching to gradient
        // later has a gradient kind to start from.
        const std::int32_t kind = m_edited.GetGradientType();
        m_gradientMode = kind != CM_Color::kSolid;
        m_gradient.SetGradientType(kind != CM_Color::kSolid ? kind : CM_Color::kLinear);
    } else {
        m_edited.SetGradientType(CM_Color::kSolid);
        m_gradientMode = false;
    }
    if (m_picker != nullptr) {
        m_picker->SetColor(m_edited, m_gradientMode);
        m_picker->RefreshGradient();
    }
    const auto stops = m_gradient.GetGradientStops();
    if (!stops.empty()) m_selectedKey = stops.front().key;
}

void CUI_ColorPickerCtrl::OnColorPicked(const CM_SingleVersionColor& picked) {
    const UT_String name = picked.GetColor().GetName();
    if (m_gradientMode) {
        // The picked colour is solid and goes into one stop only; the edited colour is then copied
        // from the whole gradient and takes the picked name.
        SetSelectedStopColor(picked.GetColor().GetColorValue(picked.GetVersion()));
        m_edited.CopyVersionFrom(m_gradient.GetVersion(), m_gradient.GetColor());
        m_edited.GetColor().SetName(name);
        if (m_picker != nullptr) m_picker->RefreshGradient();
    } else if (!picked.GetGradientStops().empty()) {
        m_edited.CopyVersionFrom(picked.GetVersion(), picked.GetColor());
        m_edited.GetColor().SetName(name);
    }
    // The listener gets the solid pick even in gradient mode; the full gradient is in
    // GetEditedColor.
    if (m_listener != nullptr) m_listener->OnColorPicked(picked);
}

void CUI_ColorPickerCtrl::SetGradientMode(bool on) {
    if (!m_gradientAllowed) return;
    m_gradientMode = on;
    if (on) {
        m_edited.CopyVersionFrom(m_gradient.GetVersion(), m_gradient.GetColor());
    } else {
        // The working copy stays as it is, and solid picks do not touch it, so turning the mode on
        // again brings the same stops back.
        MakeEditedSolid(GetSelectedStop().color);
    }
    if (m_listener != nullptr) m_listener->OnGradientModeChanged(on);
}

void CUI_ColorPickerCtrl::SelectStop(std::int32_t key) {
    m_selectedKey = key;
    CM_SingleVersionColor shown(m_edited.GetColor().GetName(), CM_Color::kSolid, UT_UniqueId::New(), false);
    shown.AddGradientStop(CM_GradientData(0.0, GetSelectedStop().color));
    // SetColor commits nothing, so choosing a stop changes no colour and the listener does not
    // hear of it.
    if (m_picker != nullptr) m_picker->SetColor(shown, m_gradientMode);
}

void CUI_ColorPickerCtrl::SetSelectedStopColor(CM_ColorRGBA color) {
    CM_GradientData stop = GetSelectedStop();
    if (stop.key != m_selectedKey) return;  // no stop has the key
    stop.color = color;
    m_gradient.ReplaceGradientStop(stop);
}

std::pair<double, double> CUI_ColorPickerCtrl::GetStopRange() const {
    const auto stops = m_gradient.GetGradientStops();
    if (stops.empty()) return {0.0, 1.0};
    return {stops.front().position, stops.back().position};
}

void CUI_ColorPickerCtrl::DetachListener(const CUI_ColorPickerListener* listener) {
    // A listener that has since been replaced may still call this on its way out; the one attached
    // now must not lose the picker.
    if (listener == nullptr || listener != m_listener) return;
    m_listener = nullptr;
    if (m_picker != nullptr) m_picker->SetPickerEnabled(false);
}

void CUI_ColorPickerCtrl::ShowPicker() {
    if (m_picker != nullptr) m_picker->ShowPicker();
}

void CUI_ColorPickerCtrl::HidePicker() {
    if (m_picker != nullptr) m_picker->HidePicker();
}

void CUI_ColorPickerCtrl::MakeEditedSolid(CM_ColorRGBA value) {
    CM_SingleVersionColor solid(m_edited.GetColor().GetName(), CM_Color::kSolid, UT_UniqueId::New(), false);
    solid.AddGradientStop(CM_GradientData(0.0, value));
    m_edited.CopyVersionFrom(solid.GetVersion(), solid.GetColor());
}
