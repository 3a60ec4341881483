#pragma once
#include "render/views/JyxAppServices.h"

class JyxApplication;

// The application's answers to what tools, commands and canvas views ask through
// g_AppCommandInterface, and to the acquisition's g_ScanHostInterface: every question goes to
// the application object's current state. Owned by the application, which installs it in both
// while it lives; the objects it replaced come back when it goes.
class JyxAppCommandImplement final : public JyxAppCommandInterface {
public:
    explicit JyxAppCommandImplement(JyxApplication& application);
    ~JyxAppCommandImplement() override;

    [[nodiscard]] CCanvasViewInterface* GetFocusedCanvasView() override;
    [[nodiscard]] bool IsDopeSheetActive() override;
    [[nodiscard]] bool IsDrawingViewActive() override;
    void NotifyCanvasHosts(bool active) override;
    void RefreshAllEditorsLater(CCanvasViewInterface* view) override;
    [[nodiscard]] CToolManagerInterface* GetCurrentToolManager() override;
    [[nodiscard]] bool IsPlaying() override;
    [[nodiscard]] bool IsArtLibraryVisible() override;
    void OnToolChanged(bool textTool) override;
    void LoadMenus(const UT_String& file, QWidget* parent, UI_MenuMap& map) override;
    void SetCoordinateFields(const QString& x, const QString& y) override;
    [[nodiscard]] bool IsToolTextEditing() override;
    [[nodiscard]] bool AreShortcutsBlocked() override;

private:
    JyxApplication& m_application;
    JyxAppCommandInterface* m_replaced = nullptr;
    UT_ScanHostInterface* m_replacedScanHost = nullptr;
};
