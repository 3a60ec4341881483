#pragma once
#include "app/CViewHolder.h"
#include "app/JyxApplication.h"
#include "app/JyxOnionCounts.h"
#include "tests/app/AppTestSupport.h"

#include "platform/GUT_CmdUI.h"
#include "platform/PR_PrefsRend.h"
#include "render/views/CCanvasView.h"
#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"
#include "scene/document/JyxDocument.h"

#include <QtWidgets/QWidget>

// A run of the program with its new project, for the display switches and the onion skin's
// drawing counts.
class DisplaySwitches : public AppProjectTest {
protected:
    template <class Target>
    GUT_CmdUI Fill(void (Target::*enabler)(GUT_CmdUI*) const, const UT_String& text = {}) {
        return FillFromTarget(enabler, text);
    }
    [[nodiscard]] CDopeSheetObj* Scene() const { return application->GetDocument()->GetAnimationSet()->GetCurrentScene(); }
    [[nodiscard]] QWidget* CanvasWidget(JyxApplication::ViewWindow view) const {
        const CViewHolder* holder = application->GetViewHolder(view);
        return holder != nullptr && holder->canvasView != nullptr ? holder->canvasView->GetCanvasWidget() : nullptr;
    }
    // Sets the onion-skin preferences and has the application take them.
    void StoreOnionSkin(bool on, int previous, int next) {
        PR_PrefsRend& preferences = PR_PrefsRend::Instance();
        preferences.SetOnionSkinEnabled(on);
        preferences.SetFramesBefore(previous);
        preferences.SetFramesAfter(next);
        application->GetOnionCounts().ReloadOnionSkinSettings();
    }
};
