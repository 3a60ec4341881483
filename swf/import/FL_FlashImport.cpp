/*
 * Reads an SWF movie and converts it frame by frame into levels of one scene. ReadMovie gives the
 * caller a movie that Convert or ImportFromMemory then works on. Convert passes every frame to a
 * frame converter, which draws its colours from the colour importer, and to a sound importer. The
 * drawing cache lives in this class, so a character met in several frames can reuse its drawing.
 * Transforms, colour effects and the list of created colours are settled after the frame loop,
 * because they depend on what all the frames recorded.
 */
#include "swf/import/FL_FlashImport.h"

#include "swf/import/FL_ColourImporter.h"
#include "swf/import/FL_FrameConverter.h"
#include "swf/import/FL_SoundImporter.h"
#include "swf/import/FL_UnsupportedReport.h"
#include "swf/import/FL_ValueCompactor.h"

#include "swf/flaMovie.h"
#include "swf/flaRead.h"

#include "scene/CDopeSheetObj.h"

#include "platform/UT_FormatString.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandler.h"
#include "platform/UT_Progress.h"
#include "platform/UT_StringUtils.h"

#include <limits>

namespace {

constexpr char16_t kFlashExtension[] = u"swf";
constexpr char kImportStringTable[] = "FL_Strings";

// "intro.v2.SWF" becomes "intro.v2", while ".swf" stays as it is, since cutting at position 0
// would leave an empty name.
[[nodiscard]] UT_String withoutFlashExtension(const UT_String& name) {
    const std::size_t dot = name.rfind(u'.');
    if (dot == UT_String::npos || dot == 0) return name;
    if (UT_CompareNoCase(name.substr(dot + 1), kFlashExtension) != 0) return name;
    return name.substr(0, dot);
}

// The library's reading progress on the caller's progress window.
class ProgressAdapter : public flaMovie::Progress {
public:
    explicit ProgressAdapter(UT_Progress* progress) : m_progress(progress) {}

    // The fraction is scaled to the reading share: 0.5 becomes 400 of 1000. Events are processed
    // before the cancel flag is read, so that a click made during reading is noticed. Without a
    // progress window the reading just goes on.
    bool progress(float fraction) override {
        if (m_progress == nullptr) return true;
        m_progress->SetValue(static_cast<int>(fraction * static_cast<float>(FL_FlashImport::kReadShare)));
        m_progress->ProcessEvents();
        return !m_progress->WasCanceled();
    }

private:
    UT_Progress* m_progress = nullptr;
};

}  // namespace

FL_FlashImport::FL_FlashImport(const UT_String& name, CDopeSheetObj& scene, UT_Progress* progress)
    : m_name(withoutFlashExtension(name)), m_scene(scene), m_progress(progress) {}

std::unique_ptr<flaMovie> FL_FlashImport::ReadMovie(const PL_FileSpec& path, const std::uint8_t* data,
                                                    std::uint32_t size) {
    // The range is set before reading starts, because the adapter sets plain values that assume a
    // scale of 0 to 1000.
    if (m_progress != nullptr) {
        m_progress->SetRange(0, kProgressRange, 1);
        m_progress->ProcessEvents();
    }
    auto movie = std::make_unique<flaMovie>();
    ProgressAdapter adapter(m_progress);
    bool read = false;
    if (data != nullptr) {
        // The library takes a signed size. A larger block would turn negative in the cast, so it
        // leaves read false and the result is null.
        if (size <= static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max()))
            read = movie->ImportMemory(data, static_cast<std::int32_t>(size), &adapter);
    } else {
        read = movie->ImportFile(path, &adapter);
    }
    if (!read) return nullptr;
    // The header's frame count is only a claim: the movie has the frames its ShowFrame tags
    // completed (fewer when the reading was cancelled).
    movie->TruncateFrames(movie->GetImportFrameIndex());
    return movie;
}

// An aspect of 16:9 gives 5000, and a square movie gives 5000 × 1 × 0.75 = 3750. At exactly 4:3
// both branches give 5000, so the scale does not jump at the limit.
double FL_FlashImport::FieldScale(double aspect) noexcept {
    return aspect > kWideAspect ? kFieldWidth : kFieldWidth * aspect * kFieldHeightShare;
}

