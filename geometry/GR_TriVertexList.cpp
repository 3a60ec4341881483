#include "geometry/GR_TriVertexList.h"

#include "geometry/detail/triSweepOrder.h"
#include "platform/UT_Assert.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <span>

namespace {

// A radix pass's counts per digit value turned into the first slot of each value.
void CountsToStarts(std::span<std::uint32_t> counts) noexcept {
    std::uint32_t offset = 0;
    for (std::uint32_t& c : counts) {
        const std::uint32_t n = c;
        c = offset;
        offset += n;
    }
}

// The bits of a finite double turned into an integer of the same order (zero of either sign
// the same).
[[nodiscard]] std::uint64_t orderedBits(double d) noexcept {
    const auto bits = std::bit_cast<std::uint64_t>(d + 0.0);
    return (bits >> 63) != 0 ? ~bits : bits | (std::uint64_t{1} << 63);
}

// GR_Point2d::SnapCoordinate, floor(v * 1024 + 0.5) / 1024, with the floor taken through an
// integer where the value fits one: the same double.
[[nodiscard]] double snapCoordinate(double v) noexcept {
    const double t = v * 1024.0 + 0.5;
    if (!(std::abs(t) < 4503599627370496.0))  // 2^52: larger values are whole already
        return std::floor(t) / 1024.0;
    auto whole = static_cast<std::int64_t>(t);
    if (static_cast<double>(whole) > t)
        --whole;
    return static_cast<double>(whole) / 1024.0;
}

}  // namespace

void GR_TriVertexList::Clear() noexcept {
    m_vertices.clear();
    m_sweepLinks.clear();
    m_place.clear();
    m_lastAdded = -1;
    m_tail = -1;
    m_head = -1;
    m_headRun = 0;
    m_contourStart = 0;
    m_linked = 0;
    m_linkedHead = -1;
    m_order.clear();
    m_orderPoints.clear();
    m_canonical.clear();
    m_bounds = {};
}

int GR_TriVertexList::BeginContour() noexcept {
    m_contourStart = GetCount();
    return m_contourStart;
}

int GR_TriVertexList::AddVertex(GR_Point2d point) {
    GR_TriVertex vertex;
    vertex.x = snapCoordinate(point.x);
    vertex.y = snapCoordinate(point.y);
    // A non-finite coordinate would break the sweep order; such a point is no geometry.
    if (!std::isfinite(vertex.x) || !std::isfinite(vertex.y))
        return 0;
    const std::int32_t count = GetCount();
    if (m_lastAdded >= 0 && m_lastAdded < count && m_lastAdded > m_contourStart) {
        const GR_TriVertex& previous = m_vertices[m_lastAdded];
        if (previous.x == vertex.x && previous.y == vertex.y)
            return 0;
    }
    m_bounds.Add(vertex.x, vertex.y);
    if (m_vertices.capacity() == 0) {
        m_vertices.reserve(kInitialCapacity);
        m_place.reserve(kInitialCapacity);
    }

    if (count == 0) {
        m_vertices.push_back(vertex);
        m_place.push_back(kBeforeFirst);
        m_head = m_tail = m_lastAdded = 0;
        m_headRun = 1;
        return 0;
    }

    // The sweep order is that of a walk from whichever of the last added vertex, the head
    // and the tail is nearest in y (contours are usually added in small steps): towards the
    // head while the point precedes the walk's vertex, towards the tail while it follows it.
    // Between distinct points the walk's start does not matter, so the links are made later
    // by sorting; only where the walk would stop in a run of vertices at the same point is
    // noted here: at the run's last vertex coming from below, at its first coming from
    // above, at the start when that has the point.
    vertex.ringPrev = m_lastAdded;
    std::int32_t c = m_lastAdded;
    const double lastGap = std::abs(m_vertices[m_lastAdded].y - vertex.y);
    if (std::abs(m_vertices[m_head].y - vertex.y) < lastGap)
        c = m_head;
    else if (std::abs(m_vertices[m_tail].y - vertex.y) < lastGap)
        c = m_tail;
    m_lastAdded = count;

    const GR_TriVertex& start = m_vertices[c];
    std::int32_t place = kBeforeFirst;
    if (triPrecedes(vertex.x, vertex.y, start.x, start.y))
        place = kBeforeLast;
    else if (start.x == vertex.x && start.y == vertex.y)
        place = c;

    const std::int32_t added = count;
    const GR_TriVertex& head = m_vertices[m_head];
    if (triPrecedes(vertex.x, vertex.y, head.x, head.y)) {
        m_head = added;
        m_headRun = 1;
    } else if (head.x == vertex.x && head.y == vertex.y) {
        if (place == kBeforeFirst || place == m_head || (place == kBeforeLast && m_headRun == 1))
            m_head = added;
        ++m_headRun;
    }
    const GR_TriVertex& tail = m_vertices[m_tail];
    if (triPrecedes(tail.x, tail.y, vertex.x, vertex.y))
        m_tail = added;

    if (added > m_contourStart)
        m_vertices[added - 1].ringNext = added;
    m_vertices.push_back(vertex);
    m_place.push_back(place);
    return added;
}

