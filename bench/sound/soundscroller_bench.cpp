// Repainting the sound editor's scroller over a sound element of 200 clips at zoom 0.33 (324.84
// pixels a second), each clip a view that fills its span and draws its wave form through the
// editor's data: the full redraw that a scroll or an edit asks for, beside the partial redraw
// of a play-cursor move, which only copies the kept picture, in the same run. The goal is a
// full redraw within 16.7 ms (one frame of a 60 Hz display).
#include "sound/editor/SE_ScrollerQt.h"
#include "sound/editor/SE_SoundLevelDlgData.h"
#include "sound/editor/SE_View.h"

#include "scene/AS_SoundClip.h"
#include "scene/MMX_SoundBuffer.h"
#include "scene/MMX_SoundData.h"
#include "scene/MMX_SoundFormatInfo.h"

#include "platform/PL_DeviceContext.h"
#include "platform/UT_SharePtr.h"

#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtWidgets/QApplication>

#include "bench/support/BenchApplication.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr int kClipCount = 200;
constexpr float kZoom = 0.33f;           // 324.84 pixels a second
constexpr float kClipSeconds = 2.0f;     // the window each clip plays
constexpr std::int32_t kFrameRate = 24;
constexpr std::int32_t kGapFrames = 6;   // free frames between clips
constexpr int kScrollerWidth = 1200;


// One clip on the strip: its span filled, its wave form over it; kept in the picture, so a
// partial pass leaves it alone.
class ClipView : public SE_View {
public:
    ClipView(SE_SoundLevelDlgData& data, std::int32_t index) : m_data(data), m_index(index) {}

    void Draw(PL_DeviceContext& context, bool partial) override {
        if (!partial) SE_View::Draw(context, partial);
    }

protected:
    void DrawSelf(PL_DeviceContext& context) override {
        context.SetBrushColor(0x00E0D0C0);
        context.FillRect(0, 0, GetFrameWidth() - 1, GetFrameHeight() - 1);
        m_data.DrawClipWave(m_index, context, m_data.GetPixelsPerSecond(), {0, 0}, {GetFrameWidth(), GetFrameHeight()},
                            m_data.GetClipStartTime(m_index), m_data.GetClipStopTime(m_index), 0x00000000, false);
    }

private:
    SE_SoundLevelDlgData& m_data;
    std::int32_t m_index;
};

// The play cursor: one line across the strip, drawn on every pass.
class CursorView : public SE_View {
protected:
    void DrawSelf(PL_DeviceContext& context) override {
        context.SetPen(0x000000FF, 1);
        context.MoveTo({GetFrameWidth() / 2, 0});
        context.LineTo({GetFrameWidth() / 2, GetFrameHeight()});
    }
};

// The strip of clip views, laid out from the data, with the play cursor on top.
class LevelStrip : public SE_View {
public:
    explicit LevelStrip(SE_SoundLevelDlgData& data) : m_data(data) { SetFrameBinding(true, true, true, true); }

protected:
    void FinishCreateSelf() override {
        const float pixelsPerFrame = m_data.GetPixelsPerFrame();
        ResizeImageTo(static_cast<std::int32_t>(std::ceil(m_data.GetLastStopFrame() * pixelsPerFrame)),
                      SE_ScrollerQt::kHeight);
        for (std::int32_t i = 0; i < m_data.GetClipCount(); ++i) {
            SE_View* clip = Adopt(std::make_unique<ClipView>(m_data, i));
            const auto left = static_cast<std::int32_t>(m_data.GetClipStartFrame(i) * pixelsPerFrame);
            const auto right = static_cast<std::int32_t>(m_data.GetClipStopFrame(i) * pixelsPerFrame);
            clip->MoveTo(left, 8);
            clip->ResizeFrameTo(right - left, SE_ScrollerQt::kHeight - 16);
        }
        SE_View* cursor = Adopt(std::make_unique<CursorView>());
        cursor->MoveTo(GetImageWidth() / 2, 0);
        cursor->ResizeFrameTo(3, SE_ScrollerQt::kHeight);
    }

private:
    SE_SoundLevelDlgData& m_data;
};

// 200 clips of a 2-second stereo noise wave form, the scroller scrolled into the middle.
struct ScrollerSetUp {
    ScrollerSetUp() {
        MMX_SoundFormatInfo info;
        info.sampleRate = 22050;
        info.bitsPerSample = 16;
        info.channels = 2;
        info.duration = kClipSeconds;
        info.length = static_cast<std::uint32_t>(kClipSeconds * 22050);
        sound->SetFormatInfo(info);
        auto table = std::make_unique<MMX_SoundData::WaveForm>(
            static_cast<std::size_t>(kClipSeconds * MMX_SoundData::kWaveFormRate));
        std::uint32_t seed = 12345;
        for (MMX_WaveFormEntry& entry : *table) {
            seed = seed * 1664525u + 1013904223u;
            entry.left = static_cast<std::int8_t>(seed >> 24);
            entry.right = static_cast<std::int8_t>(seed >> 16);
        }
        sound->SetWaveForm(std::move(table));
        const auto framesPerClip = static_cast<std::int32_t>(kClipSeconds * kFrameRate);
        for (int i = 0; i < kClipCount; ++i) {
            auto buffer = std::make_shared<MMX_SoundBuffer>(sound.Get());
            MMX_SoundBufferSettings settings;
            settings.stopTime = kClipSeconds;
            settings.startFrame = i * (framesPerClip + kGapFrames);
            settings.stopFrame = settings.startFrame + framesPerClip;
            (void)buffer->Assign(settings);
            clips.emplace_back(std::move(buffer));
        }
        data.SetData(&clips, &streamed, kFrameRate, 0x00336699);
        data.SetZoom(kZoom);
        scroller.resize(kScrollerWidth, SE_ScrollerQt::kHeight);
        auto strip = std::make_unique<LevelStrip>(data);
        content = strip.get();
        scroller.InstallContentView(std::move(strip));
        content->FinishCreate();
        content->ScrollImageTo(content->GetImageWidth() / 2, 0);
    }

    QApplication& application = BenchApplication();  // before any widget
    UT_SharePtr<MMX_SoundData> sound{new MMX_SoundData()};
    std::vector<AS_SoundClip> clips;
    bool streamed = false;
    SE_SoundLevelDlgData data;
    SE_ScrollerQt scroller;
    SE_View* content = nullptr;
    QPixmap target{kScrollerWidth, SE_ScrollerQt::kHeight};
};

ScrollerSetUp& SetUp() {
    static ScrollerSetUp setUp;
    return setUp;
}

void Repaint(ScrollerSetUp& setUp) {
    QPainter painter(&setUp.target);
    setUp.scroller.GetScrollerInterf().Paint(painter);
}

void BM_ScrollerFullRedraw(benchmark::State& state) {
    ScrollerSetUp& setUp = SetUp();
    for (auto _ : state) {
        setUp.content->Refresh(true);
        Repaint(setUp);
    }
    state.counters["clips"] = kClipCount;
    state.counters["pixels_per_second"] = setUp.data.GetPixelsPerSecond();
}
BENCHMARK(BM_ScrollerFullRedraw)->Unit(benchmark::kMillisecond);

void BM_ScrollerCursorOnlyRedraw(benchmark::State& state) {
    ScrollerSetUp& setUp = SetUp();
    Repaint(setUp);  // a valid kept picture
    for (auto _ : state) {
        setUp.content->Refresh(false);
        Repaint(setUp);
    }
}
BENCHMARK(BM_ScrollerCursorOnlyRedraw)->Unit(benchmark::kMillisecond);

}  // namespace
