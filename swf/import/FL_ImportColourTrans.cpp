/*
 * Records, frame by frame, the colour transforms carried by placements and turns them into effect
 * levels that take the tracks' drawing levels as children. RecordFrame picks a track through the
 * depth table and stores one row of numbers per transform value, indexed by frame.
 * CreateEffectLevels reads those rows, so it belongs after the last recorded frame. A track that
 * met nothing but identity transforms keeps empty rows and gets no level.
 */
#include "swf/import/FL_ImportColourTrans.h"

#include "swf/FL_DepthTable.h"
#include "swf/flaColorTransform.h"

#include "scene/AS_CompositionOrder.h"
#include "scene/AS_EffectLevel.h"
#include "scene/CDopeSheetObj.h"
#include "scene/FX_ColorTransform.h"
#include "scene/FX_Factory.h"

#include "functions/CInterpolation.h"

#include "platform/UT_LocalizedString.h"

#include <span>

namespace {
constexpr char kColourTransStringTable[] = "FL_Strings";
}  // namespace

FL_ColourTransValues::FL_ColourTransValues(const flaColorTransform& transform, std::int32_t depth) : depth(depth) {
    for (std::size_t i = 0; i < 4; ++i) {
        values[i] = static_cast<double>(transform.mul[i]) / static_cast<double>(flaColorTransform::kUnit);
        values[4 + i] = static_cast<double>(transform.add[i]);
    }
}

// Exact comparison works here because kUnit divided by itself gives exactly 1.0.
bool FL_ColourTransValues::IsIdentity() const noexcept {
    for (std::size_t i = 0; i < 4; ++i)
        if (values[i] != 1.0 || values[4 + i] != 0.0) return false;
    return true;
}

FL_ImportColourTrans::FL_ImportColourTrans(CDopeSheetObj& scene, const std::vector<std::int32_t>& tracks,
                                           const FL_DepthTable& depths)
    : m_scene(scene), m_depths(depths), m_tracks(tracks.size()) {
    // Records keep the order of the track list, because RecordFrame uses the depth table's track
    // index directly as an index here.
    for (std::size_t i = 0; i < tracks.size(); ++i) m_tracks[i].levelId = tracks[i];
}

FL_ImportColourTrans::~FL_ImportColourTrans() = default;

// Depths are looked up during the call, so the depth table must already hold this frame's
// assignments.
void FL_ImportColourTrans::RecordFrame(const std::vector<FL_ColourTransValues>& transforms, int frame) {
    if (frame < 0) return;
    const auto at = static_cast<std::size_t>(frame);
    for (const FL_ColourTransValues& transform : transforms) {
        // Skipping loses nothing: a later transform fills the gap with identity values.
        if (transform.IsIdentity()) continue;
        const std::optional<int> index = m_depths.TrackIndexAtDepth(transform.depth);
        if (!index || *index < 0 || static_cast<std::size_t>(*index) >= m_tracks.size()) continue;
        TrackRecord& track = m_tracks[static_cast<std::size_t>(*index)];
        const FL_ColourTransValues identity;
        for (std::size_t v = 0; v < FL_ColourTransValues::kCount; ++v) {
            std::vector<double>& row = track.values[v];
            // Frames so far (and any later ones) hold the identity until a transform is met.
            if (row.size() <= at) row.resize(at + 1, identity.values[v]);
            // With a first transform at frame 3, each row grows to 4 entries, 0 to 2 being
            // identity. If two transforms reach one track in a frame, the later one wins.
            row[at] = transform.values[v];
        }
    }
}

const std::array<std::vector<double>, FL_ColourTransValues::kCount>& FL_ImportColourTrans::GetTrackValues(
    std::size_t track) const {
    static const std::array<std::vector<double>, FL_ColourTransValues::kCount> kNone;
    return track < m_tracks.size() ? m_tracks[track].values : kNone;
}

// The returned pointer is borrowed: ownership passes to the level and then to the scene.
FX_ColorTransform* FL_ImportColourTrans::CreateEffectLevel(const TrackRecord& track, int frameCount,
                                                           std::vector<std::int32_t>& levelIds) {
    std::unique_ptr<FX_Base> made = FX_Factory::Instance().Create(FX_Factory::kColorTransformCode);
    auto* effect = dynamic_cast<FX_ColorTransform*>(made.get());
    if (effect == nullptr) return nullptr;
    effect->SetLength(frameCount);
    const std::int32_t id = m_scene.NewLevelId();
    std::unique_ptr<AS_EffectLevel> level = AS_EffectLevel::Create(
        UT_GetLocalizedString("IDS_FL_LEVEL_PREFIX", kColourTransStringTable), id, std::move(made));
    if (!level || !m_scene.AddLevel(std::move(level))) return nullptr;
    levelIds.push_back(id);
    AS_CompositionOrder* order = m_scene.GetCompositionOrder();
    if (order == nullptr) return effect;
    const std::int32_t effectIndex = order->FindLevelIndex(id);
    order->SetVisibleAt(effectIndex, true);
    order->SetExpandedAt(effectIndex, false);
    const std::int32_t elementIndex = order->FindLevelIndex(track.levelId);
    if (elementIndex < 0) return effect;
    // The parent must be read before the element moves under the effect, and is kept as an id
    // because reparenting can shift indices. An element E under P ends as P, effect, E.
    const std::int32_t parentIndex = order->GetParentIndex(elementIndex);
    const std::int32_t parentId = parentIndex >= 0 ? order->GetLevelIdAt(parentIndex) : -1;
    (void)order->Reparent(elementIndex, order->FindLevelIndex(id));
    if (parentId >= 0) (void)order->Reparent(order->FindLevelIndex(id), order->FindLevelIndex(parentId));
    return effect;
}

void FL_ImportColourTrans::CreateEffectLevels(int frameCount, std::vector<std::int32_t>& levelIds) {
    for (TrackRecord& track : m_tracks) {
        // RecordFrame grows all rows together, so the first one speaks for the rest.
        if (track.values[0].empty()) continue;
        // Frames after the last transform of the track hold the identity.
        const FL_ColourTransValues identity;
        for (std::size_t v = 0; v < FL_ColourTransValues::kCount; ++v)
            if (frameCount > 0 && track.values[v].size() < static_cast<std::size_t>(frameCount))
                track.values[v].resize(static_cast<std::size_t>(frameCount), identity.values[v]);
        FX_ColorTransform* effect = CreateEffectLevel(track, frameCount, levelIds);
        if (effect == nullptr) continue;
        for (std::size_t v = 0; v < FL_ColourTransValues::kCount; ++v) {
            auto function = std::make_unique<CInterpolation>(static_cast<float>(v < 4 ? 1.0 : 0.0));
            function->SetNoHold(true);
            FL_SetInterpolationValues(track.values[v], *function);
            (void)effect->SetChannelFunction(static_cast<FX_ColorTransform::Channel>(v), std::move(function));
        }
    }
}

void FL_SetInterpolationValues(const std::vector<double>& values, CFunctionBase& function) {
    if (values.empty()) return;
    // A lone value is doubled, so 0.5 is passed as 0.5, 0.5 and the function is built from at
    // least two samples.
    if (values.size() == 1) {
        const double both[2] = {values[0], values[0]};
        function.BuildFromValues(std::span<const double>(both, 2), 0, true);
        return;
    }
    function.BuildFromValues(std::span<const double>(values.data(), values.size()), 0, true);
}