void GR_TriVertexList::SortKeys() const {
    // Keys are made in vertex order, so ordering by point and then by vertex is the stable
    // order the radix sort gives. Below a few hundred keys a comparison sort is cheaper than
    // the radix sort's histograms: insertion for the handful of points of a small fill.
    const std::size_t count = m_keys.size();
    const auto keyLess = [](const SortKey& a, const SortKey& b) noexcept {
        if (a.high != b.high)
            return a.high < b.high;
        if (a.low != b.low)
            return a.low < b.low;
        return a.vertex < b.vertex;
    };
    if (count <= kInsertionSortKeys) {
        for (std::size_t i = 1; i < count; ++i) {
            const SortKey key = m_keys[i];
            std::size_t j = i;
            for (; j > 0 && keyLess(key, m_keys[j - 1]); --j)
                m_keys[j] = m_keys[j - 1];
            m_keys[j] = key;
        }
        return;
    }
    if (count <= kComparisonSortKeys) {
        std::sort(m_keys.begin(), m_keys.end(), keyLess);
        return;
    }
    // A stable radix sort, a byte at a time from the lowest, keeps equal points in index
    // order. Points on the grid leave most low bytes of a coordinate zero: only the bytes
    // that differ between keys take a pass.
    std::uint64_t lowBits = 0;
    std::uint64_t highBits = 0;
    for (const SortKey& key : m_keys) {
        lowBits |= key.low ^ m_keys.front().low;
        highBits |= key.high ^ m_keys.front().high;
    }
    struct Digit {
        std::uint64_t SortKey::*word;
        int shift;
    };
    std::array<Digit, 16> digits{};
    std::size_t digitCount = 0;
    for (int b = 0; b < 16; ++b) {
        const int shift = 8 * (b % 8);
        if ((((b < 8 ? lowBits : highBits) >> shift) & 0xFFu) != 0)
            digits[digitCount++] = {b < 8 ? &SortKey::low : &SortKey::high, shift};
    }
    if (digitCount == 0)
        return;
    std::vector<std::array<std::uint32_t, 256>>& histogram = m_histogram;
    histogram.assign(digitCount, {});
    for (const SortKey& key : m_keys)
        for (std::size_t d = 0; d < digitCount; ++d)
            ++histogram[d][(key.*digits[d].word >> digits[d].shift) & 0xFFu];
    m_sortBuffer.resize(count);
    for (std::size_t d = 0; d < digitCount; ++d) {
        CountsToStarts(histogram[d]);
        const Digit digit = digits[d];
        for (const SortKey& key : m_keys)
            m_sortBuffer[histogram[d][(key.*digit.word >> digit.shift) & 0xFFu]++] = key;
        m_keys.swap(m_sortBuffer);
    }
}

