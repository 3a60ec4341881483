#pragma once
#include "app/CViewHolder.h"
#include "app/JyxApplication.h"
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
    using Enabler = void (JyxApplication::*)(GUT_CmdUI*);
    using Command = void (JyxApplication::*)();

    GUT_CmdUI Fill(Enabler enabler, const UT_String& text = {}) {
        GUT_CmdUI ui;
        ui.text = text;
        ui.Enable(true);  // as the route hands it over
        (application.get()->*enabler)(&ui);
        return ui;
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
        application->ReloadOnionSkinSettings();
    }
};
