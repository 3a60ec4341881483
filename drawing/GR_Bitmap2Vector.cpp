// Crack following. Every boundary between pixels of different value is a chain of cracks,
// the unit edges between two 4-neighbours. The scan looks for a crack that was not traced
// yet (1-bit: horizontal ones only, every ring has one with a set pixel above it; 24-bit:
// horizontal and vertical) and walks along the boundary from it, keeping the pixel on one
// side (inside, value vIn) and its neighbour on the other (outside, vOut) and choosing at
// every pixel corner to go straight or turn towards either side. Each crack walked is
// marked in the work map (two bits per pixel: 1 its right crack, 2 its lower crack), so a
// crack is traced once and a ring stops where it began. A 24-bit trace also stops where a
// third value lies ahead (a junction) and then walks the other way from its start.
//
// The two-pixel frame cleared round the work area keeps every step inside it: a trace
// reads one pixel beyond the crack it follows. A work area narrower than the frame has no
// inner pixel and yields nothing.
#include "drawing/GR_Bitmap2Vector.h"

#include "bitmap/BM_CacheableBitmapBuffer.h"

#include "platform/UT_Assert.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

namespace {

constexpr std::int32_t kFrameWidth = 2;  // a trace reads one pixel beyond its crack
constexpr std::uint8_t kRightCrack = 1;
constexpr std::uint8_t kLowerCrack = 2;
constexpr std::int32_t kStepX[4] = {-1, 0, 1, 0};
constexpr std::int32_t kStepY[4] = {0, 1, 0, -1};

struct Pixel {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

Pixel step(Pixel p, int d) { return {p.x + kStepX[d], p.y + kStepY[d]}; }

template <class T>
struct PixelAccess;

template <>
struct PixelAccess<BM_Pixel1> {
    static constexpr bool kChains = false;
    static std::uint32_t Value(const std::uint8_t* row, std::int32_t x) {
        return (row[x / 8] >> (7 - x % 8)) & 1u;
    }
    static void Clear(std::uint8_t* row, std::int32_t x) {
        row[x / 8] = static_cast<std::uint8_t>(row[x / 8] & ~(0x80u >> (x % 8)));
    }
};

template <>
struct PixelAccess<BM_PixelBgr24> {
    static constexpr bool kChains = true;
    static std::uint32_t Value(const std::uint8_t* row, std::int32_t x) {
        const std::uint8_t* p = row + static_cast<std::ptrdiff_t>(x) * 3;
        return (static_cast<std::uint32_t>(p[0]) << 16) | (static_cast<std::uint32_t>(p[1]) << 8) | p[2];
    }
    static void Clear(std::uint8_t* row, std::int32_t x) { std::memset(row + static_cast<std::ptrdiff_t>(x) * 3, 0, 3); }
};

// One Vectorize call over pinned pixel memory.
template <class T>
class Tracer {
public:
    Tracer(std::uint8_t* source, std::int32_t sourceStride, std::uint8_t* marks, std::int32_t markStride)
        : m_source(source), m_sourceStride(sourceStride), m_marks(marks), m_markStride(markStride) {}

    [[nodiscard]] std::uint32_t Value(Pixel p) const { return PixelAccess<T>::Value(Row(p.y), p.x); }
    [[nodiscard]] std::uint8_t* Row(std::int32_t y) const { return m_source + static_cast<std::ptrdiff_t>(y) * m_sourceStride; }

    // The crack between p and its neighbour in direction d, as the pixel it is stored at.
    [[nodiscard]] bool IsMarked(Pixel p, int d) const {
        std::uint8_t bit = 0;
        const Pixel at = CrackLocation(p, d, bit);
        return (MarkByte(at) >> MarkShift(at)) & bit;
    }
    void Mark(Pixel p, int d) {
        std::uint8_t bit = 0;
        const Pixel at = CrackLocation(p, d, bit);
        MarkByte(at) = static_cast<std::uint8_t>(MarkByte(at) | (bit << MarkShift(at)));
    }