void GR_TriVertexList::SortWords(int skipBits) const {
    std::uint64_t differ = 0;
    for (const std::uint64_t word : m_words)
        differ |= word ^ m_words.front();
    if (m_words.size() >= kWideDigitWords) {
        // Digits of kWideDigitBits from the lowest bit not skipped up to the highest that
        // differs: fewer passes over words that no longer fit the nearer caches.
        const int top = std::bit_width(differ);
        if (top <= skipBits)
            return;
        const int digitCount = (top - skipBits + kWideDigitBits - 1) / kWideDigitBits;
        constexpr std::size_t kBuckets = std::size_t{1} << kWideDigitBits;
        constexpr std::uint64_t kMask = kBuckets - 1;
        m_wideHistogram.assign(static_cast<std::size_t>(digitCount) * kBuckets, 0);
        for (const std::uint64_t word : m_words)
            for (int d = 0; d < digitCount; ++d)
                ++m_wideHistogram[static_cast<std::size_t>(d) * kBuckets + ((word >> (skipBits + d * kWideDigitBits)) & kMask)];
        m_wordBuffer.resize(m_words.size());
        for (int d = 0; d < digitCount; ++d) {
            std::uint32_t* slots = m_wideHistogram.data() + static_cast<std::size_t>(d) * kBuckets;
            CountsToStarts({slots, kBuckets});
            const int shift = skipBits + d * kWideDigitBits;
            for (const std::uint64_t word : m_words)
                m_wordBuffer[slots[(word >> shift) & kMask]++] = word;
            m_words.swap(m_wordBuffer);
        }
        return;
    }
    // A stable radix sort a byte at a time from the lowest, over the bytes above the skipped
    // ones that differ between words only.
    const int skipBytes = skipBits / 8;
    std::array<int, 8> shifts{};
    std::size_t digitCount = 0;
    for (int b = skipBytes; b < 8; ++b)
        if (((differ >> (8 * b)) & 0xFFu) != 0)
            shifts[digitCount++] = 8 * b;
    if (digitCount == 0)
        return;
    std::vector<std::array<std::uint32_t, 256>>& histogram = m_histogram;
    histogram.assign(digitCount, {});
    for (const std::uint64_t word : m_words)
        for (std::size_t d = 0; d < digitCount; ++d)
            ++histogram[d][(word >> shifts[d]) & 0xFFu];
    m_wordBuffer.resize(m_words.size());
    for (std::size_t d = 0; d < digitCount; ++d) {
        CountsToStarts(histogram[d]);
        const int shift = shifts[d];
        std::array<std::uint32_t, 256>& slots = histogram[d];
        for (const std::uint64_t word : m_words)
            m_wordBuffer[slots[(word >> shift) & 0xFFu]++] = word;
        m_words.swap(m_wordBuffer);
    }
}

bool GR_TriVertexList::FindPacking(Packing& packing) const {
    // Grid points not too far out are whole numbers of grid steps: y (descending) above x
    // in one word, when both spans fit, orders them as the sweep does. Equal points get equal
    // keys.
    const auto count = static_cast<std::int32_t>(m_vertices.size());
    constexpr double kLimit = 1099511627776.0;  // 2^40 drawing units
    double minX = kLimit;
    double maxX = -kLimit;
    double minY = kLimit;
    double maxY = -kLimit;
    if (m_linked == 0) {
        // Every vertex is new: the bounds kept as they were added serve. Their coordinates are
        // snapped to the grid, so within the limit they are whole numbers of steps.
        if (!(std::abs(m_bounds.minX) <= kLimit && std::abs(m_bounds.maxX) <= kLimit &&
              std::abs(m_bounds.minY) <= kLimit && std::abs(m_bounds.maxY) <= kLimit))
            return false;
        minX = m_bounds.minX * kPackSteps;
        maxX = m_bounds.maxX * kPackSteps;
        minY = m_bounds.minY * kPackSteps;
        maxY = m_bounds.maxY * kPackSteps;
    }
    for (std::int32_t v = m_linked == 0 ? count : m_linked; v < count; ++v) {
        const GR_TriVertex& at = m_vertices[static_cast<std::size_t>(v)];
        const double x = at.x * kPackSteps;
        const double y = at.y * kPackSteps;
        // Within the limit a whole number of steps is one an integer holds exactly.
        if (!(std::abs(at.x) <= kLimit && std::abs(at.y) <= kLimit) ||
            x != static_cast<double>(static_cast<std::int64_t>(x)) || y != static_cast<double>(static_cast<std::int64_t>(y)))
            return false;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
    }
    packing.x0 = static_cast<std::int64_t>(minX);
    packing.y1 = static_cast<std::int64_t>(maxY);
    packing.xBits = std::bit_width(static_cast<std::uint64_t>(static_cast<std::int64_t>(maxX) - packing.x0));
    const int yBits = std::bit_width(static_cast<std::uint64_t>(packing.y1 - static_cast<std::int64_t>(minY)));
    packing.bits = packing.xBits + yBits;
    return packing.bits <= 64;
}

bool GR_TriVertexList::MakePackedKeys() const {
    Packing packing;
    if (!FindPacking(packing))
        return false;
    const auto count = static_cast<std::int32_t>(m_vertices.size());
    for (std::int32_t v = m_linked; v < count; ++v)
        m_keys.push_back({packing.Key(m_vertices[static_cast<std::size_t>(v)]), 0, v});
    return true;
}

