// The tracks view scrolled one page at a time across 100 rows of 16000 frames at 30 pixels per
// column: each iteration moves the rows area and the ruler strip a page to the right (back to
// the start after the last page) and repaints the whole 1500 x 600 view into a picture.
// BM_TracksViewScroll/0, the peer in the same run, repaints the unscrolled view instead, so
// the difference is what the scroll itself costs.
// Goal: every scroll within one 60 Hz frame, 16.7 ms. Reports ms_per_scroll.
#include "timeline/TL_Bitmap.h"
#include "timeline/TL_FrameSymbols.h"
#include "timeline/TL_LayerKinds.h"
#include "timeline/TL_LayerList.h"
#include "timeline/TL_NativeControls.h"
#include "timeline/TL_PaintContext.h"
#include "timeline/TL_TracksView.h"

#include "scene/DS_PasteOptions.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>

#include "bench/support/BenchApplication.h"
#include <QtWidgets/QWidget>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr std::int32_t kScrollRows = 100;
constexpr std::int32_t kScrollFrames = 16000;
constexpr std::int32_t kScrollCell = 30;
constexpr std::int32_t kViewWidth = 1500;
constexpr std::int32_t kViewHeight = 600;

QApplication& ScrollBenchApplication() { return BenchApplication(); }

class ScrollLayerList : public TL_LayerList {
public:
    std::vector<TL_Layer*> rows;
    [[nodiscard]] std::int32_t GetRowCount() const override { return static_cast<std::int32_t>(rows.size()); }
    [[nodiscard]] TL_Layer* GetRow(std::int32_t position) const override { return rows[static_cast<std::size_t>(position)]; }
    [[nodiscard]] std::int32_t GetLayerCount() const override { return GetRowCount(); }
    [[nodiscard]] TL_Layer* GetLayer(std::int32_t row) const override { return GetRow(row); }
    [[nodiscard]] bool IsShowingWaveForms() const override { return false; }
    [[nodiscard]] std::int32_t GetEndFrame(bool /*withFeedback*/) const override { return kScrollFrames; }
};

// A window without a display of the view's size: it paints where it is told and ignores the
// rest.
class OffscreenWindow : public TL_BasicWindowImplementation {
public:
    [[nodiscard]] std::int32_t GetWidth() const override { return kViewWidth; }
    [[nodiscard]] std::int32_t GetHeight() const override { return kViewHeight; }
    void SetClientRect(const TL_Rect& rect) override { m_client = rect; }
    [[nodiscard]] TL_Rect GetClientRect() const override { return m_client; }
    void StartTimer() override {}
    void KillTimer() override {}
    [[nodiscard]] std::unique_ptr<TL_BitmapImplementation> CreateBitmap(TL_PictureId id) override {
        return std::make_unique<TL_BitmapQT>(id);
    }
    [[nodiscard]] std::unique_ptr<TL_ScrollBarImplementation> CreateScrollBar() override { return nullptr; }
    [[nodiscard]] std::unique_ptr<TL_ButtonImplementation> CreateButton() override { return nullptr; }
    void InvalidateRect(const TL_Rect& /*rect*/) override {}
    void Update() override {}
    void SetCursor(std::int32_t /*shape*/) override {}
    [[nodiscard]] TL_VisualControl* GetCapture() const override { return nullptr; }
    void Capture() override {}
    void StartDrag(std::unique_ptr<TL_DragObject> /*object*/) override {}
    void SetAcceptedTypes(const TL_DragObjectTypes& /*types*/) override {}
    void SetDropActions(std::int32_t /*actions*/) override {}
    [[nodiscard]] TL_DDDragObject* GetDragObject() const override { return nullptr; }
    [[nodiscard]] const DS_PasteOptions& GetDropOptions() const override { return m_options; }
    void AddLinkedWindow(TL_BasicWindow* /*window*/) override {}
    bool ChooseColor(std::array<std::uint8_t, 4>& /*colour*/) override { return false; }
    bool AskInteger(const UT_String& /*title*/, const UT_String& /*label*/, std::int32_t /*minimum*/,
                    std::int32_t /*maximum*/, std::int32_t& /*value*/) override {
        return false;
    }
    void SetToolTip(const UT_String* /*text*/) override {}
    void ShowContextMenu(std::int32_t /*x*/, std::int32_t /*y*/) override {}

private:
    TL_Rect m_client{0, 0, kViewWidth, kViewHeight};
    DS_PasteOptions m_options;
};

void BM_TracksViewScroll(benchmark::State& state) {
    ScrollBenchApplication();
    const bool scroll = state.range(0) != 0;
    ScrollLayerList list;
    std::vector<std::unique_ptr<TL_Layer>> rows;
    for (std::int32_t i = 0; i < kScrollRows; ++i) {
        auto row = std::make_unique<TL_ElementLayer>(
            nullptr, nullptr,
            TL_RowState{.name = u"Drawing", .length = kScrollFrames, .colour = TL_MakeColour(40 + i, 120, 200)}, false);
        for (std::int32_t run = 0; run < kScrollFrames; run += 4) row->GetTrack().AddRun(run, 4);
        for (std::int32_t frame = 0; frame < kScrollFrames; ++frame)
            row->GetTrack().SetSymbol(frame, GetDrawingSymbol(frame % 4 == 0 ? 1 : 2));
        rows.push_back(std::move(row));
        list.rows.push_back(rows.back().get());
    }
    TL_TracksView view;
    view.Initialise(std::make_unique<OffscreenWindow>());
    view.SetLayerList(&list);
    view.GetZoomBar().SetCellWidth(kScrollCell);
    view.GetZoomBar().Notify(TL_NotifyCode::Changed);
    view.OnSize();
    view.UpdateContentSize();
    const std::int32_t page = view.GetRowsArea().GetViewport().GetWidth();
    const std::int32_t lastOffset = view.GetTracksControl().GetWidth() - page;

    QWidget widget;
    QImage image(kViewWidth, kViewHeight, QImage::Format_RGB32);
    std::int32_t offset = 0;
    const auto repaint = [&] {
        QPainter painter(&image);
        TL_PaintContext context(&painter, &widget);
        view.Paint(context, TL_Rect{0, 0, kViewWidth, kViewHeight});
    };
    repaint();  // warm
    double total = 0;
    for (auto _ : state) {
        const auto begin = std::chrono::steady_clock::now();
        if (scroll) {
            offset = offset + page > lastOffset ? 0 : offset + page;
            view.GetRowsArea().GetViewport().SetOffsetX(offset);
            view.GetStrip().SetOffsetX(offset);
        }
        repaint();
        const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - begin;
        total += spent.count();
        state.SetIterationTime(spent.count() / 1000.0);
    }
    state.counters["ms_per_scroll"] = total / static_cast<double>(state.iterations());
    state.counters["content_px"] = view.GetTracksControl().GetWidth();
}

}  // namespace

BENCHMARK(BM_TracksViewScroll)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);