    // Walks from inside pixel p whose outside neighbour lies in direction e; adds the
    // points in the order met. True when it stopped at a junction.
    bool Trace(Pixel p, int e, std::vector<GR_Point2d>& points) {
        Pixel q = step(p, e);
        const std::uint32_t vIn = Value(p);
        const std::uint32_t vOut = Value(q);
        int f = (e + 3) % 4;
        const std::size_t first = points.size();
        for (;;) {
            const Pixel p2 = step(p, f);
            const Pixel q2 = step(q, f);
            const std::uint32_t valueP2 = Value(p2);
            const std::uint32_t valueQ2 = Value(q2);
            const int back = (f + 2) % 4;
            const bool turnIn = valueQ2 == vIn;
            const bool turnOut = valueP2 == vOut;
            const bool straight = valueQ2 == vOut && valueP2 == vIn;
            if (!turnIn && !turnOut && !straight) {
                points.emplace_back((p.x + q.x + kStepX[f]) / 2.0, (p.y + q.y + kStepY[f]) / 2.0);
                return true;
            }
            bool inAllowed = turnIn && !IsMarked(q2, back);
            bool outAllowed = turnOut && !IsMarked(p2, back);
            const bool straightAllowed = straight && !IsMarked(p2, (f + 1) % 4);
            if (inAllowed && outAllowed) {
                // Two diagonal pairs: a region of ink connects through the corner, the
                // background only through sides.
                if (vIn != 0) {
                    outAllowed = false;
                } else {
                    inAllowed = false;
                }
            }
            if (straightAllowed) {
                p = p2;
                q = q2;
            } else if (inAllowed) {
                p = q2;
                f = (f + 1) % 4;
            } else if (outAllowed) {
                q = p2;
                f = (f + 3) % 4;
            } else {
                if (points.size() > first) points.push_back(points[first]);
                return false;
            }
            points.emplace_back((p.x + q.x) / 2.0, (p.y + q.y) / 2.0);
            Mark(p, (f + 1) % 4);
        }
    }

private:
    static Pixel CrackLocation(Pixel p, int d, std::uint8_t& bit) {
        switch (d) {
            case 0: bit = kRightCrack; return {p.x - 1, p.y};
            case 1: bit = kLowerCrack; return p;
            case 2: bit = kRightCrack; return p;
            default: bit = kLowerCrack; return {p.x, p.y - 1};
        }
    }
    [[nodiscard]] std::uint8_t& MarkByte(Pixel at) const {
        return m_marks[static_cast<std::ptrdiff_t>(at.y) * m_markStride + at.x / 4];
    }
    static int MarkShift(Pixel at) { return 6 - 2 * (at.x % 4); }

