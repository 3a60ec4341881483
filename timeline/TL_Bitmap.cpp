/*
 * Supplies the timeline's small pictures, loading each id's picture once and keeping it for every
 * later request. A TL_BitmapQT looks its id up in a cache shared by the whole process; on a miss
 * GetSource names the file and the way of loading, and LoadTimelinePicture makes the pixmap. A
 * picture that fails to load is kept too, as a null pixmap, and is not tried again until
 * ResetCache. TL_Bitmap owns an implementation and passes questions of size on to it. The cache
 * has no lock, so it belongs to the GUI thread, as QPixmap does.
 */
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
    // When handed the object it already owns, the parameter must let go of it, or its destructor
    // would delete the implementation still in use here.
    if (implementation.get() == m_implementation.get()) {
        (void)implementation.release();
        return;
    }
    m_implementation = std::move(implementation);
}

// Without an implementation the bitmap measures 0 by 0.
std::int32_t TL_Bitmap::GetWidth() const { return m_implementation != nullptr ? m_implementation->GetWidth() : 0; }
std::int32_t TL_Bitmap::GetHeight() const { return m_implementation != nullptr ? m_implementation->GetHeight() : 0; }

namespace {

using TimelineLoading = TL_BitmapQT::Loading;

struct TimelinePictureCache {
    // Indexed by id. An empty optional means not asked for yet; a null pixmap means asked for,
    // with no picture to show.
    std::array<std::optional<QPixmap>, TL_BitmapQT::kIdCount> pixmaps;
    int loads = 0;
};

TimelinePictureCache& TimelinePictures() {
    static TimelinePictureCache cache;
    return cache;
}

// Read at the moment a picture is loaded, so a tinted picture already in the cache keeps the old
// colour after a palette change until ResetCache.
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
        // QPixmap::setMask needs a mask of the picture's own size. If the mask is missing or
        // differs in size, the picture is returned unmasked.
        if (!picture.isNull() && !mask.isNull() && mask.size() == picture.size()) picture.setMask(mask);
        return picture;
    }
    case TimelineLoading::None:
        break;
    }
    return {};
}

}  // namespace

TL_BitmapQT::Source TL_BitmapQT::GetSource(TL_PictureId id) noexcept {
    using Id = TL_PictureId;
    constexpr Loading plain = Loading::Plain;
    constexpr Loading tinted = Loading::Tinted;
    constexpr Loading masked = Loading::Masked;
    switch (id) {
    case Id::kImageElement: return {"icons/element/image_element.png", plain};
    case Id::kAnimatedImageElement: return {"icons/element/anim_image_element.png", plain};
    case Id::kPegElement: return {"icons/element/peg_element.png", plain};
    case Id::kCameraElement: return {"icons/element/camera_element.png", plain};
    case Id::kEye: return {"icons/TimelineLib/eye.png", plain};
    case Id::kMagnifier: return {"icons/magnifier.png", plain};
    case Id::kSeparateView: return {"icons/TimelineLib/separate_view.png", tinted, 1};
    case Id::kEyeRight: return {"icons/TimelineLib/eye_right.png", plain};
    case Id::kSoundElement: return {"icons/element/sound_element.png", plain};
    case Id::kCellAnnotation: return {"icons/cell_annot.png", plain};
    case Id::kVectorElement: return {"icons/element/vector_element.png", plain};
    case Id::kAnimatedVectorElement: return {"icons/element/anim_vector_element.png", plain};
    case Id::kMediaElement: return {"icons/element/media_element.png", plain};
    // The 0 only fills the tint's place before the mask file; the masked branch does not read it.
    case Id::kRadioDown: return {"timeline/radio_down.bmp", masked, 0, "timeline/radio_down_mask.bmp"};
    case Id::kRadioUp: return {"timeline/radio_up.bmp", masked, 0, "timeline/radio_up_mask.bmp"};
    case Id::kAdd: return {"icons/add.png", tinted, 1};
    case Id::kDelete: return {"icons/delete.png", tinted, 1};
    case Id::kAddPeg: return {"icons/TimelineLib/add_peg.png", tinted, 1};
    case Id::kRadioSemiDown: return {"timeline/radio_semi_down.bmp", masked, 0, "timeline/radio_semi_down_mask.bmp"};
    case Id::kContext: return {"icons/context.png", tinted, 1};
    case Id::kSoloOff: return {"icons/TimelineLib/solo_off.png", tinted, 1};
    case Id::kSoloOn: return {"icons/TimelineLib/solo_on.png", tinted, 1};
    case Id::kScene: return {"icons/scene.png", tinted, 1};
    // Shares its file with kSoloOff and differs only in the tint. The cache goes by id, not by
    // file, so each of the two is loaded and tinted on its own.
    case Id::kSoloOffDark: return {"icons/TimelineLib/solo_off.png", tinted, 2};
    case Id::kDeleteDark: return {"icons/delete.png", tinted, 2};
    case Id::kEffectElement: return {"icons/element/effect_element.png", plain};
    case Id::kEffectParameterElement: return {"icons/element/effectparam_element.png", plain};
    case Id::kAddEffect: return {"timeline/addfx.bmp", masked, 0, "timeline/addfx_mask.bmp"};
    case Id::kAddPegReparent: return {"icons/TimelineLib/add_peg_reparent.png", tinted, 1};
    // The three key pictures come from one file and are told apart by the tints 1, 0 and 2.
    case Id::kPegKeyRowSelected: return {"icons/TimelineLib/simple_keyframe.png", tinted, 1};
    case Id::kPegKeyHighlighted: return {"icons/TimelineLib/simple_keyframe.png", tinted, 0};
    case Id::kPegKeyRowNotSelected: return {"icons/TimelineLib/simple_keyframe.png", tinted, 2};
    default: return {};
    }
}

TL_BitmapQT::TL_BitmapQT(TL_PictureId id) : m_id(id) {
    // An id outside the table would index past the cache's array; it leaves the pixmap null, so
    // width and height are 0.
    if (ToInt(id) < 0 || ToInt(id) >= kIdCount) return;
    TimelinePictureCache& cache = TimelinePictures();
    std::optional<QPixmap>& entry = cache.pixmaps[static_cast<std::size_t>(ToInt(id))];
    if (!entry.has_value()) {
        const Source source = GetSource(id);
        if (source.loading == Loading::None) {
            entry = QPixmap();
        } else {
            entry = LoadTimelinePicture(source);
            // Counts load attempts, failed ones included, but not ids without a source. Making the
            // same id twice adds 1, not 2.
            ++cache.loads;
        }
    }
    // QPixmap shares its data, so this copy is cheap, and it stays valid when the cache is reset.
    m_pixmap = *entry;
}

QPixmap TL_BitmapQT::GetPixmap() const { return m_pixmap; }

std::int32_t TL_BitmapQT::GetWidth() const { return GetPixmap().width(); }
std::int32_t TL_BitmapQT::GetHeight() const { return GetPixmap().height(); }

int TL_BitmapQT::GetLoadCount() noexcept { return TimelinePictures().loads; }

// Assigning a fresh cache also sets the load count back to 0. Bitmaps made earlier keep the
// pixmaps they hold.
void TL_BitmapQT::ResetCache() { TimelinePictures() = TimelinePictureCache(); }