bool GR_TriVertexList::SortPackedWords() const {
    // Point above vertex in one word, when both fit: the radix sort is stable and the words
    // are made in vertex order, so it passes over the bytes that hold point bits only. One
    // word per vertex moves a third of the bytes that a full key would in every pass.
    Packing packing;
    if (!FindPacking(packing))
        return false;
    const auto count = static_cast<std::int32_t>(m_vertices.size());
    const int indexBits = std::bit_width(static_cast<std::uint32_t>(count - 1 - m_linked));
    if (packing.bits + indexBits > 64)
        return false;
    m_words.clear();
    for (std::int32_t v = m_linked; v < count; ++v) {
        const std::uint64_t key = packing.Key(m_vertices[static_cast<std::size_t>(v)]);
        m_words.push_back(indexBits == 0 ? key : (key << indexBits) | static_cast<std::uint64_t>(v - m_linked));
    }
    SortWords(indexBits);
    m_wordIndexBits = indexBits;
    m_wordPacking = packing;
    return true;
}

void GR_TriVertexList::LinkSweepOrder() const {
    const auto count = static_cast<std::int32_t>(m_vertices.size());
    if (m_linked >= count)
        return;
    m_canonical.resize(static_cast<std::size_t>(count));
    m_sweepLinks.resize(static_cast<std::size_t>(count));
    m_keys.clear();
    // Packing pays only where the radix sort runs, or with the vertex in the word too.
    const auto adding = static_cast<std::size_t>(count - m_linked);
    const bool packedWords = adding > kInsertionSortKeys && SortPackedWords();
    if (!packedWords) {
        if (adding <= kComparisonSortKeys || !MakePackedKeys()) {
            for (std::int32_t v = m_linked; v < count; ++v) {
                const GR_TriVertex& at = m_vertices[static_cast<std::size_t>(v)];
                m_keys.push_back({~orderedBits(at.y), orderedBits(at.x), v});
            }
        }
        SortKeys();
    }

    std::vector<GR_TriVertex>& vx = m_vertices;
    std::vector<SweepLinks>& links = m_sweepLinks;
    std::int32_t head = m_linkedHead;
    // Links v between prev and next (-1 for none).
    const auto linkBetween = [&](std::int32_t v, std::int32_t prev, std::int32_t next) {
        SweepLinks& at = links[static_cast<std::size_t>(v)];
        at.prev = prev;
        at.next = next;
        if (prev != -1)
            links[static_cast<std::size_t>(prev)].next = v;
        else
            head = v;
        if (next != -1)
            links[static_cast<std::size_t>(next)].prev = v;
    };

    // One pass down the old list beside the sorted new vertices, a run of equal points at a
    // time. The old list is read from its order and point arrays; the new ones are written
    // beside them.
    const std::vector<std::int32_t>& old = m_order;
    const std::vector<GR_Point2d>& oldPoints = m_orderPoints;
    std::vector<std::int32_t>& order = m_orderBuffer;
    std::vector<GR_Point2d>& points = m_orderPointsBuffer;
    order.clear();
    order.reserve(static_cast<std::size_t>(count));
    points.clear();
    points.reserve(static_cast<std::size_t>(count));
    std::size_t oldAt = 0;
    const auto oldVertex = [&] { return oldAt < old.size() ? old[oldAt] : -1; };
    std::int32_t cursor = oldVertex();
    std::int32_t last = -1;
    // The sorted new vertices: from the packed words (point above vertex) when they were
    // sorted so, else from the keys.
    const std::size_t keyCount = packedWords ? m_words.size() : m_keys.size();
    const int indexBits = m_wordIndexBits;
    const std::uint64_t indexMask = indexBits == 0 ? 0 : (std::uint64_t{1} << indexBits) - 1;
    const std::int32_t firstAdded = m_linked;
    const auto vertexAt = [&](std::size_t k) {
        return packedWords ? firstAdded + static_cast<std::int32_t>(m_words[k] & indexMask) : m_keys[k].vertex;
    };
    const auto samePoint = [&](std::size_t a, std::size_t b) {
        return packedWords ? (m_words[a] >> indexBits) == (m_words[b] >> indexBits)
                           : m_keys[a].high == m_keys[b].high && m_keys[a].low == m_keys[b].low;
    };
    // A packed word holds its point, which the records need not be read for.
    const auto pointAt = [&](std::size_t k) -> GR_Point2d {
        if (packedWords)
            return m_wordPacking.Point(m_words[k] >> indexBits);
        return vx[static_cast<std::size_t>(m_keys[k].vertex)].GetPoint();
    };
    // The new vertices are met in sweep order, which is no order in memory: what is read or
    // written for them is asked for ahead.
    for (std::size_t i = 0; i < keyCount;) {
        if (i + kPrefetchAhead < keyCount) {
            const auto ahead = static_cast<std::size_t>(vertexAt(i + kPrefetchAhead));
            if (packedWords)
                __builtin_prefetch(&links[ahead], 1);
            else
                __builtin_prefetch(&vx[ahead]);
        }
        std::size_t end = i + 1;
        while (end < keyCount && samePoint(end, i))
            ++end;
        const std::int32_t first = vertexAt(i);
        const GR_Point2d firstPoint = pointAt(i);
        const double x = firstPoint.x;
        const double y = firstPoint.y;
        while (cursor != -1 && triPrecedes(oldPoints[oldAt].x, oldPoints[oldAt].y, x, y)) {
            order.push_back(cursor);
            points.push_back(oldPoints[oldAt]);
            last = cursor;
            ++oldAt;
            cursor = oldVertex();
        }
        std::int32_t runFirst = -1;
        std::int32_t runLast = -1;
        std::size_t k = i;
        if (cursor != -1 && oldPoints[oldAt].x == x && oldPoints[oldAt].y == y) {
            runFirst = runLast = cursor;
            for (++oldAt; oldAt < old.size(); ++oldAt) {
                const GR_Point2d n = oldPoints[oldAt];
                if (n.x != x || n.y != y)
                    break;
                runLast = old[oldAt];
            }
        } else {
            // Every vertex before the cursor is in the new order already, the last of them
            // just before it.
            linkBetween(first, last, cursor);
            runFirst = runLast = first;
            ++k;
        }
        for (; k < end; ++k) {
            const std::int32_t v = vertexAt(k);
            const std::int32_t place = m_place[static_cast<std::size_t>(v)];
            const std::int32_t before = place == kBeforeFirst ? runFirst : (place == kBeforeLast ? runLast : place);
            linkBetween(v, links[static_cast<std::size_t>(before)].prev, before);
            if (before == runFirst)
                runFirst = v;
        }
        for (std::int32_t n = runFirst;; n = links[static_cast<std::size_t>(n)].next) {
            order.push_back(n);
            points.push_back({x, y});
            if (runFirst != runLast) {
                vx[static_cast<std::size_t>(n)].coincident = true;
                m_canonical[static_cast<std::size_t>(n)] = runFirst;
            }
            if (n == runLast)
                break;
        }
        last = runLast;
        cursor = oldVertex();
        i = end;
    }
    order.insert(order.end(), old.begin() + static_cast<std::ptrdiff_t>(oldAt), old.end());
    points.insert(points.end(), oldPoints.begin() + static_cast<std::ptrdiff_t>(oldAt), oldPoints.end());
    m_order.swap(order);
    m_orderPoints.swap(points);
    m_linkedHead = head;
    m_linked = count;
    UT_ASSERT(head == m_head);
    UT_ASSERT(m_order.size() == static_cast<std::size_t>(count));
}

void GR_TriVertexList::EndContour() noexcept {
    const std::int32_t count = GetCount();
    if (m_contourStart >= 0 && m_contourStart < count) {
        m_vertices[count - 1].ringNext = m_contourStart;
        m_vertices[m_contourStart].ringPrev = count - 1;
    }
}

int GR_TriVertexList::GetSweepPrev(int index) const {
    if (!UT_ASSERT(index >= 0 && index < GetCount()))
        return -1;
    LinkSweepOrder();
    return SweepPrev(index);
}

int GR_TriVertexList::GetSweepNext(int index) const {
    if (!UT_ASSERT(index >= 0 && index < GetCount()))
        return -1;
    LinkSweepOrder();
    return SweepNext(index);
}

const GR_TriVertex& GR_TriVertexList::GetVertex(int index) const {
    static const GR_TriVertex kNoVertex;
    if (!UT_ASSERT(index >= 0 && index < GetCount()))
        return kNoVertex;
    LinkSweepOrder();
    return m_vertices[index];
}
