// The movie export's frames rendered on a pool of workers against the same frames rendered on
// the calling thread: every byte of every frame, through the camera and as drawings.
#include "export/MMX_ExportTrackSources.h"
#include "export/MMX_FrameRenderPool.h"

#include "scene/AS_BitmapLevelObj.h"
#include "scene/AS_CompositionOrder.h"
#include "scene/AS_PegLevelObj.h"
#include "scene/AS_VectorGraphicLevelObj.h"

#include "drawing/GR_BitmapDrawingObj.h"
#include "drawing/GR_TextNode.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/text/FontManagerWrap.h"
#include "drawing/text/GR_TextLayer.h"

#include "functions/C3DFunction.h"

#include "bitmap/BM_KwyBitmap.h"
#include "bitmap/BM_PixelMap.h"

#include "tests/scene/SquaresScene.h"
#include "tests/sound/VideoSourceFrames.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr std::int32_t kFrames = 16;
constexpr std::int32_t kFps = 12;
constexpr std::int32_t kWidth = 320;
constexpr std::int32_t kHeight = 240;

// The squares over a full-frame bitmap, with an element on a moving peg whose drawing changes
// on every frame, so that no two frames are alike, and a caption: the workers share drawings,
// colours, a texture, a peg's path and the font manager's glyphs.
struct PoolScene : SquaresScene {
    PoolScene() : SquaresScene({kFrames, kFps, kWidth, kHeight, 6, 20.0, 15.0}) {
        auto map = std::make_unique<BM_PixelMap<BM_PixelRgb24>>(kWidth, kHeight);
        for (std::int32_t y = 0; y < kHeight; ++y) {
            std::uint8_t* row = map->GetPixelAddress(0, y);
            for (std::int32_t x = 0; x < 3 * kWidth; ++x) row[x] = static_cast<std::uint8_t>((x / 3 + 2 * y) % 251);
        }
        auto background = AS_BitmapLevelObj::Create(u"Background", scene->NewLevelId());
        background->ReplaceCellDrawing(0, 1, u"background",
                                       GR_BitmapDrawingObj::GR_BitmapDrawingObjFromBitmap(
                                           std::make_unique<BM_KwyBitmap>(std::move(map))));
        background->SetCells(1, 0, kFrames);
        (void)scene->AddLevel(std::move(background));

        // On a peg moving along its path: the workers evaluate one path at once.
        auto peg = CreatePegLevel(u"Peg", scene->NewLevelId(), kFrames);
        C3DFunction& path = *peg->GetMotionPath();
        (void)path.SetPointPosition(0, C3DPoint(-60.0, -40.0, 0.0));
        (void)path.SetPointPosition(1, C3DPoint(80.0, 50.0, 0.0));
        for (const auto& point : path.GetPoints()) point->SetConstant(false);
        const std::int32_t pegId = peg->GetId();
        (void)scene->AddLevel(std::move(peg));
        const UT_UniqueId colour = AddSolidColor(*project.GetPaletteList(), CM_ColorRGBA(200, 40, 90, 200));
        auto growing = AS_VectorGraphicLevelObj::Create(u"Growing", scene->NewLevelId());
        for (std::int32_t frame = 0; frame < kFrames; ++frame) {
            growing->ReplaceCellDrawing(frame, frame + 1, u"g", MakeSquareDrawing(colour, 10.0 + 7.0 * frame));
            growing->SetCells(frame + 1, frame, 1);
        }
        const std::int32_t growingId = growing->GetId();
        (void)scene->AddLevel(std::move(growing));
        AS_CompositionOrder& order = *scene->GetCompositionOrder();
        (void)order.Reparent(order.FindLevelIndex(growingId), order.FindLevelIndex(pegId));

        FontManagerWrap::resetInstance(std::make_unique<FM_FixedFontFileSource>(
            std::vector<std::string>{"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"}));
        auto caption = std::make_unique<GR_VectorDrawingObj>();
        auto text = std::make_unique<GR_TextLayer>();
        (void)text->InsertText(u"A caption\rdrawn by every worker");
        std::unique_ptr<UT_Node> textNode = std::make_unique<GR_TextNode>(std::move(text));
        (void)caption->InsertTextNode(UT_NodePath{0, 0}, textNode);
        auto words = AS_VectorGraphicLevelObj::Create(u"Caption", scene->NewLevelId());
        words->ReplaceCellDrawing(0, 1, u"caption", std::move(caption));
        words->SetCells(1, 0, kFrames);
        (void)scene->AddLevel(std::move(words));
    }
};