    std::uint8_t* m_source;
    std::int32_t m_sourceStride;
    std::uint8_t* m_marks;
    std::int32_t m_markStride;
};

GR_Point2d snapped(const GR_Point2d& p) { return p.Snapped(); }

// Hands the points over as polylines of at most kMaxPointCount points each, consecutive
// pieces sharing their joining point, all with the same side colours.
void emitPaths(const std::vector<GR_Point2d>& points, GR_Color* side0, GR_Color* side1,
               std::vector<GR_ColoredBezierPath2d*>& paths) {
    constexpr std::size_t kMax = GR_BezierPath2d::kMaxPointCount;
    std::size_t begin = 0;
    while (begin + 1 < points.size()) {
        const std::size_t end = std::min(points.size(), begin + kMax);
        auto path = std::make_unique<GR_ColoredBezierPath2d>();
        for (std::size_t i = begin; i < end; ++i) (void)path->AddPoint(snapped(points[i]), true);
        path->SetSideColor(0, side0);
        path->SetSideColor(1, side1);
        paths.push_back(path.get());
        (void)path.release();
        begin = end - 1;
    }
}

}  // namespace

template <class T>
GR_Bitmap2Vector<T>::GR_Bitmap2Vector(BM_PixelMap<T>* source, BM_PixelMap<BM_Pixel2>* workMap,
                                      const GR_PixelArea& area)
    : m_source(source), m_workMap(workMap), m_hasArea(true), m_area(area) {}

template <class T>
GR_Bitmap2Vector<T>::GR_Bitmap2Vector(BM_PixelMap<T>* source, BM_PixelMap<BM_Pixel2>* workMap)
    : m_source(source), m_workMap(workMap) {}

template <class T>
GR_Bitmap2Vector<T>::GR_Bitmap2Vector(BM_PixelMap<T>* source, const GR_PixelArea& area)
    : m_source(source), m_ownsWorkMap(true), m_hasArea(true), m_area(area) {
    m_workMap = new BM_PixelMap<BM_Pixel2>(source->GetWidth(), source->GetHeight());
}

template <class T>
GR_Bitmap2Vector<T>::GR_Bitmap2Vector(BM_PixelMap<T>* source) : m_source(source), m_ownsWorkMap(true) {
    m_workMap = new BM_PixelMap<BM_Pixel2>(source->GetWidth(), source->GetHeight());
}

template <class T>
GR_Bitmap2Vector<T>::~GR_Bitmap2Vector() {
    if (m_ownsWorkMap) delete m_workMap;
}

template <class T>
void GR_Bitmap2Vector<T>::Vectorize(std::vector<GR_ColoredBezierPath2d*>& paths,
                                    const GR_IndexColorSource& colorList) {
    if (!UT_ASSERT(m_source != nullptr && m_workMap != nullptr)) return;
    const std::int32_t width = m_source->GetWidth();
    const std::int32_t height = m_source->GetHeight();

    // 1. Work area.
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = width - 1;
    std::int32_t bottom = height - 1;
    if (m_hasArea) {
        m_area.left = std::max(m_area.left, 0);
        m_area.top = std::max(m_area.top, 0);
        m_area.right = std::max(m_area.right, 0);
        m_area.bottom = std::max(m_area.bottom, 0);
        left = std::max(0, m_area.left - kFrameWidth);
        top = std::max(0, m_area.top - kFrameWidth);
        right = std::min(m_area.right + kFrameWidth, width - 1);
        bottom = std::min(m_area.bottom + kFrameWidth, height - 1);
    }

    // 2. Clear marks.
    if (m_workMap->GetWidth() == width && m_workMap->GetHeight() == height) {
        UT_CacheablePtrRef<BM_CacheableBitmapBuffer> pin;
        if (width > 0 && height > 0 && m_workMap->LockPixels(pin)) {
            if (std::uint8_t* marks = m_workMap->GetPixelAddress(0, 0)) {
                const std::int32_t rows = std::min(height, bottom + 1);
                std::memset(marks, 0, static_cast<std::size_t>(m_workMap->GetBytesPerRow()) * std::max(rows, 0));
            }
        }
    } else {
        m_workMap->Resize(width, height);
    }
    if (left > right || top > bottom) return;

    UT_CacheablePtrRef<BM_CacheableBitmapBuffer> sourcePin;
    UT_CacheablePtrRef<BM_CacheableBitmapBuffer> marksPin;
    if (!m_source->LockPixels(sourcePin) || !m_workMap->LockPixels(marksPin)) return;
    std::uint8_t* pixels = m_source->GetPixelAddress(0, 0);
    std::uint8_t* marks = m_workMap->GetPixelAddress(0, 0);
    if (pixels == nullptr || marks == nullptr) return;
    Tracer<T> tracer(pixels, m_source->GetBytesPerRow(), marks, m_workMap->GetBytesPerRow());

    // 3. Frame.
    for (std::int32_t y = top; y <= bottom; ++y) {
        std::uint8_t* row = tracer.Row(y);
        const bool wholeRow = y < top + kFrameWidth || y > bottom - kFrameWidth;
        for (std::int32_t x = left; x <= right; ++x) {
            if (wholeRow || x < left + kFrameWidth || x > right - kFrameWidth) PixelAccess<T>::Clear(row, x);
        }
    }

    // 4. and 5. Scan and trace.
    std::vector<GR_Point2d> forward;
    std::vector<GR_Point2d> backward;
    auto startContour = [&](Pixel start, int d) {
        tracer.Mark(start, d);
        const Pixel inside = step(start, d);
        forward.clear();
        backward.clear();
        const bool junction = tracer.Trace(inside, (d + 2) % 4, forward);
        if (PixelAccess<T>::kChains && junction) (void)tracer.Trace(start, d, backward);
        std::reverse(forward.begin(), forward.end());
        forward.insert(forward.end(), backward.begin(), backward.end());
        if (forward.size() < 2) return;
        const std::uint32_t startValue = tracer.Value(start);
        const std::uint32_t insideValue = tracer.Value(inside);
        UT_SharePtr<GR_Color> side0;
        UT_SharePtr<GR_Color> side1;
        if (startValue != 0) side0 = colorList.GetColor(static_cast<std::int32_t>(startValue));
        if (insideValue != 0) side1 = colorList.GetColor(static_cast<std::int32_t>(insideValue));
        emitPaths(forward, side0.Get(), side1.Get(), paths);
    };

    for (std::int32_t y = top; y < bottom; ++y) {
        const std::uint8_t* row = tracer.Row(y);
        const std::uint8_t* below = tracer.Row(y + 1);
        for (std::int32_t x = left; x < right; ++x) {
            const std::uint32_t value = PixelAccess<T>::Value(row, x);
            if (value != PixelAccess<T>::Value(below, x) && !tracer.IsMarked({x, y}, 1)) startContour({x, y}, 1);
            if constexpr (PixelAccess<T>::kChains) {
                if (value != PixelAccess<T>::Value(row, x + 1) && !tracer.IsMarked({x, y}, 2)) startContour({x, y}, 2);
            } else {
                // Whole bytes of background in this row hold no crack that starts a ring.
                if (x % 8 == 7) {
                    while (x < right - 1 && row[(x + 1) / 8] == 0) x += 8;
                }
            }
        }
    }
}

template class GR_Bitmap2Vector<BM_Pixel1>;
template class GR_Bitmap2Vector<BM_PixelBgr24>;
