#pragma once
#include "canvas/VS_Matrix4.h"

#include "platform/PL_FileSpec.h"
#include "platform/UT_String.h"
#include "platform/UT_UniqueId.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class CDopeSheetObj;
class UT_Progress;
class flaCharacter;
class flaMovie;

// What one conversion created and left out: the created levels, the palettes it created, the
// colours it added to palettes that existed before, and the unsupported-feature report.
struct FL_ImportResult {
    std::vector<std::int32_t> levelIds;
    std::vector<UT_UniqueId> paletteIds;
    std::vector<UT_UniqueId> colorIds;
    UT_String report;
};

// Turns one movie read by the SWF library into content of one scene: one movie frame becomes
// the scene frame of the same number (from 0) in every element made, whatever the movie's
// frame rate. Reading reports to the progress (0 to 800 of 1000 while reading, then 200 more
// over the frames converted); a cancel stops the reading and what was read is converted.
// Serves one movie; the caller owns the movie it reads.
//
// The movie's shapes and texts become drawings of vector drawing elements (tracks), one
// drawing per character, in colours of one palette made for the movie. Its stream and event
// sounds become sound elements (FL_SoundImporter); sounds of formats that cannot be read are
// named in one warning.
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

    // The movie's frame, in units of its width with y down, fits a field kFieldWidth wide and
    // kFieldWidth × kFieldHeightShare high: this scale d (wide movies span the width, the
    // others the height). aspect is width / height.
    [[nodiscard]] static double FieldScale(double aspect) noexcept;
    // Scale (d, -d, 0): movie units to scene units, y flipped.
    [[nodiscard]] static VS_Matrix4 MakeImportMatrix(double aspect);
    // Scale (1/kFieldWidth, -1/kFieldWidth, 1), then a move by (0.5, 0.5 / aspect): scene
    // units back to the movie's unit with the origin at its top left corner.
    [[nodiscard]] static VS_Matrix4 MakeExportMatrix(double aspect);

    static constexpr double kFieldWidth = 5000.0;
    static constexpr double kFieldHeightShare = 0.75;
    static constexpr double kWideAspect = 4.0 / 3.0;

    // Progress values: reading fills 0 to kReadShare of 0 to kProgressRange.
    static constexpr int kProgressRange = 1000;
    static constexpr int kReadShare = 800;

private:
    UT_String m_name;
    CDopeSheetObj& m_scene;
    UT_Progress* m_progress = nullptr;  // not owned; may be null
    std::map<const flaCharacter*, std::int32_t> m_drawingCache;  // character -> drawing id
};
