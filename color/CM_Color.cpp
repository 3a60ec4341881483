/*
 * Keeps a colour's gradient stops per version, stores them, interpolates between them and keeps a
 * registered gradient shader in step with the gradient type. Both constructors register the shader
 * before they create their first version, and the destructor removes it by the same key. Edits go
 * through the version map of the base class, and one key counter serves the stops of all versions.
 * Loading rebuilds that counter, while copying from another colour raises it, so that later stops
 * get unused keys.
 */
#include "color/CM_Color.h"

#include "color/detail/colorConstants.h"

#include "canvas/VS_Framework.h"
#include "canvas/VS_TextureRegistry.h"

#include "persistence/DB_Archive.h"

#include <algorithm>
#include <cmath>

namespace {

// Stops closer than this count as one place: the colour of the later one is taken.
constexpr double kSamePlace = 1e-6;
// Stop keys count up from 0 as stops are added; a stored key beyond this is damaged data
// (it would leave the key counter no room to count on).
constexpr std::int32_t kMaxStoredStopKey = 1 << 30;
using color_detail::kOpaque;

// With a factor from 0 to 1 the result stays between a and b. For example, a = 10, b = 13 and
// factor 0.5 give 11.5, stored as 11.
std::uint8_t mixChannel(std::uint8_t a, std::uint8_t b, double factor) {
    return static_cast<std::uint8_t>(std::trunc(a + (static_cast<double>(b) - a) * factor));
}

}  // namespace

CM_Color::CM_Color() {
    RegisterShader();
    GetOrCreateVersion(UT_UniqueId::New());
}

CM_Color::CM_Color(const UT_UniqueId& version, const UT_String& name, std::int32_t gradientType,
                   const UT_UniqueId& id, bool keepId)
    : CM_ColorVersion(name, id, keepId), m_gradientType(gradientType) {
    RegisterShader();
    GetOrCreateVersion(version);
}

// The registry entry was made with a reference to this colour, so it is removed when the colour
// goes.
CM_Color::~CM_Color() { VS_TextureRegistry::Instance().RemoveKey(m_renderKey); }

// The key must be stored and the shader inserted before UpdateShaderKind, which finds the shader
// through that key. The constructors have set the gradient type by then.
void CM_Color::RegisterShader() {
    VS_TextureRegistry& registry = VS_TextureRegistry::Instance();
    m_renderKey = registry.NewKey();
    registry.Insert(m_renderKey, VS_ShaderRef(VS_Framework::GetCurrent().CreateGradientShader(*this)), 0.0f);
    UpdateShaderKind();
}

void CM_Color::UpdateShaderKind() const {
    const VS_ShaderRef shader = VS_TextureRegistry::Instance().FindMatch(m_renderKey, 0.0f, 2.0f);
    // When nothing is found under the key, or the shader is of another class, the cast gives null
    // and the type is simply not passed on.
    if (auto* gradient = dynamic_cast<VS_GradientShader*>(shader.Get())) gradient->SetKind(m_gradientType);
}

void CM_Color::SetGradientType(std::int32_t type) {
    m_gradientType = type;
    UpdateShaderKind();
}

void CM_Color::LoadValue(DB_Archive& archive, Stops& stops) {
    const std::size_t count = archive.ReadCount(kStoredStopBytes);
    stops.resize(count);
    for (CM_GradientData& stop : stops) {
        archive.ReadValues(stop.position, stop.color.r, stop.color.g, stop.color.b, stop.color.a, stop.key);
        // Load sets the key counter to as much as key + 1, so a key near the int32 maximum would
        // overflow it.
        if (stop.key > kMaxStoredStopKey) archive.ThrowUnexpectedData();
    }
}

void CM_Color::StoreValue(DB_Archive& archive, const Stops& stops) {
    archive.WriteInt32(static_cast<std::int32_t>(stops.size()));
    for (const CM_GradientData& stop : stops) {
        // The field order must match the one in LoadValue.
        archive.WriteValues(stop.position, stop.color.r, stop.color.g, stop.color.b, stop.color.a, stop.key);
    }
}

