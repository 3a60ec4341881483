#pragma once
#include "tests/app/AppTestSupport.h"

#include "render/views/CInteractivePlaybackControl.h"
#include "scene/AS_CellIterator.h"
#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_DrawingLevelObj.h"
#include "scene/CDopeSheetObj.h"
#include "tools/framework/DT_DrawingToolManager.h"

#include "platform/GUT_CmdUI.h"
#include "platform/PL_KeyModifiers.h"
#include "platform/PL_WindowRef.h"

#include <algorithm>

// A run of the program with its default new project.
class Navigation : public AppProjectTest {
protected:
    void TearDown() override {
        CInteractivePlaybackControl* playback = application ? application->GetPlaybackControl() : nullptr;
        if (playback != nullptr && playback->IsPlaying()) playback->OnPlayStop();
        AppProjectTest::TearDown();
    }

    static AS_CellIteratorObservable& Cell() { return AS_CellIteratorObservable::GetGlobal(); }
    [[nodiscard]] CDopeSheetObj& Scene() const {
        return *application->GetDocument()->GetAnimationSet()->GetCurrentScene();
    }
    // The column of the first drawing level of the scene's global view; -1 without one.
    [[nodiscard]] int DrawingColumn() const {
        const AS_CompositionOrder* order = Scene().GetCompositionOrder();
        for (int column = 0; column < order->GetViewCount(AS_CellIterator::kGlobalViewKind); ++column)
            if (dynamic_cast<AS_DrawingLevelObj*>(order->GetViewLevel2(AS_CellIterator::kGlobalViewKind, column)))
                return column;
        return -1;
    }
    [[nodiscard]] AS_DrawingLevelObj& DrawingLevel() const {
        return *dynamic_cast<AS_DrawingLevelObj*>(
            Scene().GetCompositionOrder()->GetViewLevel2(AS_CellIterator::kGlobalViewKind, DrawingColumn()));
    }
    // The frame becomes current in the drawing column, the selection that one cell.
    void GoTo(int frame) {
        Cell().SetWholeColumnMode(false);
        Cell().SetCurrentCell(frame, AS_CellIterator::kGlobalViewKind, std::max(DrawingColumn(), 0));
        Cell().SelectCurrentCell();
    }
    // Whether the command is enabled: the command layer enables the record before it asks the
    // enabler, so an enabler that writes nothing leaves the command enabled. No enabler here
    // sets a text or a check.
    template <class Target>
    int Enabled(void (Target::*enabler)(GUT_CmdUI*) const) {
        const GUT_CmdUI ui = FillFromTarget(enabler);
        EXPECT_TRUE(ui.text.empty() && !ui.check && !ui.menuCheck);
        return ui.enabled ? 1 : 0;
    }
    // Holds a pointer button down in the drawing view, or lets it go.
    void Pointer(bool down) {
        const UT_Point point{10, 10};
        const float pressure = down ? 1.0F : 0.0F;
        application->GetDrawingToolManager()->OnPointerEvent(down ? DT_ToolManager::kPress : DT_ToolManager::kRelease,
                                                             PL_KeyModifiers(), &point, &pressure, 1, PL_WindowRef());
    }
};
