/*
 * Checks that the canvases store composited scanlines correctly in pixel maps of several layouts.
 * The usual path is that a map is filled with known values, a canvas is pointed at it, a scanline
 * context is reset and painted, WriteRow stores the row, and Channels reads the stored values
 * back. The tables of cases hold a lambda that runs such a path and the channels expected from it.
 * Two tests compare two ways to the same result instead, runs against single cells and copied rows
 * against written ones, and so need no expected numbers.
 */
#include "render/software/SR_BitMapCanvasBitmap.h"
#include "render/software/SR_BitMapCanvasQImage.h"

#include "render/software/SR_FragmentPool.h"
#include "render/software/SR_ScanlineContext.h"

#include "bitmap/BM_PixelMap.h"
#include "bitmap/BM_PixelTypes.h"

#include <QtCore/QString>
#include <QtCore/QtGlobal>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace {

// The debug output while it is installed.
class DebugOutput {
public:
    // Clears first, so a new recorder starts empty. The lines are static because Qt takes a plain
    // function that cannot carry an object; two recorders alive at once would therefore share
    // them.
    DebugOutput() { s_lines.clear(), m_previous = qInstallMessageHandler(&Handler); }
    ~DebugOutput() { qInstallMessageHandler(m_previous); }
    [[nodiscard]] const std::vector<std::string>& Lines() const { return s_lines; }

private:
    static void Handler(QtMsgType type, const QMessageLogContext&, const QString& text) {
        // Messages of other types are dropped, not passed on to the previous handler.
        if (type == QtDebugMsg) s_lines.push_back(text.toStdString());
    }
    static inline std::vector<std::string> s_lines;
    QtMessageHandler m_previous = nullptr;
};

// The channels of pixel (x, 0) of a map, as stored.
template <class P>
std::vector<int> Channels(BM_PixelMap<P>& map, std::int32_t x) {
    // Holds the pixels in place while p points into them, so it has to live until the last read.
    UT_CacheablePtrRef<BM_CacheableBitmapBuffer> pin;
    EXPECT_TRUE(map.LockPixels(pin));
    const std::uint8_t* p = map.GetConstPixelAddress(x, 0);
    std::vector<int> out;
    // An 8-byte pixel is read as four 16-bit channels, other pixels byte by byte, so opaque red in
    // Bgr24 gives 0, 0, 255 in stored order.
    if constexpr (sizeof(P) == 8) {
        for (int i = 0; i < 4; ++i) out.push_back(reinterpret_cast<const std::uint16_t*>(p)[i]);
    } else {
        for (std::size_t i = 0; i < sizeof(P); ++i) out.push_back(p[i]);
    }
    return out;
}

// Sets each channel, alpha included, to the same value, in row 0 only.
template <class P>
void Fill(BM_PixelMap<P>& map, int value) {
    UT_CacheablePtrRef<BM_CacheableBitmapBuffer> pin;
    ASSERT_TRUE(map.LockPixels(pin));
    for (std::int32_t x = 0; x < map.GetWidth(); ++x) {
        std::uint8_t* p = map.GetPixelAddress(x, 0);
        if constexpr (sizeof(P) == 8) {
            for (int i = 0; i < 4; ++i) reinterpret_cast<std::uint16_t*>(p)[i] = static_cast<std::uint16_t>(value);
        } else {
            for (std::size_t i = 0; i < sizeof(P); ++i) p[i] = static_cast<std::uint8_t>(value);
        }
    }
}

SR_CoverageCell Full() {
    SR_CoverageCell cell;
    cell.SetFull();
    return cell;
}

// One row of two pixels: pixel 0 painted by paint, pixel 1 left alone, written to row 0.
template <class P>
std::vector<int> WriteFirstPixel(BM_PixelMap<P>& map, bool straightAlpha,
                                 const std::function<void(SR_ScanlineContext&)>& paint) {
    SR_BitMapCanvasBitmap canvas;
    canvas.SetPixelMap(&map);
    SR_FragmentPool pool(2);
    SR_ScanlineContext context(2, 0, true, true, &pool);
    context.ResetRow(0);
    paint(context);
    SR_RenderOptions options;
    options.straightAlpha = straightAlpha ? 1 : 0;
    canvas.WriteRow(options, 0, context);
    return Channels(map, 0);
}

}  // namespace