// Every frame's bytes as the video source hands them over, rendered on the given threads.
std::vector<std::vector<std::uint8_t>> ExportFrames(const AS_RenderRange& range, std::int32_t threads) {
    NoSettingsExportComponent component;
    MMX_VideoTrackSource video(&component, kWidth, kHeight, 32, range, nullptr);
    video.SetRenderThreads(threads);
    std::vector<std::vector<std::uint8_t>> frames;
    for (std::int32_t i = 0; i < kFrames; ++i) {
        MMX_ExportGetDataParams params;
        if (!PullVideoFrame(video, i, kFps, params)) break;
        const auto* pixels = static_cast<const std::uint8_t*>(params.dataPtr);
        frames.emplace_back(pixels, pixels + params.dataSize);
    }
    // Past the last frame: the end, from the pool as from the calling thread.
    MMX_ExportGetDataParams params;
    EXPECT_FALSE(PullVideoFrame(video, kFrames, kFps, params));
    return frames;
}

}  // namespace

TEST(MMX_FrameRenderPool, FramesRenderedOnWorkersEqualThoseOfTheCallingThreadByteForByte) {
    PoolScene scene;
    for (const bool camera : {true, false}) {
        SCOPED_TRACE(camera ? "through the camera" : "as drawings");
        AS_RenderRange range = scene.range;
        range.SetCameraMode(camera);
        // The workers first, while the scene's lookups are still unfilled.
        const std::vector<std::vector<std::uint8_t>> first = ExportFrames(range, 3);
        const std::vector<std::vector<std::uint8_t>> alone = ExportFrames(range, 1);
        EXPECT_TRUE(first == alone);
        ASSERT_EQ(alone.size(), static_cast<std::size_t>(kFrames));
        // Neighbouring frames differ, so a frame handed out of order would show.
        for (std::size_t i = 1; i < alone.size(); ++i) EXPECT_NE(alone[i], alone[i - 1]) << "frame " << i;
        for (const std::int32_t threads : {2, 5}) {
            const std::vector<std::vector<std::uint8_t>> pooled = ExportFrames(range, threads);
            ASSERT_EQ(pooled.size(), alone.size()) << threads << " threads";
            for (std::size_t i = 0; i < alone.size(); ++i)
                EXPECT_TRUE(pooled[i] == alone[i]) << threads << " threads, frame " << i;
        }
    }
}

namespace {

// Frame index's "pixels" are its number; frames from `end` on do not exist; frame `failing`
// throws.
class CountingRenderer : public MMX_FrameRenderPool::Renderer {
public:
    CountingRenderer(std::int32_t end, std::int32_t failing) : m_end(end), m_failing(failing) {}
    bool Render(std::int32_t index) override {
        if (index == m_failing) throw std::runtime_error("no memory");
        if (index >= m_end) return false;
        std::memcpy(m_pixels.data(), &index, sizeof index);
        return true;
    }
    const std::uint8_t* GetPixels() const override { return m_pixels.data(); }
    std::size_t GetPixelBytes() const override { return m_pixels.size(); }

private:
    std::int32_t m_end;
    std::int32_t m_failing;
    std::vector<std::uint8_t> m_pixels = std::vector<std::uint8_t>(sizeof(std::int32_t));
};

std::int32_t FrameNumber(const std::uint8_t* pixels) {
    std::int32_t number = 0;
    std::memcpy(&number, pixels, sizeof number);
    return number;
}

}  // namespace

TEST(MMX_FrameRenderPool, HandsFramesOutInAnyOrderAskedStopsAtTheEndAndReportsAThrowingFrame) {
    std::vector<std::unique_ptr<MMX_FrameRenderPool::Renderer>> renderers;
    for (int i = 0; i < 3; ++i) renderers.push_back(std::make_unique<CountingRenderer>(20, 7));
    MMX_FrameRenderPool pool(std::move(renderers));
    const std::uint8_t* pixels = nullptr;
    std::size_t bytes = 0;
    // In order, a frame asked twice, a skip ahead and a step back, as a movie of another rate asks.
    for (const std::int32_t index : {0, 1, 1, 2, 5, 3, 4, 6}) {
        ASSERT_EQ(pool.GetFrame(index, pixels, bytes), MMX_FrameRenderPool::Result::kFrame) << index;
        ASSERT_EQ(bytes, sizeof(std::int32_t));
        EXPECT_EQ(FrameNumber(pixels), index);
    }
    EXPECT_EQ(pool.GetFrame(7, pixels, bytes), MMX_FrameRenderPool::Result::kFailed);
    EXPECT_EQ(pixels, nullptr);
    ASSERT_EQ(pool.GetFrame(8, pixels, bytes), MMX_FrameRenderPool::Result::kFrame);
    EXPECT_EQ(FrameNumber(pixels), 8);
    ASSERT_EQ(pool.GetFrame(19, pixels, bytes), MMX_FrameRenderPool::Result::kFrame);
    EXPECT_EQ(pool.GetFrame(20, pixels, bytes), MMX_FrameRenderPool::Result::kNoFrame);
    EXPECT_EQ(pool.GetFrame(25, pixels, bytes), MMX_FrameRenderPool::Result::kNoFrame);
    EXPECT_EQ(pool.GetFrame(-1, pixels, bytes), MMX_FrameRenderPool::Result::kNoFrame);
}
