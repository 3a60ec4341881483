#pragma once
#include "panels/CUI_MainColorPickerHost.h"

#include "platform/UT_String.h"

#include <QtCore/QPointer>

class CUI_MainColorPickerMgr;
class JyxApplication;

// The colour pots of the main window's current layout as the application sees them: makes their
// manager each time a layout is built (a child of the layout's "colorFrame", so it goes with the
// layout), loads it from the project's "colors" file and forwards the saves and colour edits to
// it. The pen takes the pots' colours through the application. Owned by the application.
class WqColorPots : public CUI_MainColorPickerHost {
public:
    explicit WqColorPots(JyxApplication& application) : m_application(application) {}

    // Collects the main window's pots (depth-first, in creation order), makes and initialises
    // their manager and loads it from the path (empty: the layout's own colours).
    void Build(const UT_String& path);
    // False when there is no manager or the file cannot be written.
    [[nodiscard]] bool Save(const UT_String& path);
    void Load(const UT_String& path);
    void EditSelected();
    // Edits the pen's current colour: the selected pot while the pen draws the colour that pot
    // gave it, otherwise the palette entry the pen draws (chosen from a swatch, say) in the
    // Colours panel's picker; the pot when there is no Colours panel.
    void EditCurrent();
    [[nodiscard]] CUI_MainColorPickerMgr* GetManager() const { return m_manager; }

    void SetPenColorFromRgb(std::uint32_t rgb) override;
    [[nodiscard]] CAnimationSetObj* GetProject() const override;
    [[nodiscard]] QWidget* GetMainWidget() const override;
    [[nodiscard]] int GetUserLevel() const override;

private:
    JyxApplication& m_application;
    QPointer<CUI_MainColorPickerMgr> m_manager;  // the layout's
};