TEST(SR_BitMapCanvas, A24BitImageIsMadeWith32BitsAndSaysSo) {
    DebugOutput output;
    SR_BitMapCanvasQImage canvas;
    EXPECT_TRUE(canvas.GetImage().isNull());
    ASSERT_TRUE(canvas.SetSize(30, 20, 24));
    EXPECT_EQ(canvas.GetImage().depth(), 32);
    EXPECT_EQ(canvas.GetImage().size(), QSize(30, 20));
    EXPECT_EQ(canvas.GetComponents(), 4);
    ASSERT_EQ(output.Lines().size(), 1U);
    EXPECT_EQ(output.Lines()[0], "Error: cannot create QImage with 24 bit depth.  Will use 32 bit depth instead");
    // a refused depth leaves no image behind
    EXPECT_FALSE(canvas.SetSize(30, 20, 16));
    // An image of 30 by 20 existed before the refused call, so a null image shows that the call
    // dropped it.
    EXPECT_TRUE(canvas.GetImage().isNull());
    EXPECT_EQ(canvas.GetPixelMap(), nullptr);
}

TEST(SR_BitMapCanvas, NoSoftwareCanvasSkipsALayerForItsDepth) {
    SR_BitMapCanvasQImage image;
    SR_BitMapCanvasBitmap bitmap;
    ASSERT_TRUE(image.SetSize(4, 4, 32));
    EXPECT_EQ(image.GetOriginDepth(), 0.0);
    EXPECT_EQ(bitmap.GetOriginDepth(), 0.0);
}

TEST(SR_BitMapCanvas, EachLayoutGetsItsChannelsWhereItKeepsThem) {
    // Opaque red written into pixel 0: the red position gets the maximum, the others 0; a
    // layout without alpha has 3-byte pixels, so pixel 1 (preset to 7) keeps every byte.
    struct Case {
        const char* name;
        std::function<std::vector<int>()> run;
        std::vector<int> pixel0;
        std::vector<int> pixel1;
    };
    auto red = [](SR_ScanlineContext& c) {
        auto cell = Full();
        c.CompositeOpaque(0, cell, SR_Color::Opaque(255, 0, 0));
    };
    auto both = [&](auto& map) {
        Fill(map, 7);
        std::vector<int> p0 = WriteFirstPixel(map, false, red);
        std::vector<int> p1 = Channels(map, 1);
        // Both pixels joined in one list, pixel 0 first, the order in which want is built below.
        p0.insert(p0.end(), p1.begin(), p1.end());
        return p0;
    };
    BM_PixelMap<BM_PixelRgb24> rgb(2, 1);
    BM_PixelMap<BM_PixelBgr24> bgr(2, 1);
    BM_PixelMap<BM_PixelRgba32> rgba(2, 1);
    BM_PixelMap<BM_PixelBgra32> bgra(2, 1);
    BM_PixelMap<BM_PixelRgba64> rgba64(2, 1);
    BM_PixelMap<BM_PixelArgb32> argb(2, 1);
    BM_PixelMap<BM_PixelGbar32> gbar(2, 1);
    // Full scale in a 16-bit channel is 32767 here, not 65535. The 7 in pixel 0 is the preset
    // alpha and shows where each layout keeps it: last in Rgba32, first in Argb32, third in
    // Gbar32.
    const std::vector<Case> cases = {
        {"Rgb24", [&] { return both(rgb); }, {255, 0, 0}, {7, 7, 7}},
        {"Bgr24", [&] { return both(bgr); }, {0, 0, 255}, {7, 7, 7}},
        // composited rows never write the alpha channel
        {"Rgba32", [&] { return both(rgba); }, {255, 0, 0, 7}, {7, 7, 7, 7}},
        {"Bgra32", [&] { return both(bgra); }, {0, 0, 255, 7}, {7, 7, 7, 7}},
        {"Rgba64", [&] { return both(rgba64); }, {32767, 0, 0, 7}, {7, 7, 7, 7}},
        {"Argb32", [&] { return both(argb); }, {7, 255, 0, 0}, {7, 7, 7, 7}},
        {"Gbar32", [&] { return both(gbar); }, {0, 0, 7, 255}, {7, 7, 7, 7}},
    };
    for (const Case& c : cases) {
        std::vector<int> want = c.pixel0;
        want.insert(want.end(), c.pixel1.begin(), c.pixel1.end());
        EXPECT_EQ(c.run(), want) << c.name;
    }
}

