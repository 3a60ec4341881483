#pragma once
#include "swf/flaMatrix.h"

#include <cstdint>
#include <map>
#include <set>

class AS_MediaLinkLevelObj;
class AS_MediaObj;
class AS_MediaSegment;
class FL_DisplayEntry;
class FL_MovieBuilder;
class FL_SizeReporter;
class flaFrame;
class flaSprite;

// Writes a media object that a Flash export shows in more than one stretch as one sprite,
// defined on its first placement and placed wherever it is shown. Its runs are counted over
// every frame before any frame is written. A media object that embeds no scene is never a
// sprite and places nothing; one met again while its own sprite is being built places nothing
// there. Lives for one export; the sprites belong to the movie.
class FL_SpriteExporter {
public:
    FL_SpriteExporter(FL_MovieBuilder& builder, FL_SizeReporter& reporter);

    // Counts the stretch shown at the frame: a media object met first gets 1, and a new
    // stretch (the frame before shows none, or a segment that this one does not continue)
    // adds 1.
    void CountRuns(const AS_MediaLinkLevelObj& level, std::int32_t frame);
    [[nodiscard]] std::int32_t GetRunCount(const AS_MediaObj* media) const;
    // The media object shown at the frame was counted in more than one run and embeds a scene.
    [[nodiscard]] bool IsSprite(const AS_MediaLinkLevelObj& level, std::int32_t frame) const;
    // Places the sprite of the media object shown at the export frame (built first when
    // needed) at the depth; nothing for a media object without a scene or one being built.
    void ExportMediaSegment(flaFrame& frame, std::int32_t exportFrame, const FL_DisplayEntry& entry, std::int32_t depth,
                            const AS_MediaLinkLevelObj& level, std::int32_t levelCategory,
                            const flaMatrix& placement);
    // The sprite made for the media object, or null.
    [[nodiscard]] flaSprite* FindSprite(const AS_MediaObj* media) const;

private:
    flaSprite* BuildSprite(AS_MediaObj& media, const AS_MediaSegment& segment, std::int32_t levelCategory);

    FL_MovieBuilder& m_builder;
    FL_SizeReporter& m_reporter;
    std::map<const AS_MediaObj*, flaSprite*> m_sprites;  // null: never a sprite; owned by the movie
    std::map<const AS_MediaObj*, std::int32_t> m_runs;
    std::set<const AS_MediaObj*> m_building;
};

// A placement of the sprite at the depth showing the segment's media frame at the export frame
// (offset + export frame - first frame), with the entry's colour transform.
void FL_PlaceSprite(flaFrame& frame, flaSprite& sprite, const FL_DisplayEntry& entry, std::int32_t depth,
                    const flaMatrix& placement, const AS_MediaSegment& segment, std::int32_t exportFrame);