// The type is held in a local until the base class has read versions, name and id, so a failure
// there leaves the old type and versions together.
void CM_Color::Load(DB_Archive& archive) {
    const std::int32_t type = archive.ReadInt32();
    CM_ColorVersion::Load(archive);
    m_gradientType = type;
    UpdateShaderKind();
    if (archive.GetVersion() >= kTrailingListVersion) {
        // The pairs must still be read, though unused, to leave the archive positioned behind this
        // colour.
        const std::size_t count = archive.ReadCount(kTrailingPairBytes);
        for (std::size_t i = 0; i < count; ++i) {
            (void)archive.ReadInt32();
            (void)archive.ReadUniqueId();
        }
    }
    // The count restarts because the versions were replaced as a whole. With stored keys 1 and 2,
    // key 1 raises the counter to 2, key 2 leaves it there, and the next added stop gets 3.
    m_keyCounter = 0;
    for (const auto& [version, stops] : GetVersions())
        for (const CM_GradientData& stop : stops)
            if (m_keyCounter < stop.key) m_keyCounter = stop.key + 1;
}

void CM_Color::StoreInOrder(DB_Archive& archive, std::span<const UT_UniqueId> order, const UT_UniqueId& current) {
    archive.WriteInt32(m_gradientType);
    StoreVersions(archive, order, current);
    CM_BaseColorObj::Store(archive);
    if (archive.GetVersion() >= kTrailingListVersion) archive.WriteInt32(0);  // the trailing list, kept empty
}

// A version the colour does not hold counts as opaque.
bool CM_Color::IsOpaque(const UT_UniqueId& version) const {
    const Stops* stops = FindVersion(version);
    if (stops == nullptr) return true;
    return std::all_of(stops->begin(), stops->end(), [](const CM_GradientData& stop) { return stop.color.a == kOpaque; });
}

// The span looks into the stored vector, so adding or removing stops of that version can leave it
// dangling.
std::span<const CM_GradientData> CM_Color::GetGradientStops(const UT_UniqueId& version) const {
    const Stops* stops = FindVersion(version);
    if (stops == nullptr) return {};
    return *stops;
}

CM_GradientData CM_Color::GetStopByKey(const UT_UniqueId& version, std::int32_t key) const {
    for (const CM_GradientData& stop : GetGradientStops(version))
        if (stop.key == key) return stop;
    return {};
}

CM_ColorRGBA CM_Color::GetColorValue(const UT_UniqueId& version) const {
    const std::span<const CM_GradientData> stops = GetGradientStops(version);
    return stops.empty() ? CM_ColorRGBA() : stops.front().color;
}

CM_ColorRGBA CM_Color::GetColorAt(const UT_UniqueId& version, double t) const {
    const std::span<const CM_GradientData> stops = GetGradientStops(version);
    if (stops.empty()) return {};
    if (t < 0.0) return stops.front().color;
    if (t > 1.0) return stops.back().color;
    // Finds the first stop strictly beyond t, which relies on the stops being sorted. When t lies
    // exactly on a stop, that stop becomes lo and the factor is 0, giving its own colour.
    const auto hi = std::find_if(stops.begin(), stops.end(), [t](const CM_GradientData& s) { return s.position > t; });
    // No stop lies beyond t, as at t = 1 with the last stop at 1.
    if (hi == stops.end()) return stops.back().color;
    if (hi == stops.begin()) return stops.front().color;
    const auto lo = hi - 1;
    const double distance = hi->position - lo->position;
    // Nearly coinciding stops would mean dividing by almost zero, so the later colour is taken
    // whole. Otherwise, stops at 0.2 and 0.6 with t = 0.3 give a factor of 0.25.
    const double factor = (distance >= -kSamePlace && distance <= kSamePlace) ? 1.0 : (t - lo->position) / distance;
    return {mixChannel(lo->color.r, hi->color.r, factor), mixChannel(lo->color.g, hi->color.g, factor),
            mixChannel(lo->color.b, hi->color.b, factor), mixChannel(lo->color.a, hi->color.a, factor)};
}