// The z scale of 0 makes the matrix singular, so the way back to movie units cannot be had by
// inverting it.
VS_Matrix4 FL_FlashImport::MakeImportMatrix(double aspect) {
    const auto d = static_cast<float>(FieldScale(aspect));
    VS_Matrix4 matrix = VS_Matrix4::MakeIdentity();
    matrix.SetScale(d, -d, 0.0f);
    return matrix;
}

// With an aspect of 2 the move is (0.5, 0.25), so the scene point (2500, 1250) lands on (1, 0),
// the top right corner. An aspect of 0 or less gets no vertical move instead of a division by
// zero.
VS_Matrix4 FL_FlashImport::MakeExportMatrix(double aspect) {
    VS_Matrix4 matrix = VS_Matrix4::MakeIdentity();
    matrix.SetScale(static_cast<float>(1.0 / kFieldWidth), static_cast<float>(-1.0 / kFieldWidth), 1.0f);
    const float height = aspect > 0.0 ? static_cast<float>(0.5 / aspect) : 0.0f;
    matrix.Translate3(0.5f, height, 0.0f);
    return matrix;
}

FL_ImportResult FL_FlashImport::Convert(flaMovie& movie) {
    movie.ResolveFonts();
    FL_ImportResult result;
    FL_ColourImporter colours(movie, m_scene.GetPaletteList(), m_name, m_scene.GetNumber());
    // The two matrices are equal but go separate ways: this one is applied to shape outlines when
    // a drawing is made, the other to the placements recorded per frame.
    const VS_Matrix4 geometryMatrix = MakeImportMatrix(movie.GetAspect());
    const VS_Matrix4 placementMatrix = MakeImportMatrix(movie.GetAspect());
    FL_FrameConverter frames(m_scene, *this, movie, colours, geometryMatrix);
    FL_SoundImporter sounds(m_scene, m_name, movie);
    const int count = movie.GetFrameCount();
    for (int i = 0; i < count; ++i) {
        // The compactor serves one frame: the converter hands it to the recording of the
        // placements, and Compact runs once these are in.
        FL_ValueCompactor compactor;
        frames.ConvertFrame(*movie.GetFrame(i), i, count, compactor, placementMatrix, m_drawingCache);
        sounds.ConvertFrame(*movie.GetFrame(i), i);
        compactor.Compact();
        if (m_progress != nullptr) {
            // The product is formed in 64 bits, so long movies do not overflow it. For frame 25 of
            // 50 the value is 800 + 200 × 25 / 50 = 900.
            const auto share = static_cast<std::int64_t>(kProgressRange - kReadShare) * i / count;
            m_progress->SetValue(kReadShare + static_cast<int>(share));
            m_progress->ProcessEvents();
        }
    }
    // Pegs and effect levels are created here from the recorded frames. Both calls must come after
    // the loop and before CollectLevelIds, or the new levels would be missing from the result and
    // so from the undo step.
    frames.ApplyTracks();
    frames.ApplyColourTransforms();
    colours.Finish(result.paletteIds, result.colorIds);
    frames.CollectLevelIds(result.levelIds);
    sounds.CollectLevelIds(result.levelIds);
    if (!sounds.GetSkippedFormats().empty()) {
        UT_String warning = UT_GetLocalizedString("IDS_FL_SOUNDS_SKIPPED", kImportStringTable);
        for (const UT_String& format : sounds.GetSkippedFormats()) {
            warning += u"\n- ";
            warning += format;
        }
        (void)UT_ShowWarning(warning);
    }
    // Shapes that found no element are told once, however many there were.
    if (frames.IsTrackLimited())
        (void)UT_ShowWarning(UT_FormatWString(UT_GetLocalizedString("IDS_FL_TOO_MANY_TRACKS", kImportStringTable),
                                              frames.GetNeededTracks(), frames.GetNeededTracks()));
    else if (frames.GetDroppedCount() > 0)
        (void)UT_ShowWarning(UT_GetLocalizedString("IDS_FL_TRACKS_MISSING", kImportStringTable));
    result.report = FL_BuildUnsupportedReport(movie.GetFeatureSet());
    return result;
}

// The created ids and the report are dropped, so true says that the conversion ran, not that it
// made a level.
bool FL_FlashImport::ImportFromMemory(const std::uint8_t* data, std::uint32_t size) {
    std::unique_ptr<flaMovie> movie = ReadMovie(PL_FileSpec(), data, size);
    if (!movie || movie->IsProtected()) return false;
    (void)Convert(*movie);
    return true;
}
