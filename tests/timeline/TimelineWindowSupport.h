/*
 * Gives window tests a splitter of real Qt panes whose windows write down what reaches them. The
 * host struct makes a recording window for each pane and hands it the pane's implementation; the
 * widgets come only with Create, which is therefore called before events are sent to a pane.
 * Events then travel from a pane's widget through its implementation to the window, which keeps
 * them as text, rectangles or counts for the test to compare. Fields that steer an answer, such as
 * the capture or the drop actions, are set before the event is sent.
 */
#pragma once
#include "timeline/TL_PaintContext.h"
#include "timeline/TL_Window.h"
#include "timeline/TL_WindowsQT.h"

#include <QtWidgets/QWidget>

#include <memory>
#include <string>
#include <vector>

// A basic window that records every event it receives as one line of text, and answers left
// presses with the capture it is given.
class RecordingTimelineWindow : public TL_BasicWindow {
public:
    std::vector<std::string> events;
    std::vector<TL_Rect> painted;
    // Not owned. With null a press is recorded but takes no capture.
    TL_VisualControl* captureToTake = nullptr;
    std::int32_t dropActionsOnEnter = 0;
    std::vector<std::int32_t> finished;
    int sizes = 0;
    int ticks = 0;
    // Stays -1 until a menu command arrives; only the latest is kept.
    int menuCommand = -1;

    void OnSize() override { ++sizes; }
    void Paint(TL_PaintContext& /*context*/, const TL_Rect& rect) override { painted.push_back(rect); }
    TL_VisualControl* OnLeftPress(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers) override {
        Record("left press", x, y, modifiers);
        return captureToTake;
    }
    void OnRightPress(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers) override {
        Record("right press", x, y, modifiers);
    }
    void OnLeftRelease(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers,
                       TL_VisualControl* /*capture*/) override {
        Record("left release", x, y, modifiers);
    }
    void OnDoubleClick(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers) override {
        Record("double click", x, y, modifiers);
    }
    void OnMouseMove(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers,
                     TL_VisualControl* /*capture*/) override {
        Record("move", x, y, modifiers);
    }
    void OnTimer(std::int32_t /*x*/, std::int32_t /*y*/, const PL_KeyModifiers& /*modifiers*/,
                 TL_VisualControl* /*capture*/) override {
        ++ticks;
    }
    void OnDragEnter(std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers,
                     TL_VisualControl* /*capture*/) override {
        Record("drag enter", x, y, modifiers);
        // Answers the drag with the actions the test chose beforehand; the default is 0.
        SetDropActions(dropActionsOnEnter);
    }
    void OnDragLeave(TL_VisualControl* /*capture*/) override { events.emplace_back("drag leave"); }
    void OnDragFinished(std::int32_t actions) override { finished.push_back(actions); }
    void OnMenuCommand(std::int32_t id) override { menuCommand = id; }

    // The cast holds because the host struct takes its implementations from the Qt splitter. It
    // needs an implementation to be set.
    [[nodiscard]] TL_BasicWindowQT* Native() const { return static_cast<TL_BasicWindowQT*>(GetBasicImplementation()); }
    [[nodiscard]] TL_QTWindowWidget* Widget() const { return Native()->GetWindowWidget(); }

private:
    // Gives lines such as "left press 12,8 0": what happened, the position, and the modifier bits
    // in decimal.
    void Record(const char* what, std::int32_t x, std::int32_t y, const PL_KeyModifiers& modifiers) {
        events.push_back(std::string(what) + " " + std::to_string(x) + "," + std::to_string(y) + " " +
                         std::to_string(modifiers.GetBits()));
    }
};

// A splitter of basic windows inside a host widget, made as the timeline makes its panes.
struct TimelineWindowHost {
    // Members are destroyed in reverse order, so the windows go first, then the splitter, and the
    // host widget last.
    QWidget host;
    TL_SplitterWindowQT splitter{nullptr};
    // Held by pointer because an implementation remembers its owner's address, which must not
    // change when the vector grows.
    std::vector<std::unique_ptr<RecordingTimelineWindow>> windows;

    explicit TimelineWindowHost(int panes) {
        for (int i = 0; i < panes; ++i) {
            windows.push_back(std::make_unique<RecordingTimelineWindow>());
            windows.back()->SetImplementation(splitter.AddPane());
        }
        // The parent is set before Create makes the widgets.
        splitter.SetParentWidget(&host);
    }
    // Creates the widgets and lays them out in the host.
    void Create(int width = 400, int height = 120) {
        splitter.Create();
        host.resize(width, height);
        splitter.GetWidget()->resize(width, height);
    }
};
