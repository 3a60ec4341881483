/*
 * Stands in for the native side of a timeline window, so that tests run without a display. Calls
 * that would repaint, change the cursor, take the mouse or start a drag are stored or counted in
 * public fields, and queries answer from fields the test can write beforehand. Capture() raises a
 * counter but leaves the pointer that GetCapture() returns alone, so a test that needs a held
 * mouse sets it itself. RecordingBasicWindow creates the implementation, keeps a raw pointer to it
 * and then hands over ownership.
 */
#pragma once
#include "timeline/TL_Bitmap.h"
#include "timeline/TL_NativeControls.h"
#include "timeline/TL_DDDragObject.h"
#include "timeline/TL_DragObject.h"
#include "timeline/TL_Window.h"

#include "scene/DS_PasteOptions.h"

#include <memory>
#include <vector>

// A window implementation without a display: it records repaint requests, cursor shapes and
// captures, and holds a capture that the test sets.
class RecordingWindowImplementation : public TL_BasicWindowImplementation {
public:
    std::vector<TL_Rect> invalidated;
    std::vector<std::int32_t> cursors;
    int captures = 0;
    // Stays -1 until SetDropActions runs, which tells a window that gave no answer from one that
    // answered 0.
    std::int32_t dropActions = -1;
    TL_VisualControl* capture = nullptr;
    TL_DDDragObject* dragObject = nullptr;  // the drag passing over, not owned
    std::vector<std::unique_ptr<TL_DragObject>> startedDrags;
    // SetClientRect changes only `client`, so width and height keep these values until the test
    // writes them.
    std::int32_t width = 800;
    std::int32_t height = 400;
    TL_Rect client{0, 0, 800, 400};

    [[nodiscard]] std::int32_t GetWidth() const override { return width; }
    [[nodiscard]] std::int32_t GetHeight() const override { return height; }
    void SetClientRect(const TL_Rect& rect) override { client = rect; }
    [[nodiscard]] TL_Rect GetClientRect() const override { return client; }
    void StartTimer() override {}
    void KillTimer() override {}
    [[nodiscard]] std::unique_ptr<TL_BitmapImplementation> CreateBitmap(TL_PictureId /*id*/) override {
        return nullptr;
    }
    [[nodiscard]] std::unique_ptr<TL_ScrollBarImplementation> CreateScrollBar() override { return nullptr; }
    [[nodiscard]] std::unique_ptr<TL_ButtonImplementation> CreateButton() override { return nullptr; }
    void InvalidateRect(const TL_Rect& rect) override { invalidated.push_back(rect); }
    void Update() override {}
    void SetCursor(std::int32_t shape) override { cursors.push_back(shape); }
    [[nodiscard]] TL_VisualControl* GetCapture() const override { return capture; }
    void Capture() override { ++captures; }
    // Keeps the drag alive without running it, so a test can examine it after StartDrag has
    // returned.
    void StartDrag(std::unique_ptr<TL_DragObject> object) override { startedDrags.push_back(std::move(object)); }
    void SetAcceptedTypes(const TL_DragObjectTypes& /*types*/) override {}
    void SetDropActions(std::int32_t actions) override { dropActions = actions; }
    [[nodiscard]] TL_DDDragObject* GetDragObject() const override { return dragObject; }
    [[nodiscard]] const DS_PasteOptions& GetDropOptions() const override { return m_options; }
    void AddLinkedWindow(TL_BasicWindow* /*window*/) override {}
    bool ChooseColor(std::array<std::uint8_t, 4>& /*colour*/) override { return false; }
    bool AskInteger(const UT_String& /*title*/, const UT_String& /*label*/, std::int32_t /*minimum*/,
                    std::int32_t /*maximum*/, std::int32_t& /*value*/) override {
        // Answers like a cancelled dialog and leaves the caller's value untouched.
        return false;
    }
    void SetToolTip(const UT_String* /*text*/) override {}
    void ShowContextMenu(std::int32_t /*x*/, std::int32_t /*y*/) override {}

private:
    DS_PasteOptions m_options;
};

// A basic window over a recording implementation, which the test reads through `native`.
class RecordingBasicWindow : public TL_BasicWindow {
public:
    RecordingWindowImplementation* native = nullptr;

    RecordingBasicWindow() {
        auto implementation = std::make_unique<RecordingWindowImplementation>();
        // Taken before the move below, which leaves the local pointer empty.
        native = implementation.get();
        SetImplementation(std::move(implementation));
    }
    void OnDragFinished(std::int32_t /*actions*/) override {}
};
