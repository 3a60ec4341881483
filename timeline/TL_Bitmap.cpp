#include "timeline/TL_Bitmap.h"

#include "platform/UT_QtString.h"
#include "platform/UT_ResourceFolders.h"
#include "platform/UT_ResourceImages.h"

#include <QtGui/QBitmap>
#include <QtGui/QGuiApplication>
#include <QtGui/QPalette>

#include <array>
#include <optional>
#include <utility>

void TL_Bitmap::SetImplementation(std::unique_ptr<TL_BitmapImplementation> implementation) {
    if (implementation.get() == m_implementation.get()) {
        (void)implementation.release();
        return;
    }
    m_implementation = std::move(implementation);
}

std::int32_t TL_Bitmap::GetWidth() const { return m_implementation != nullptr ? m_implementation->GetWidth() : 0; }
std::int32_t TL_Bitmap::GetHeight() const { return m_implementation != nullptr ? m_implementation->GetHeight() : 0; }

namespace {

using TimelineLoading = TL_BitmapQT::Loading;

struct TimelinePictureCache {
    std::array<std::optional<QPixmap>, TL_BitmapQT::kIdCount> pixmaps;
    int loads = 0;
};

TimelinePictureCache& TimelinePictures() {
    static TimelinePictureCache cache;
    return cache;
}

std::uint32_t TimelineButtonColour() {
    const QColor colour = QGuiApplication::palette().color(QPalette::Current, QPalette::Button);
    return colour.rgba();
}

QPixmap LoadTimelinePicture(const TL_BitmapQT::Source& source) {
    const UT_String file = UT_WStringFromQString(QString::fromLatin1(source.file));
    switch (source.loading) {
    case TimelineLoading::Plain:
        return QPixmap::fromImage(UT_LoadResourceImage(file));
    case TimelineLoading::Tinted:
        return QPixmap::fromImage(UT_LoadResourceImageTinted(file, source.tint, TimelineButtonColour()));
    case TimelineLoading::Masked: {
        QPixmap picture = QPixmap::fromImage(UT_LoadResourceImage(file));
        const QBitmap mask(UT_QStringFromWString(UT_GetResourcePath(UT_WStringFromQString(QString::fromLatin1(source.mask)))));
        if (!picture.isNull() && !mask.isNull() && mask.size() == picture.size()) picture.setMask(mask);
        return picture;
    }
    case TimelineLoading::None:
        break;
    }
    return {};
}

}  // namespace

TL_BitmapQT::Source TL_BitmapQT::GetSource(std::int32_t id) noexcept {
    constexpr Loading plain = Loading::Plain;
    constexpr Loading tinted = Loading::Tinted;
    constexpr Loading masked = Loading::Masked;
    switch (id) {
    case 0: return {"icons/element/image_element.png", plain};
    case 2: return {"icons/element/anim_image_element.png", plain};
    case 3: return {"icons/element/peg_element.png", plain};
    case 5: return {"icons/element/camera_element.png", plain};
    case 7: return {"icons/TimelineLib/eye.png", plain};
    case 9: return {"icons/magnifier.png", plain};
    case 11: return {"icons/TimelineLib/separate_view.png", tinted, 1};
    case 13: return {"icons/TimelineLib/eye_right.png", plain};
    case 15: return {"icons/element/sound_element.png", plain};
    case 17: return {"icons/cell_annot.png", plain};
    case 19: return {"icons/element/vector_element.png", plain};
    case 21: return {"icons/element/anim_vector_element.png", plain};
    case 22: return {"icons/element/media_element.png", plain};
    case 24: return {"timeline/radio_down.bmp", masked, 0, "timeline/radio_down_mask.bmp"};
    case 26: return {"timeline/radio_up.bmp", masked, 0, "timeline/radio_up_mask.bmp"};
    case 28: return {"icons/add.png", tinted, 1};
    case 30: return {"icons/delete.png", tinted, 1};
    case 32: return {"icons/TimelineLib/add_peg.png", tinted, 1};
    case 34: return {"timeline/radio_semi_down.bmp", masked, 0, "timeline/radio_semi_down_mask.bmp"};
    case 36: return {"icons/context.png", tinted, 1};
    case 38: return {"icons/TimelineLib/solo_off.png", tinted, 1};
    case 40: return {"icons/TimelineLib/solo_on.png", tinted, 1};
    case 42: return {"icons/scene.png", tinted, 1};
    case 44: return {"icons/TimelineLib/solo_off.png", tinted, 2};
    case 45: return {"icons/delete.png", tinted, 2};
    case 47: return {"icons/element/effect_element.png", plain};
    case 49: return {"icons/element/effectparam_element.png", plain};
    case 51: return {"timeline/addfx.bmp", masked, 0, "timeline/addfx_mask.bmp"};
    case 53: return {"icons/TimelineLib/add_peg_reparent.png", tinted, 1};
    case 55: return {"icons/TimelineLib/simple_keyframe.png", tinted, 1};
    case 56: return {"icons/TimelineLib/simple_keyframe.png", tinted, 0};
    case 57: return {"icons/TimelineLib/simple_keyframe.png", tinted, 2};
    default: return {};
    }
}

TL_BitmapQT::TL_BitmapQT(std::int32_t id) : m_id(id) {
    if (id < 0 || id >= kIdCount) return;
    TimelinePictureCache& cache = TimelinePictures();
    std::optional<QPixmap>& entry = cache.pixmaps[static_cast<std::size_t>(id)];
    if (!entry.has_value()) {
        const Source source = GetSource(id);
        if (source.loading == Loading::None) {
            entry = QPixmap();
        } else {
            entry = LoadTimelinePicture(source);
            ++cache.loads;
        }
    }
    m_pixmap = *entry;
}

QPixmap TL_BitmapQT::GetPixmap() const { return m_pixmap; }

std::int32_t TL_BitmapQT::GetWidth() const { return GetPixmap().width(); }
std::int32_t TL_BitmapQT::GetHeight() const { return GetPixmap().height(); }

int TL_BitmapQT::GetLoadCount() noexcept { return TimelinePictures().loads; }

void TL_BitmapQT::ResetCache() { TimelinePictures() = TimelinePictureCache(); }
