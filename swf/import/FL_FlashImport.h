#pragma once
#include "platform/PL_FileSpec.h"
#include "platform/UT_String.h"
#include "platform/UT_UniqueId.h"

#include <cstdint>
#include <memory>
#include <vector>

class CDopeSheetObj;
class UT_Progress;
class flaMovie;

// What one conversion created and left out: the created levels, the palettes it created, the
// colours it added to palettes that existed before, and the unsupported-feature report.
struct FL_ImportResult {
    std::vector<std::int32_t> levelIds;
    std::vector<UT_UniqueId> paletteIds;
    std::vector<UT_UniqueId> colorIds;
    UT_String report;
};

// Turns one movie read by the SWF library into content of one scene. Reading reports to the
// progress (0 to 800 of 1000 while reading); a cancel stops the reading and what was read is
// converted. Serves one movie; the caller owns the movie it reads.
//
// The conversion builds the movie's tracks: one vector drawing element, named after the
// movie, when some frame shows a placement. Drawings, pegs, colours and sounds of the movie
// are not converted yet.
class FL_FlashImport {
public:
    // A name whose text after its last dot (not the first character) is "swf" in any case is
    // cut before that dot.
    FL_FlashImport(const UT_String& name, CDopeSheetObj& scene, UT_Progress* progress);

    // From memory when data is set, else from the file; null when the movie cannot be read.
    [[nodiscard]] std::unique_ptr<flaMovie> ReadMovie(const PL_FileSpec& path, const std::uint8_t* data,
                                                      std::uint32_t size);
    // Always completes.
    [[nodiscard]] FL_ImportResult Convert(flaMovie& movie);
    // Reads from memory and, unless the movie is protected, converts it without undo; false
    // when nothing was converted.
    [[nodiscard]] bool ImportFromMemory(const std::uint8_t* data, std::uint32_t size);

    [[nodiscard]] const UT_String& GetName() const noexcept { return m_name; }

    // Progress values: reading fills 0 to kReadShare of 0 to kProgressRange.
    static constexpr int kProgressRange = 1000;
    static constexpr int kReadShare = 800;

private:
    UT_String m_name;
    CDopeSheetObj& m_scene;
    UT_Progress* m_progress = nullptr;  // not owned; may be null
};
