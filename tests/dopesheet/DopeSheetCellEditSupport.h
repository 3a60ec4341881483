#pragma once
#include "dopesheet/CDopeSheetView.h"
#include "dopesheet/DS_DopeSheetViewImpl.h"

#include "scene/AS_CellIteratorObservable.h"
#include "scene/AS_DrawingLevelObj.h"
#include "scene/AS_VectorGraphicLevelObj.h"

#include "platform/UT_CommandHistory.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandlerScope.h"
#include "platform/UT_StringUtils.h"

#include "tests/dopesheet/DopeSheetDialogResources.h"
#include "tests/dopesheet/GridTestSupport.h"
#include "tests/support/MessageRecorder.h"

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>

#include <functional>
#include <string>
#include <vector>

// A dope sheet window over a project whose scene holds only the levels a test adds, with the
// dialog forms and texts in place, and a way to answer the next modal dialog.
class DopeSheetCellEditTest : public DopeSheetGridTest {
protected:
    DopeSheetCellEditTest() { CopyDopeSheetDialogResources(root); }
    ~DopeSheetCellEditTest() override {
        view.reset();
        AS_CellIteratorObservable::GetGlobal().Reset(nullptr, nullptr);
    }

    CDopeSheetView& MakeView() {
        AS_CellIteratorObservable::GetGlobal().Reset(scene, scene->GetCompositionOrder());
        view = std::make_unique<CDopeSheetView>(nullptr);
        view->resize(800, 400);
        return *view;
    }
    [[nodiscard]] DS_DopeSheetViewImpl& Impl() const { return view->GetImpl(); }
    [[nodiscard]] UT_CommandHistory& History() const { return *project.GetCommandHistory(); }
    static UT_String Label(const char* key) { return UT_GetLocalizedString(key, "DS_Strings"); }

    // A vector level with drawings named "1".."count", each shown `hold` frames in turn.
    AS_VectorGraphicLevelObj* AddNamedLevel(const UT_String& name, int count, int hold = 1) {
        auto level = AS_VectorGraphicLevelObj::Create(name, scene->NewLevelId());
        for (int i = 0; i < count; ++i) {
            AS_DopeSheetDrawingObj* drawing = level->NewDrawingNamed(UT_WStringFromCString(std::to_string(i + 1)));
            level->SetCells(drawing->GetId(), i * hold, hold);
        }
        AS_VectorGraphicLevelObj* added = level.get();
        (void)scene->AddLevel(std::move(level));
        return added;
    }

    // Selects frames first..last of rows top..bottom of the exposure view; the cell
    // (current, top) becomes current.
    static void Select(int first, int top, int last, int bottom, int current = -1) {
        AS_CellIteratorObservable& cells = AS_CellIteratorObservable::GetGlobal();
        cells.SelectRange(3, first, top, last, bottom);
        cells.SetWholeColumnMode(false);
        cells.SetCurrentCell(current < 0 ? first : current, 3, top);
    }

    // The names shown frame by frame, "-" for an empty frame, up to the level's last frame.
    static std::string Cells(const AS_DrawingLevelObj& level) {
        std::string shown;
        for (std::int32_t frame = 0; frame <= level.GetLastExposedFrame(); ++frame) {
            const AS_DopeSheetDrawingObj* drawing = level.GetDrawingAtFrame(frame);
            shown += drawing != nullptr ? UT_CStringFromWString(drawing->GetName()) : std::string("-");
            shown += ' ';
        }
        return shown;
    }

    // Runs `answer` on the next modal dialog once it is up.
    static void AnswerNextDialog(std::function<void(QWidget*)> answer) {
        auto* poll = new QTimer();  // deletes itself once it answered
        poll->setInterval(10);
        QObject::connect(poll, &QTimer::timeout, [poll, answer = std::move(answer)] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (dialog == nullptr) return;
            poll->stop();
            poll->deleteLater();
            answer(dialog);
        });
        poll->start();
    }

    ResourceTestRoot root;
    std::unique_ptr<CDopeSheetView> view;
    MessageRecorder messages;
    UT_MessageHandlerScope scope{&messages};
};
