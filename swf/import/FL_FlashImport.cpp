#include "swf/import/FL_FlashImport.h"

#include "swf/import/FL_UnsupportedReport.h"

#include "swf/flaMovie.h"
#include "swf/flaRead.h"

#include "scene/AS_VectorGraphicLevelObj.h"
#include "scene/CDopeSheetObj.h"

#include "platform/UT_Progress.h"
#include "platform/UT_StringUtils.h"

#include <limits>

namespace {

constexpr char16_t kFlashExtension[] = u"swf";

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

    bool progress(float fraction) override {
        if (m_progress == nullptr) return true;
        m_progress->SetValue(static_cast<int>(fraction * static_cast<float>(FL_FlashImport::kReadShare)));
        m_progress->ProcessEvents();
        return !m_progress->WasCanceled();
    }

private:
    UT_Progress* m_progress = nullptr;
};

// Whether some frame shows a placement other than the background.
[[nodiscard]] bool showsPlacements(const flaMovie& movie) {
    for (int i = 0; i < movie.GetFrameCount(); ++i)
        for (const auto& [depth, object] : movie.GetFrame(i)->GetDisplayList())
            if (object.character != nullptr && object.character != movie.GetBackgroundShape()) return true;
    return false;
}

}  // namespace

FL_FlashImport::FL_FlashImport(const UT_String& name, CDopeSheetObj& scene, UT_Progress* progress)
    : m_name(withoutFlashExtension(name)), m_scene(scene), m_progress(progress) {}

std::unique_ptr<flaMovie> FL_FlashImport::ReadMovie(const PL_FileSpec& path, const std::uint8_t* data,
                                                    std::uint32_t size) {
    if (m_progress != nullptr) {
        m_progress->SetRange(0, kProgressRange, 1);
        m_progress->ProcessEvents();
    }
    auto movie = std::make_unique<flaMovie>();
    ProgressAdapter adapter(m_progress);
    bool read = false;
    if (data != nullptr) {
        if (size <= static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max()))
            read = movie->ImportMemory(data, static_cast<std::int32_t>(size), &adapter);
    } else {
        read = movie->ImportFile(path, &adapter);
    }
    if (!read) return nullptr;
    return movie;
}

FL_ImportResult FL_FlashImport::Convert(flaMovie& movie) {
    movie.ResolveFonts();
    FL_ImportResult result;
    if (showsPlacements(movie)) {
        const std::int32_t id = m_scene.NewLevelId();
        (void)m_scene.AddLevel(AS_VectorGraphicLevelObj::Create(m_scene.MakeUniqueLevelName(m_name), id));
        result.levelIds.push_back(id);
    }
    if (m_progress != nullptr) {
        m_progress->SetValue(kReadShare);
        m_progress->ProcessEvents();
    }
    result.report = FL_BuildUnsupportedReport(movie.GetFeatureSet());
    return result;
}

bool FL_FlashImport::ImportFromMemory(const std::uint8_t* data, std::uint32_t size) {
    std::unique_ptr<flaMovie> movie = ReadMovie(PL_FileSpec(), data, size);
    if (!movie || movie->IsProtected()) return false;
    (void)Convert(*movie);
    return true;
}