std::int32_t CM_Color::AddGradientStop(const UT_UniqueId& version, CM_GradientData stop) {
    Stops& stops = GetOrCreateVersion(version);
    // Whatever key the caller put into the stop is overwritten. Incrementing first means that a
    // counter equal to the highest key in use is still enough to give a fresh one.
    stop.key = ++m_keyCounter;
    if (m_gradientType != kSolid) {
        // upper_bound passes over stops of equal position: adding 0.5 to stops at 0, 0.5 and 1
        // inserts it at index 2, behind the existing 0.5.
        const auto after = std::upper_bound(stops.begin(), stops.end(), stop.position,
                                            [](double position, const CM_GradientData& s) { return position < s.position; });
        stops.insert(after, stop);
        return stop.key;
    }
    stops.push_back(stop);
    // On a new solid colour the two stops get keys 1 and 2, and 2 is returned. The first stop
    // keeps the position the caller gave it.
    CM_GradientData end = stop;
    end.position = 1.0;
    end.key = ++m_keyCounter;
    stops.push_back(end);
    return end.key;
}

// An unknown version or key changes nothing. The counter is not lowered, so a removed key is not
// given out again.
void CM_Color::RemoveGradientStop(const UT_UniqueId& version, std::int32_t key) {
    Stops* stops = FindVersion(version);
    if (stops == nullptr) return;
    const auto found = std::find_if(stops->begin(), stops->end(), [key](const CM_GradientData& s) { return s.key == key; });
    if (found != stops->end()) stops->erase(found);
}

void CM_Color::ReplaceGradientStop(const UT_UniqueId& version, const CM_GradientData& stop) {
    Stops* stops = FindVersion(version);
    if (stops == nullptr) return;
    const auto found =
        std::find_if(stops->begin(), stops->end(), [&stop](const CM_GradientData& s) { return s.key == stop.key; });
    if (found == stops->end()) return;
    // The old position has to be compared before the assignment overwrites it.
    const bool moved = found->position != stop.position;
    *found = stop;
    if (moved) SortGradientStops(version);
}

void CM_Color::SortGradientStops(const UT_UniqueId& version) {
    Stops* stops = FindVersion(version);
    if (stops == nullptr) return;
    const auto byPosition = [](const CM_GradientData& a, const CM_GradientData& b) { return a.position < b.position; };
    if (stops->size() <= kInsertionSortLimit) std::stable_sort(stops->begin(), stops->end(), byPosition);
    else std::sort(stops->begin(), stops->end(), byPosition);
}

// Own counter 3 and source counter 5 give 6. Equal counters need no change, since the next key is
// one above the counter.
void CM_Color::RaiseKeyCounter(std::int32_t sourceCounter) noexcept {
    if (m_keyCounter < sourceCounter) m_keyCounter = sourceCounter + 1;
}

void CM_Color::CopyVersionFrom(const UT_UniqueId& destination, const UT_UniqueId& sourceVersion,
                               const CM_Color& source) {
    const Stops* stops = source.FindVersion(sourceVersion);
    // The check comes before any change, so a missing source version leaves the destination, the
    // type and the counter as they were.
    if (!UT_ASSERT(stops != nullptr)) return;
    const Stops copy = *stops;  // the source may be this colour
    SetVersion(destination, copy);
    m_gradientType = source.m_gradientType;
    UpdateShaderKind();
    RaiseKeyCounter(source.m_keyCounter);
}

// The source's version map replaces the whole map here, dropping versions that only this colour
// had. The gradient type is not copied, unlike in CopyVersionFrom.
void CM_Color::CopyFrom(const CM_Color& source) {
    CopyVersionsFrom(source);
    RaiseKeyCounter(source.m_keyCounter);
}
