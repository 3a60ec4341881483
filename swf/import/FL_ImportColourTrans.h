#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CDopeSheetObj;
class CFunctionBase;
class FL_DepthTable;
class FX_ColorTransform;
class flaColorTransform;

// One placement's colour transform as the import records it: the red, green, blue and alpha
// multipliers, then the four offsets, and the placement's depth. A new one is the identity.
struct FL_ColourTransValues {
    static constexpr std::size_t kCount = 8;

    FL_ColourTransValues() = default;
    explicit FL_ColourTransValues(std::int32_t depth) : depth(depth) {}
    // Multipliers as the 8.8 fixed-point terms / 256, offsets as the raw terms.
    FL_ColourTransValues(const flaColorTransform& transform, std::int32_t depth);

    [[nodiscard]] bool IsIdentity() const noexcept;

    std::array<double, kCount> values{1.0, 1.0, 1.0, 1.0, 0.0, 0.0, 0.0, 0.0};
    std::int32_t depth = 0;
};

// The colour transforms of an import's tracks, frame by frame, and the colour-transform effect
// levels that replay them: a track whose placements ever carry a transform other than the
// identity gets one effect level, named "IDS_FL_LEVEL_PREFIX", between its element and the
// element's parent. Frames without a transform of the track keep the identity there.
class FL_ImportColourTrans {
public:
    // The track list and the depth table must outlive the recorder.
    FL_ImportColourTrans(CDopeSheetObj& scene, const std::vector<std::int32_t>& tracks, const FL_DepthTable& depths);
    virtual ~FL_ImportColourTrans();

    // The frame's transforms (frames from 0, the frame's depths mapped); identities are skipped.
    void RecordFrame(const std::vector<FL_ColourTransValues>& transforms, int frame);
    // Makes the effect level of every track that recorded a transform, its eight functions
    // holding the values of frames 0 .. frameCount - 1; appends the new level ids.
    void CreateEffectLevels(int frameCount, std::vector<std::int32_t>& levelIds);

    // The recorded values of a track, [value][frame]; empty until it meets a transform.
    [[nodiscard]] const std::array<std::vector<double>, FL_ColourTransValues::kCount>& GetTrackValues(
        std::size_t track) const;

private:
    struct TrackRecord {
        std::int32_t levelId = -1;
        std::array<std::vector<double>, FL_ColourTransValues::kCount> values;
    };

    // The effect level of the track placed above its element; null when the effect or its
    // level could not be made.
    FX_ColorTransform* CreateEffectLevel(const TrackRecord& track, int frameCount, std::vector<std::int32_t>& levelIds);

    CDopeSheetObj& m_scene;
    const FL_DepthTable& m_depths;
    std::vector<TrackRecord> m_tracks;
};

// Loads a function from per-frame values: nothing for none, keys at frames 0 and 1 for one
// value, else one key per frame from frame 0.
void FL_SetInterpolationValues(const std::vector<double>& values, CFunctionBase& function);
