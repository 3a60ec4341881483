#pragma once
#include "render/views/CToolManagerInterface.h"

#include "render/views/JyxAppCommandInterface.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <string>
#include <vector>

// Application services for view and tool tests: no focused view, the tool manager the test
// names (none unless told), nothing playing and no art library. The coordinate fields the views write are kept, x then y; the flags answer
// the questions the views and the accelerator handler ask; the requests for a redraw of the
// other views are noted.
class FakeCommandServices : public JyxAppCommandInterface {
public:
    CCanvasViewInterface* GetFocusedCanvasView() override { return nullptr; }
    bool IsDopeSheetActive() override { return false; }
    bool IsDrawingViewActive() override { return drawingViewActive; }
    void NotifyCanvasHosts(bool /*active*/) override {}
    void RefreshAllEditorsLater(CCanvasViewInterface* view) override { refreshRequests.push_back(view); }
    CToolManagerInterface* GetCurrentToolManager() override { return toolManager; }
    bool IsPlaying() override { return false; }
    bool IsArtLibraryVisible() override { return false; }
    void OnToolChanged(bool /*textTool*/) override {}
    void SetCoordinateFields(const QString& x, const QString& y) override {
        fields.push_back(x);
        fields.push_back(y);
    }
    bool IsToolTextEditing() override { return typing; }
    bool AreShortcutsBlocked() override { return blocked; }

    CToolManagerInterface* toolManager = nullptr;
    bool drawingViewActive = true;
    bool typing = false;
    bool blocked = false;
    QStringList fields;
    std::vector<CCanvasViewInterface*> refreshRequests;  // the views that asked, in order
};

// Installs services as the application's for the scope's life and puts the previous ones back.
class ServicesScope {
public:
    explicit ServicesScope(JyxAppCommandInterface* services) : m_saved(g_AppCommandInterface) {
        g_AppCommandInterface = services;
    }
    ~ServicesScope() { g_AppCommandInterface = m_saved; }
    ServicesScope(const ServicesScope&) = delete;
    ServicesScope& operator=(const ServicesScope&) = delete;

private:
    JyxAppCommandInterface* m_saved;
};

// A tool manager that ignores keys and the cursor and answers every pointer event with
// handlesPointer; tests override what they watch.
class NullToolManager : public CToolManagerInterface {
public:
    void OnKeyUp(PL_KeyCode /*key*/) override {}
    void OnKeyDown(PL_KeyCode /*key*/, bool /*autoRepeat*/, const std::u16string& /*text*/) override {}
    bool OnPointerEvent(std::int32_t /*kind*/, PL_KeyModifiers /*modifiers*/, const UT_Point* /*points*/,
                        const float* /*pressures*/, std::int32_t /*count*/, const PL_WindowRef& /*window*/) override {
        return handlesPointer;
    }
    void UpdateCursor(UT_Point /*point*/) override {}

    bool handlesPointer = true;
};
