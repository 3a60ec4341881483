#pragma once
#include "swf/import/FL_ImportColourTrans.h"
#include "swf/import/FL_ImportPeg.h"

#include "swf/FL_DepthTable.h"
#include "swf/FL_DrawingCharacterType.h"

#include "canvas/VS_Matrix4.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class CDopeSheetObj;
class FL_ColourImporter;
class FL_FlashImport;
class FL_FrameConverter;
class FL_ValueCompactor;
class flaCharacter;
class flaFrame;
class flaMovie;

// The drawing placements of a converter's frames: placements the frame walk reaches (inside
// the sprite frames that placed sprites show) whose character is a drawing character. The
// depth of each is its position in the frame's stacking order, counted from 1 over every
// object walked, so placements inside sprites stay apart from the frame's own depths. A cap
// keeps the listing to the first placements (the frame's lowest).
class FL_FrameDepthDrawing : public FL_FrameDepthObjects {
public:
    static constexpr int kNoCap = -1;

    explicit FL_FrameDepthDrawing(const FL_FrameConverter& converter, int cap = kNoCap)
        : m_converter(converter), m_cap(cap) {}

    void ListDepthObjects(int frame, std::vector<FL_DepthObject>& objects) override;
    [[nodiscard]] int CountDepthObjects(int frame) override;

private:
    const FL_FrameConverter& m_converter;
    int m_cap = kNoCap;
};

// Lays a movie's pictures out in the scene: as many vector drawing elements (tracks) as the
// most crowded frame has drawing placements, the first named after the import and the others
// its clones sharing one drawing bank; every frame puts each drawing placement on the track
// the depth table gives it, as a drawing made once per character and exposed at the frame.
// When fewer tracks could be made than a frame needs, the placements without a track are
// dropped and counted. Built once per conversion; converts frames in increasing order from 0.
class FL_FrameConverter {
public:
    // The most tracks one import makes, and the most track frames (tracks times frames, each
    // keeping a placement's values): a movie of nested sprites that each place the one before
    // twice shows thousands of shapes at once from a few hundred bytes. Placements beyond the
    // limit are dropped and counted, and the import says so, naming the limit.
    static constexpr int kMaxTracks = 512;
    static constexpr std::int64_t kMaxTrackFrames = 2'000'000;
    // The number of tracks an import of a movie of frameCount frames may make.
    [[nodiscard]] static int TrackLimit(int frameCount) noexcept;

    // Shape or text character -> id of the drawing made from it.
    using DrawingCache = std::map<const flaCharacter*, std::int32_t>;

    // Creates the tracks. The colour importer and the movie must outlive the converter.
    FL_FrameConverter(CDopeSheetObj& scene, FL_FlashImport& import, flaMovie& movie, FL_ColourImporter& colours,
                      const VS_Matrix4& geometryMatrix);
    ~FL_FrameConverter();

    void ConvertFrame(const flaFrame& frame, int index, int frameCount, FL_ValueCompactor& compactor,
                      const VS_Matrix4& placementMatrix, DrawingCache& cache);
    // Gives every track whose placement moves a peg replaying it, and every other track its
    // frame-0 values (its depth value as its z offset).
    void ApplyTracks();
    // Gives every track whose placements carried a colour transform its effect level.
    void ApplyColourTransforms();
    // Appends the track ids in track order, then the ids of the pegs, then those of the
    // effect levels made.
    void CollectLevelIds(std::vector<std::int32_t>& ids) const;

    [[nodiscard]] const std::vector<std::int32_t>& GetTracks() const noexcept { return m_tracks; }
    [[nodiscard]] const FL_DepthTable& GetDepthTable() const noexcept { return m_depthTable; }
    [[nodiscard]] const FL_ImportPeg* GetPegRecorder() const noexcept { return m_pegs.get(); }
    [[nodiscard]] const FL_ImportColourTrans* GetColourTransformRecorder() const noexcept {
        return m_colourTransforms.get();
    }
    // Drawing placements left without a track so far.
    [[nodiscard]] int GetDroppedCount() const noexcept { return m_dropped; }
    // The most drawing placements of one frame: the number of tracks the movie needs.
    [[nodiscard]] int GetNeededTracks() const noexcept { return m_needed; }
    // Whether the movie needed more tracks than TrackLimit allows (m_needed is then the limit).
    [[nodiscard]] bool IsTrackLimited() const noexcept { return m_limited; }
    [[nodiscard]] const flaMovie& GetMovie() const noexcept { return m_movie; }
    [[nodiscard]] const FL_DrawingCharacterType& GetDrawingCharacters() const noexcept { return m_characters; }

private:
    // The drawing id shown for the character, made and cached on first use in the level; -1
    // when the character gives no drawing.
    std::int32_t DrawingFor(flaCharacter& character, std::int32_t levelId, int frame, DrawingCache& cache);

    CDopeSheetObj& m_scene;
    FL_FlashImport& m_import;
    flaMovie& m_movie;
    FL_ColourImporter& m_colours;
    VS_Matrix4 m_geometryMatrix;
    FL_DrawingCharacterType m_characters;
    std::vector<std::int32_t> m_tracks;
    FL_DepthTable m_depthTable;
    std::unique_ptr<FL_ImportPeg> m_pegs;  // absent without tracks
    std::unique_ptr<FL_ImportColourTrans> m_colourTransforms;  // likewise
    std::vector<std::int32_t> m_effectLevels;
    int m_framesConverted = 0;
    int m_needed = 0;
    int m_dropped = 0;
    bool m_limited = false;
};
