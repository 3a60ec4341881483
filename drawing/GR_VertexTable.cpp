#include "drawing/GR_VertexTable.h"

#include "drawing/GR_ProbeTable.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace {

// The smallest table: room for three vertices before the first growth. Imported drawings
// can hold thousands of layers of one closed shape, one vertex each.
constexpr std::size_t kVertexTableMinCapacity = 4;

// Bits of a coordinate with the values that match one another made alike: -0 as 0, every
// NaN as one quiet NaN.
std::uint64_t vertexCoordinateBits(double v) noexcept {
    if (v != v) return 0x7FF8000000000000ULL;
    if (v == 0.0) return 0;
    return std::bit_cast<std::uint64_t>(v);
}

// The finaliser of SplitMix64: every input bit reaches every output bit, which grid points
// (whose low mantissa bits are all zero) need.
std::uint64_t vertexMix(std::uint64_t h) noexcept {
    h ^= h >> 30;
    h *= 0xBF58476D1CE4E5B9ULL;
    h ^= h >> 27;
    h *= 0x94D049BB133111EBULL;
    return h ^ (h >> 31);
}

bool vertexSameCoordinate(double a, double b) noexcept {
    return a == b || (a != a && b != b);
}

// The stored form of a coordinate: every NaN becomes the one quiet NaN.
double vertexStoredCoordinate(double v) noexcept {
    return v != v ? std::bit_cast<double>(std::uint64_t{0x7FF8000000000000ULL}) : v;
}

// The x of a free slot: a signalling NaN, never stored since every NaN is stored quiet.
constexpr std::uint64_t kVertexFreeXBits = 0x7FF0DEAD0000F4EEULL;

bool vertexCoordinateLess(double a, double b) noexcept {
    const bool aNaN = a != a;
    const bool bNaN = b != b;
    return aNaN || bNaN ? (!aNaN && bNaN) : a < b;
}

}  // namespace

const double GR_VertexTable::kFreeX = std::bit_cast<double>(kVertexFreeXBits);

bool GR_VertexTable::Slot::IsUsed() const noexcept { return std::bit_cast<std::uint64_t>(point.x) != kVertexFreeXBits; }

bool GR_VertexTable::PointLess(GR_Point2d a, GR_Point2d b) noexcept {
    if (vertexCoordinateLess(a.x, b.x)) return true;
    if (vertexCoordinateLess(b.x, a.x)) return false;
    return vertexCoordinateLess(a.y, b.y);
}

std::uint64_t GR_VertexTable::Hash(GR_Point2d point) noexcept {
    return vertexMix(vertexCoordinateBits(point.x) + vertexMix(vertexCoordinateBits(point.y)));
}

bool GR_VertexTable::SamePoint(GR_Point2d a, GR_Point2d b) noexcept {
    return vertexSameCoordinate(a.x, b.x) && vertexSameCoordinate(a.y, b.y);
}

std::size_t GR_VertexTable::Probe(GR_Point2d point) const noexcept {
    const std::size_t mask = m_slots.size() - 1;
    std::size_t i = static_cast<std::size_t>(Hash(point)) & mask;
    while (m_slots[i].IsUsed() && !SamePoint(m_slots[i].point, point)) i = (i + 1) & mask;
    return i;
}

GR_StrokeSide& GR_VertexTable::operator[](GR_Point2d point) {
    if (!m_slots.empty()) {
        const std::size_t at = Probe(point);
        if (m_slots[at].IsUsed()) return m_slots[at].head;
    }
    Reserve(m_count + 1);
    Slot& slot = m_slots[Probe(point)];
    slot.point = {vertexStoredCoordinate(point.x), vertexStoredCoordinate(point.y)};
    slot.head = {};
    ++m_count;
    return slot.head;
}

GR_StrokeSide* GR_VertexTable::Find(GR_Point2d point) noexcept {
    if (m_count == 0) return nullptr;
    Slot& slot = m_slots[Probe(point)];
    return slot.IsUsed() ? &slot.head : nullptr;
}

const GR_StrokeSide* GR_VertexTable::Find(GR_Point2d point) const noexcept {
    if (m_count == 0) return nullptr;
    const Slot& slot = m_slots[Probe(point)];
    return slot.IsUsed() ? &slot.head : nullptr;
}

void GR_VertexTable::Erase(GR_Point2d point) noexcept {
    if (m_count == 0) return;
    std::size_t hole = Probe(point);
    if (!m_slots[hole].IsUsed()) return;
    GR_CloseProbeHole(
        m_slots, hole, [](const Slot& slot) { return slot.IsUsed(); },
        [](const Slot& slot) { return static_cast<std::size_t>(Hash(slot.point)); });
    --m_count;
}

void GR_VertexTable::Clear() noexcept {
    std::vector<Slot>().swap(m_slots);
    m_count = 0;
}

void GR_VertexTable::Reserve(std::size_t count) {
    std::size_t capacity = std::max(m_slots.size(), kVertexTableMinCapacity);
    while (count > capacity / 4 * 3) capacity *= 2;
    if (capacity != m_slots.size()) Rehash(capacity);
}

void GR_VertexTable::Rehash(std::size_t capacity) {
    std::vector<Slot> old(capacity);
    old.swap(m_slots);
    for (const Slot& slot : old)
        if (slot.IsUsed()) m_slots[Probe(slot.point)] = slot;
}

std::vector<GR_StrokeSide> GR_VertexTable::GetHeadsInPointOrder() const {
    std::vector<GR_StrokeSide> heads;
    GetHeadsInPointOrder(heads);
    return heads;
}

void GR_VertexTable::GetHeadsInPointOrder(std::vector<GR_StrokeSide>& heads) const {
    // The sort's list is kept per thread: only the answer is allocated, and only when the
    // caller's room is short.
    thread_local std::vector<const Slot*> order;
    order.clear();
    order.reserve(m_count);
    for (const Slot& slot : m_slots)
        if (slot.IsUsed()) order.push_back(&slot);
    std::sort(order.begin(), order.end(), [](const Slot* a, const Slot* b) { return PointLess(a->point, b->point); });
    heads.clear();
    heads.reserve(order.size());
    for (const Slot* slot : order) heads.push_back(slot->head);
}