TEST(SR_BitMapCanvas, ClearingAndStoringScaleToEachChannelSize) {
    // The premultiplied grey (64, 64, 64, alpha 0.5) over full white keeps half of the old
    // value and adds 64 / 255: 0.751 of full scale.
    auto grey = [](SR_ScanlineContext& c) {
        auto cell = Full();
        // The colour is already multiplied by alpha: 255 * 0.5 + 64 = 191.5, stored as 191 in 8
        // bits, and 191.5 / 255 * 32767 = 24607.4, stored as 24607. The fraction is cut, not
        // rounded.
        c.CompositeTranslucent(0, cell, SR_Color{64, 64, 64, 0.5f});
    };
    struct Case {
        const char* name;
        std::function<std::vector<int>()> run;
        std::vector<int> want;
    };
    BM_PixelMap<BM_PixelRgba32> rgba(2, 1);
    BM_PixelMap<BM_PixelRgba64> rgba64(2, 1);
    BM_PixelMap<BM_PixelBgra32> bgra(2, 1);
    const std::vector<Case> cases = {
        {"16-bit clear to opaque red",
         [&] {
             SR_BitMapCanvasBitmap canvas;
             canvas.SetPixelMap(&rgba64);
             canvas.SetBackgroundColor(CM_ColorRGBA(255, 0, 0, 255));
             // BeginFrame does the clearing; no row is written, so pixel 1 shows the background as
             // it was stored.
             EXPECT_TRUE(canvas.BeginFrame(true, true, false));
             return Channels(rgba64, 1);
         },
         {32767, 0, 0, 32767}},
        {"8-bit grey over white",
         [&] {
             Fill(rgba, 255);
             return WriteFirstPixel(rgba, false, grey);
         },
         {191, 191, 191, 255}},
        {"16-bit grey over white",
         [&] {
             Fill(rgba64, 32767);
             return WriteFirstPixel(rgba64, false, grey);
         },
         {24607, 24607, 24607, 32767}},
        {"straight alpha of a half-transparent grey",
         [&] {
             // With straight alpha the old 9 does not mix in: the premultiplied 64 divided by 0.5
             // gives 128, and alpha 0.5 * 255 = 127.5 is stored as 127.
             Fill(bgra, 9);
             return WriteFirstPixel(bgra, true, grey);
         },
         {128, 128, 128, 127}},
        {"straight alpha 0 keeps the colour channels",
         [&] {
             // Painting pixel 1 makes the row count as painted, since a row nothing was painted in
             // is left alone. Pixel 0 then gets alpha 0 and keeps its 9s.
             Fill(bgra, 9);
             (void)WriteFirstPixel(bgra, true, [](SR_ScanlineContext& c) {
                 auto cell = Full();
                 c.CompositeOpaque(1, cell, SR_Color::Opaque(1, 2, 3));  // touches the row, not pixel 0
             });
             return Channels(bgra, 0);
         },
         {9, 9, 9, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.run(), c.want) << c.name;
}

TEST(SR_BitMapCanvas, OpaqueSpansAreStoredAsTheSameCellsPaintedOneByOne) {
    // The same row painted by runs (kept as spans) and by full cells one pixel at a time, over
    // a partial pixel and a translucent fragment; both rows stored over the same old pixels.
    auto paint = [](SR_ScanlineContext& c, bool runs) {
        auto half = Full();
        // The partial pixel 5 and the translucent pixel 40 lie inside the later ranges 2 to 30 and
        // 31 to 60, so those runs meet pixels that were painted before.
        half.SetLeftOf(8);
        c.CompositeOpaque(5, half, SR_Color::Opaque(0, 0, 200));
        auto cell = Full();
        c.CompositeTranslucent(40, cell, SR_Color{10.0f, 20.0f, 30.0f, 0.5f});
        const SR_Color red = SR_Color::Opaque(250, 10, 0);
        const SR_Color green{0.0f, 240.0f, 5.0f, 1.0f};
        // The first two ranges touch with different colours, 61 to 89 stays unpainted, and the
        // last range ends on the row's last pixel, 99.
        for (auto [lo, hi, color] : {std::tuple{2, 30, red}, std::tuple{31, 60, green}, std::tuple{90, 99, red}}) {
            if (runs) {
                c.CompositeOpaqueRun(lo, hi, color);
                continue;
            }
            for (int i = lo; i <= hi; ++i) {
                auto full = Full();
                c.CompositeOpaque(i, full, color);
            }
        }
    };
    auto store = [&](auto& map, bool straightAlpha, bool runs) {
        // The maps are used again for each call, so the old pixels are reset first; otherwise the
        // second way would start from the first one's result.
        Fill(map, 77);
        SR_BitMapCanvasBitmap canvas;
        canvas.SetPixelMap(&map);
        SR_FragmentPool pool(4);
        SR_ScanlineContext context(100, 0, true, true, &pool);
        context.ResetRow(0);
        paint(context, runs);
        // Shows that the two ways differ inside: runs leave spans in the context, single cells
        // leave none. Without this the comparison could be of one path with itself.
        EXPECT_EQ(context.GetOpaqueSpans().empty(), !runs);
        SR_RenderOptions options;
        options.straightAlpha = straightAlpha ? 1 : 0;
        canvas.WriteRow(options, 0, context);
        std::vector<int> row;
        for (std::int32_t x = 0; x < map.GetWidth(); ++x) {
            const std::vector<int> pixel = Channels(map, x);
            row.insert(row.end(), pixel.begin(), pixel.end());
        }
        return row;
    };
    BM_PixelMap<BM_PixelBgra32> bgra(100, 1);
    BM_PixelMap<BM_PixelRgb24> rgb(100, 1);
    BM_PixelMap<BM_PixelRgba64> rgba64(100, 1);
    for (const bool straight : {false, true}) {
        EXPECT_EQ(store(bgra, straight, true), store(bgra, straight, false)) << "Bgra32 " << straight;
        EXPECT_EQ(store(rgb, straight, true), store(rgb, straight, false)) << "Rgb24 " << straight;
        EXPECT_EQ(store(rgba64, straight, true), store(rgba64, straight, false)) << "Rgba64 " << straight;
    }
}

TEST(SR_BitMapCanvas, WithoutATargetNothingIsWrittenAndOtherSizesAreRefused) {
    BM_PixelMap<BM_PixelGray8> grey(4, 4);
    SR_BitMapCanvasBitmap canvas;
    canvas.SetPixelMap(&grey);
    // An 8-bit grey map is not accepted as a target, so the canvas holds none; a frame can still
    // begin, and a size is refused.
    EXPECT_EQ(canvas.GetPixelMap(), nullptr);
    EXPECT_TRUE(canvas.BeginFrame(true, true, false));
    EXPECT_FALSE(canvas.SetSize(8, 8, 32));

    BM_PixelMap<BM_PixelBgr24> bgr(5, 3);
    // Setting a supported map afterwards brings the canvas into use, with its size and channels
    // taken from the map.
    canvas.SetPixelMap(&bgr);
    EXPECT_EQ(canvas.GetWidth(), 5);
    EXPECT_EQ(canvas.GetHeight(), 3);
    EXPECT_EQ(canvas.GetComponents(), 3);
    EXPECT_EQ(canvas.GetAlphaIndex(), SR_BitMapCanvasBitmap::kNoAlpha);
    // a row nothing was painted in is left as it is
    Fill(bgr, 5);
    SR_ScanlineContext context(5, 0, false, true, nullptr);
    context.ResetRow(0);
    canvas.WriteRow(SR_RenderOptions{}, 0, context);
    EXPECT_EQ(Channels(bgr, 0), (std::vector<int>{5, 5, 5}));
}

namespace {

// The bytes of every row of a map cleared to the background, whose rows 0 .. 3 are all written
// from one wholly painted row, or row 0 written and rows 1 .. 3 copied from it (then false when
// the canvas refused the copy).
template <class P>
std::vector<std::uint8_t> WriteOrCopyRows(CM_ColorRGBA background, bool straightAlpha, bool copy, bool& copied) {
    constexpr std::int32_t kWidth = 5;
    constexpr std::int32_t kHeight = 4;
    BM_PixelMap<P> map(kWidth, kHeight);
    SR_BitMapCanvasBitmap canvas;
    canvas.SetPixelMap(&map);
    canvas.SetBackgroundColor(background);
    (void)canvas.BeginFrame(true, true, false);
    SR_FragmentPool pool(kWidth);
    SR_ScanlineContext context(kWidth, 0, true, true, &pool);
    SR_RenderOptions options;
    options.straightAlpha = straightAlpha ? 1 : 0;
    copied = false;
    for (std::int32_t row = 0; row < kHeight; ++row) {
        if (copy && row == 1) {
            // Row 0 is already written here, as the copy takes it for its source. When the canvas
            // refuses, the loop goes on and writes rows 1 to 3 itself, so the bytes are complete
            // either way.
            copied = canvas.CopyRowAbove(options, 1, kHeight - 1);
            if (copied) break;
        }
        context.ResetRow(row);
        context.CompositeOpaqueRun(0, 1, SR_Color::Opaque(200.0f, 100.0f, 50.0f));
        // Pixel 2 gets a partial cell and then the start of the second run, so with the runs 0 to
        // 1 and 2 to 4 the five pixels are wholly painted.
        SR_CoverageCell half;
        half.SetLeftOf(8);
        context.CompositeOpaque(2, half, SR_Color::Opaque(10.0f, 250.0f, 90.0f));
        context.CompositeOpaqueRun(2, kWidth - 1, SR_Color::Opaque(30.0f, 60.0f, 240.0f));
        canvas.WriteRow(options, row, context);
    }
    UT_CacheablePtrRef<BM_CacheableBitmapBuffer> pin;
    EXPECT_TRUE(map.LockPixels(pin));
    std::vector<std::uint8_t> bytes;
    for (std::int32_t row = 0; row < kHeight; ++row) {
        const std::uint8_t* p = map.GetConstPixelAddress(0, row);
        // Takes kWidth pixels from each row address, so any padding between rows stays out of the
        // comparison.
        bytes.insert(bytes.end(), p, p + kWidth * sizeof(P));
    }
    return bytes;
}

}  // namespace

// A wholly painted row copied into the rows below it gives them the bytes writing them gives,
// in every channel size; composited rows keep the target's alpha, so a layout with alpha copies
// only while all of it is full, or with straight alpha.
TEST(SR_BitMapCanvas, RowsCopiedFromAWhollyPaintedRowAreTheRowsWritten) {
    const CM_ColorRGBA opaque{40, 80, 120, 255};
    const CM_ColorRGBA translucent{40, 80, 120, 130};
    const auto check = [](const char* name, auto run, bool expectCopied) {
        SCOPED_TRACE(name);
        bool copied = false;
        // Written in full first, then with copying; the second call sets copied again, so the
        // value checked is from the copying pass. The bytes must agree also when the copy was
        // refused.
        const std::vector<std::uint8_t> written = run(false, copied);
        const std::vector<std::uint8_t> copiedBytes = run(true, copied);
        EXPECT_EQ(copied, expectCopied);
        EXPECT_EQ(written, copiedBytes);
    };
    for (const bool straight : {false, true}) {
        for (const CM_ColorRGBA background : {opaque, translucent}) {
            // Of the four combinations one is refused for Bgra32 and Rgba64: a background alpha of
            // 130 without straight alpha. Rgb24 has no alpha channel to differ, so it copies in
            // each.
            const bool allowed = straight || background.a == 255;
            check("Rgb24", [&](bool copy, bool& copied) { return WriteOrCopyRows<BM_PixelRgb24>(background, straight, copy, copied); },
                  true);
            check("Bgra32", [&](bool copy, bool& copied) { return WriteOrCopyRows<BM_PixelBgra32>(background, straight, copy, copied); },
                  allowed);
            check("Rgba64", [&](bool copy, bool& copied) { return WriteOrCopyRows<BM_PixelRgba64>(background, straight, copy, copied); },
                  allowed);
        }
    }
}
