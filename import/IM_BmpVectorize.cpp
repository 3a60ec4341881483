/*
 * Drives raster images through grey conversion, filtering, thresholding, tracing and curve
 * fitting, and puts each result in its own cell. ImportFiles and the scanner callbacks share the
 * same steps: the colour goes into m_colorList, a Prepare method leaves m_bits and m_scale,
 * TraceBits turns these into m_paths, and PlaceDrawing builds the drawing and moves the cell on.
 * The steps pass their results through these members, so they must run in that order.
 * OnAcquireStart and OnAcquireEnd bracket a run with one undo group, and m_count decides whether
 * that group is kept.
 */
#include "import/IM_BmpVectorize.h"

#include "import/IM_ImportVectorFiles.h"

#include "scene/CAnimationSetObj.h"
#include "scene/CDopeSheetObj.h"

#include "drawing/GR_Bitmap2Vector.h"
#include "drawing/GR_ColoredBezierPath2d.h"
#include "drawing/GR_Layer.h"
#include "drawing/GR_VectorDrawingObj.h"
#include "drawing/access/GR_DrawingAccess.h"
#include "drawing/render/GR_GraphicOps.h"

#include "color/CM_PaletteList.h"

#include "bitmap/BM_CacheableBitmapBuffer.h"
#include "bitmap/BM_ImageFiles.h"
#include "bitmap/BM_PixelFormatConversion.h"

#include "geometry/GR_BezierPath2dFitter.h"
#include "geometry/GR_PolylinePreparation.h"

#include "platform/UT_CommandHistory.h"
#include "platform/UT_FormatString.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandler.h"
#include "platform/UT_Progress.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>

namespace {

constexpr char kStrings[] = "IM_Strings";
// The shape and texture modes grow and shrink the set area by this much.
constexpr std::int32_t kTextureMorphology = 3;

using GreyMap = BM_PixelMap<BM_PixelGray8>;
using BitMap = BM_PixelMap<BM_Pixel1>;
using PixelPin = UT_CacheablePtrRef<BM_CacheableBitmapBuffer>;

// An 8-bit grey copy of the image; null when it cannot be made.
std::unique_ptr<GreyMap> greyCopyOf(const BM_Bitmap& image) {
    // The map is made without a size and takes the image's from the conversion.
    auto grey = std::make_unique<GreyMap>(true, true);
    if (!BM_ConvertInto(*grey, image)) return nullptr;
    return grey;
}

// Dilation (grow, set wins) or erosion (shrink, clear wins) by a square of radius r, done as a
// row pass and a column pass over one byte a pixel.
void morph(std::vector<std::uint8_t>& cells, std::int32_t width, std::int32_t height, std::int32_t radius, bool grow) {
    // Radius 0 leaves the cells as they are, which is how solid mode skips both morphology steps.
    if (radius <= 0 || width <= 0 || height <= 0) return;
    const std::uint8_t wins = grow ? 1 : 0;
    // The row pass needs its own buffer: written in place, a winning cell would spread on to the
    // cells read after it.
    std::vector<std::uint8_t> pass(cells.size());
    const auto at = [width](std::int32_t x, std::int32_t y) { return static_cast<std::size_t>(y) * width + x; };
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            std::uint8_t value = cells[at(x, y)];
            // The window is cut off at the image border, so pixels outside have no say and
            // shrinking does not eat in from the edge. The scan stops at the first winning cell.
            // With radius 3 the two passes read at most about 14 cells a pixel, where the full
            // square would take 49.
            for (std::int32_t dx = std::max(0, x - radius); dx <= std::min(width - 1, x + radius) && value != wins; ++dx)
                if (cells[at(dx, y)] == wins) value = wins;
            pass[at(x, y)] = value;
        }
    }
    // The columns read the row pass's result, which makes the two line-shaped windows add up to a
    // square.
    for (std::int32_t y = 0; y < height; ++y) {
        for (std::int32_t x = 0; x < width; ++x) {
            std::uint8_t value = pass[at(x, y)];
            for (std::int32_t dy = std::max(0, y - radius); dy <= std::min(height - 1, y + radius) && value != wins; ++dy)
                if (pass[at(x, dy)] == wins) value = wins;
            cells[at(x, y)] = value;
        }
    }
}

}  // namespace

IM_BmpVectorize::IM_BmpVectorize(const AS_CellIterator& cell, CAnimationSetObj* project, std::uint8_t threshold,
                                 std::int32_t filterBits, std::int32_t mode)
    : IM_BmpVectorize(cell, project, nullptr, threshold, filterBits, mode) {}

// Texture mode ignores the caller's threshold, because its mask comes from alpha and not from
// brightness. Without a project or current scene the palette list stays null and is passed on as
// such.
IM_BmpVectorize::IM_BmpVectorize(const AS_CellIterator& cell, CAnimationSetObj* project,
                                 const std::vector<PL_FileSpec>* files, std::uint8_t threshold,
                                 std::int32_t filterBits, std::int32_t mode)
    : m_threshold(mode == kModeTexture ? kTextureThreshold : threshold),
      m_files(files),
      m_label(UT_GetLocalizedString("IDS_IM_BMP_VECTOR_IMPORT", kStrings)),
      m_cell(cell),
      m_project(project),
      m_filterBits(filterBits),
      m_mode(mode) {
    const CDopeSheetObj* scene = project != nullptr ? project->GetCurrentScene() : nullptr;
    m_paletteList = scene != nullptr ? scene->GetPaletteList() : nullptr;
    m_cell.SetWholeColumnMode(false);
    // Comes last because it reads m_paletteList, which is set in this body and not in the
    // initialiser list.
    MakePalette();
}

// Defined here because the header only forward-declares GR_ColoredBezierPath2d, and destroying
// m_paths needs the full type.
IM_BmpVectorize::~IM_BmpVectorize() = default;

void IM_BmpVectorize::MakePalette() {
    m_palette = std::make_unique<IM_ColorPalette>(UT_GetLocalizedString("IDS_IM_BMP_IMPORT", kStrings), m_paletteList,
                                                  m_project != nullptr ? m_project->GetCommandHistory() : nullptr);
}

// Whole-number division: 3 files give a step of 16, and more than 50 files give 0.
std::int32_t IM_BmpVectorize::ProgressStep(std::size_t count) noexcept {
    return count == 0 ? 0 : static_cast<std::int32_t>(50 / count);
}

bool IM_BmpVectorize::ImportFiles(UT_Progress* progress) {
    const std::size_t fileCount = m_files != nullptr ? m_files->size() : 0;
    if (progress != nullptr) {
        progress->SetTitle(UT_GetLocalizedString("IDS_IM_BMP_IMPORT", kStrings));
        progress->SetRange(0, 100, ProgressStep(fileCount));
        progress->SetText(UT_GetLocalizedString("IDS_IM_IMPORT", kStrings));
        progress->ProcessEvents();
        progress->Start();
        // Leaving here is balanced, since the undo group is not opened until OnAcquireStart.
        if (progress->WasCanceled()) return true;
    }
    // Events are processed before the question is asked, so that a click on cancel is noticed. A
    // run without progress cannot be cancelled.
    const auto canceled = [progress] {
        if (progress == nullptr) return false;
        progress->ProcessEvents();
        return progress->WasCanceled();
    };
    OnAcquireStart();
    for (std::size_t i = 0; i < fileCount; ++i) {
        const PL_FileSpec& file = (*m_files)[i];
        std::unique_ptr<BM_UncompressedBitmap> image;
        try {
            image = BM_ReadImageFile(file, 0, true);
        } catch (const std::exception&) {
            // A file the readers refuse is an unreadable file like any other.
        }
        m_colorList.Clear();
        // The colour is made before the bits, and the && chain skips the bits once reading or
        // colouring has failed. Every such failure ends in the same warning below.
        const bool read = image != nullptr && (m_mode == kModeTexture ? PrepareTextureColor(*image) : PrepareSolidColor());
        const bool prepared = read && (m_mode == kModeTexture ? PrepareMaskBits(*image) : PrepareBits(*image));
        // The full-size image is no longer needed once m_bits exists, so its memory is released
        // before tracing.
        image.reset();
        if (!prepared) {
            (void)UT_ShowWarning(UT_FormatWString(UT_GetLocalizedString("IDS_IM_UNSUPPORTED_FILE", kStrings),
                                                  file.GetFileName(true)));
            if (progress != nullptr) progress->Step();
            continue;
        }
        // Cancelling leaves the loop but not the method: OnAcquireEnd must still close the undo
        // group. Drawings placed before the cancel stay, as one undo step.
        if (canceled()) break;
        if (progress != nullptr) progress->Step();
        TraceBits();
        if (canceled()) break;
        (void)PlaceDrawing();
    }
    OnAcquireEnd();
    return true;
}

// Opens the undo group that OnAcquireEnd closes, so the two must be called in pairs. The filter
// list is built here too; images prepared before this call would go unfiltered.
void IM_BmpVectorize::OnAcquireStart() {
    m_count = 0;
    BuildFilterList();
    if (m_project != nullptr && m_project->GetCommandHistory() != nullptr) m_project->GetCommandHistory()->BeginGroup();
}

void IM_BmpVectorize::OnImage(std::unique_ptr<BM_UncompressedBitmap> image) {
    if (image == nullptr) return;
    // A scan is coloured as a file is: a black colour of the import palette for its shapes.
    m_colorList.Clear();
    // An image that cannot be prepared is skipped without a message, unlike in ImportFiles, and
    // the next scan takes the cell it would have had.
    if (!PrepareSolidColor() || !PrepareBits(*image)) return;
    image.reset();
    TraceBits();
    (void)PlaceDrawing();
}

// Decides by m_count, the number of drawings placed. With none, the palette is removed while the
// group is still open and the group is then discarded; otherwise the group becomes one step under
// m_label.
void IM_BmpVectorize::OnAcquireEnd() {
    UT_CommandHistory* history = m_project != nullptr ? m_project->GetCommandHistory() : nullptr;
    if (m_count == 0) {
        if (m_palette != nullptr) m_palette->RemovePalette();
        if (history != nullptr) history->DiscardGroup();
    } else if (history != nullptr) {
        history->EndGroup(m_label);
    }
}

std::vector<std::int32_t> IM_BmpVectorize::FilterListOf(std::int32_t filterBits) {
    std::vector<std::int32_t> kinds;
    // The order of this list is the order of filtering, and each kernel works on the result of the
    // one before, so rearranging it changes the picture. Bits 34 give the kinds 2 and 32.
    for (const std::int32_t kind : {IM_Filter::kKindMean5, IM_Filter::kKindMean9, IM_Filter::kKindHighPass,
                                    IM_Filter::kKindSharpen, IM_Filter::kKindNone})
        if ((filterBits & kind) != 0) kinds.push_back(kind);
    return kinds;
}

void IM_BmpVectorize::BuildFilterList() { m_filterList = FilterListOf(m_filterBits); }

void IM_BmpVectorize::ApplyKernel(const IM_FilterContainer& kernel, const GreyMap& source, GreyMap& destination) {
    const std::int32_t width = source.GetWidth();
    const std::int32_t height = source.GetHeight();
    // The sum below reads nine weights and three full rows, so other kernel sizes and smaller
    // images are turned away first.
    if (width < 3 || height < 3 || kernel.GetWidth() != 3 || kernel.GetHeight() != 3) return;
    if (destination.GetWidth() != width || destination.GetHeight() != height) return;
    // The pins last until the function returns and so cover every access through the raw pointers.
    PixelPin sourcePin;
    PixelPin destinationPin;
    if (!source.LockPixels(sourcePin) || !destination.LockPixels(destinationPin)) return;
    const std::uint8_t* in = source.GetConstPixelAddress(0, 0);
    std::uint8_t* out = destination.GetPixelAddress(0, 0);
    if (in == nullptr || out == nullptr) return;
    const std::ptrdiff_t inRow = source.GetBytesPerRow();
    const std::ptrdiff_t outRow = destination.GetBytesPerRow();
    const std::vector<float>& k = kernel.GetValues();
    for (std::int32_t i = 0; i + 2 < height; ++i) {
        const std::uint8_t* r0 = in + i * inRow;
        const std::uint8_t* r1 = r0 + inRow;
        const std::uint8_t* r2 = r1 + inRow;
        std::uint8_t* target = out + i * outRow;
        for (std::int32_t j = 0; j + 2 < width; ++j) {
            // The weights run row by row from the window's top-left corner: k[4] is the centre,
            // k[8] the bottom right.
            const double sum = k[0] * r0[j] + k[1] * r0[j + 1] + k[2] * r0[j + 2] + k[3] * r1[j] + k[4] * r1[j + 1] +
                               k[5] * r1[j + 2] + k[6] * r2[j] + k[7] * r2[j + 1] + k[8] * r2[j + 2];
            const double truncated = std::trunc(sum);
            // Weights may be negative or add up to more than 1, and converting an out-of-range
            // double to a byte is undefined, hence the clamp first. A sum of -12.7 becomes 0, 99.9
            // becomes 99 and 261.9 becomes 255.
            target[j] = static_cast<std::uint8_t>(std::clamp(truncated, 0.0, 255.0));
        }
    }
}

// Set bits stand for the background, light or transparent, and clear bits for the shapes;
// TraceBits flips them later. Growing and shrinking therefore act on the background.
std::unique_ptr<BitMap> IM_BmpVectorize::ThresholdGrayToBits(const GreyMap& grey, std::uint8_t threshold,
                                                             std::int32_t grow, std::int32_t shrink) {
    const std::int32_t width = grey.GetWidth();
    const std::int32_t height = grey.GetHeight();
    auto bits = std::make_unique<BitMap>(width, height, true, true);
    if (width <= 0 || height <= 0) return bits;
    PixelPin greyPin;
    PixelPin bitsPin;
    if (!grey.LockPixels(greyPin) || !bits->LockPixels(bitsPin)) return nullptr;
    const std::uint8_t* in = grey.GetConstPixelAddress(0, 0);
    std::uint8_t* out = bits->GetPixelAddress(0, 0);
    if (in == nullptr || out == nullptr) return nullptr;
    // Threshold 100 gives limit 155: grey 155 is set, 154 stays clear. A higher threshold sets
    // more pixels. Texture mode's 254 gives limit 1, so every value but 0 is set.
    const int limit = 255 - threshold;
    std::vector<std::uint8_t> cells(static_cast<std::size_t>(width) * height);
    for (std::int32_t y = 0; y < height; ++y) {
        const std::uint8_t* row = in + static_cast<std::ptrdiff_t>(y) * grey.GetBytesPerRow();
        for (std::int32_t x = 0; x < width; ++x) cells[static_cast<std::size_t>(y) * width + x] = row[x] >= limit ? 1 : 0;
    }
    // Growing before shrinking closes narrow gaps in the set area. With 3 and 3, a clear strip 6
    // pixels wide between set areas is filled for good, while one 7 wide shrinks to 1 and is then
    // widened back to 7.
    morph(cells, width, height, grow, true);
    morph(cells, width, height, shrink, false);
    for (std::int32_t y = 0; y < height; ++y) {
        std::uint8_t* row = out + static_cast<std::ptrdiff_t>(y) * bits->GetBytesPerRow();
        // The leftmost pixel sits in the highest bit: x = 10 goes to byte 1 with mask 0x20. Bits
        // are only ORed in, so the map has to start out clear.
        for (std::int32_t x = 0; x < width; ++x)
            if (cells[static_cast<std::size_t>(y) * width + x] != 0) row[x / 8] |= static_cast<std::uint8_t>(0x80u >> (x % 8));
    }
    return bits;
}

// An image 1000 pixels wide gets 5 units a pixel. Height plays no part, so proportions are kept
// and a tall image reaches past the field's upper edge.
double IM_BmpVectorize::ScaleForWidth(std::int32_t width) noexcept {
    const auto unsignedWidth = static_cast<std::uint32_t>(width);
    return unsignedWidth == 0 ? 0.0 : kFieldWidth / static_cast<double>(unsignedWidth);
}

// At scale 5, pixel (1000, 750) lands at (2500, 1875).
GR_Point2d IM_BmpVectorize::PlacePoint(GR_Point2d point, double scale) noexcept {
    return {point.x * scale + kFieldLeft, point.y * scale + kFieldTop};
}

// Stretches a unit square to the picture's size in drawing units, then moves it to the same corner
// as the traced paths: 1000 x 500 pixels become 5000 x 2500 units. It must agree with the
// placement in FitAndPlacePaths, or the texture slides against its shapes.
GR_Matrix2d IM_BmpVectorize::MakeTextureMatrix(std::int32_t width, std::int32_t height) {
    const double s = ScaleForWidth(width);
    GR_Matrix2d matrix;
    matrix.Scale(width * s, height * s);
    matrix.Translate(GR_Point2d{kFieldLeft, kFieldTop});
    return matrix;
}

bool IM_BmpVectorize::FilterAndThreshold(const GreyMap& grey) {
    // Both maps start from the grey image, because ApplyKernel leaves the last two rows and
    // columns of its destination alone; those edges then hold plain grey whichever map comes out
    // last.
    GreyMap a(grey);
    GreyMap b(grey);
    GreyMap* from = &a;
    GreyMap* to = &b;
    for (const std::int32_t kind : m_filterList) {
        // A kind without a kernel changes nothing: the last filtered image stays the source.
        const IM_FilterContainer* kernel = m_kernels.FindKernel(kind);
        if (kernel == nullptr) continue;
        ApplyKernel(*kernel, *from, *to);
        // After the swap, from is the newest result, both for the next kernel and for the
        // threshold. With no kernel applied it is still the unfiltered grey.
        std::swap(from, to);
    }
    const std::int32_t morphology = m_mode == kModeTexture ? kTextureMorphology : 0;
    m_bits = ThresholdGrayToBits(*from, m_threshold, morphology, morphology);
    // Kept for FitAndPlacePaths, which no longer has the grey map to measure.
    m_scale = ScaleForWidth(grey.GetWidth());
    return m_bits != nullptr;
}

bool IM_BmpVectorize::PrepareBits(const BM_UncompressedBitmap& image) {
    const std::unique_ptr<GreyMap> grey = greyCopyOf(image);
    return grey != nullptr && FilterAndThreshold(*grey);
}

bool IM_BmpVectorize::PrepareMaskBits(const BM_UncompressedBitmap& image) {
    BM_PixelMap<BM_PixelRgba32> rgba(true, true);
    if (!BM_ConvertInto(rgba, image)) return false;
    const std::int32_t width = rgba.GetWidth();
    const std::int32_t height = rgba.GetHeight();
    GreyMap mask(width, height, true, true);
    PixelPin rgbaPin;
    PixelPin maskPin;
    // An empty image has no pixels to lock; it passes on as an empty mask with nothing to trace.
    if (width > 0 && height > 0) {
        if (!rgba.LockPixels(rgbaPin) || !mask.LockPixels(maskPin)) return false;
        const std::uint8_t* in = rgba.GetConstPixelAddress(0, 0);
        std::uint8_t* out = mask.GetPixelAddress(0, 0);
        if (in == nullptr || out == nullptr) return false;
        for (std::int32_t y = 0; y < height; ++y) {
            const std::uint8_t* row = in + static_cast<std::ptrdiff_t>(y) * rgba.GetBytesPerRow();
            std::uint8_t* target = out + static_cast<std::ptrdiff_t>(y) * mask.GetBytesPerRow();
            // Byte 3 of each pixel is alpha. Inverting it makes opaque areas 0, the role dark
            // areas play in a grey image. An alpha of 254 gives 1, which already meets the texture
            // limit, so before any filtering just the fully opaque pixels count as shape.
            for (std::int32_t x = 0; x < width; ++x) target[x] = static_cast<std::uint8_t>(255 - row[4 * x + 3]);
        }
    }
    return FilterAndThreshold(mask);
}

bool IM_BmpVectorize::PrepareSolidColor() {
    if (m_palette == nullptr || m_palette->GetPalette() == nullptr) MakePalette();
    UT_UniqueId id;
    const CM_BaseColorObj* color = m_palette->AddSolidColor(CM_ColorRGBA(0, 0, 0, 255), id);
    if (color == nullptr) return false;
    // TraceBits hands this list to the vectorizer, so it must hold this image's colour alone by
    // then.
    m_colorList.Clear();
    (void)m_colorList.IndexColorOf(color);
    // The undo entry is recorded when AnnouncePalette answers true, and it belongs to the group
    // opened by OnAcquireStart.
    if (m_palette->AnnouncePalette()) m_palette->RecordPaletteUndo();
    return true;
}

bool IM_BmpVectorize::PrepareTextureColor(const BM_UncompressedBitmap& image) {
    if (m_palette == nullptr || m_palette->GetPalette() == nullptr) MakePalette();
    auto copy = std::make_unique<BM_PixelMap<BM_PixelRgba32>>(true, false);
    if (!BM_ConvertInto(*copy, image)) return false;
    // The size is read before the copy is moved into the palette, since copy is null afterwards
    // and the matrix still needs both numbers.
    const std::int32_t width = copy->GetWidth();
    const std::int32_t height = copy->GetHeight();
    UT_UniqueId id;
    const CM_BaseColorObj* color = m_palette->AddTextureColor(std::move(copy), id);
    if (color == nullptr) return false;
    m_colorList.Clear();
    (void)m_colorList.IndexColorOf(color, MakeTextureMatrix(width, height));
    if (m_palette->AnnouncePalette()) m_palette->RecordPaletteUndo();
    return true;
}

void IM_BmpVectorize::TraceBits() {
    if (m_bits == nullptr) return;
    // The tracer's rows grow downwards, the drawing's y upwards: the rows go in reverse, so
    // that the image's last row lies at the field's -1875 and the picture stands upright.
    BitMap inverted(*m_bits);
    // Declared outside the block so that the pixels stay locked while the vectorizer reads them.
    PixelPin pin;
    if (inverted.GetWidth() > 0 && inverted.GetHeight() > 0) {
        if (!inverted.LockPixels(pin)) return;
        std::uint8_t* data = inverted.GetPixelAddress(0, 0);
        if (data == nullptr) return;
        const auto rowBytes = static_cast<std::size_t>(inverted.GetBytesPerRow());
        const auto height = static_cast<std::size_t>(inverted.GetHeight());
        // The outer rows swap first and the loop works inwards; of 5 rows, 0 and 4 then 1 and 3
        // change places and row 2 stays. The check for a height above 0 keeps height - 1 from
        // wrapping round.
        for (std::size_t top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
            std::swap_ranges(data + top * rowBytes, data + (top + 1) * rowBytes, data + bottom * rowBytes);
        // Turns the background bits into shape bits: dark or opaque pixels, clear in m_bits, are
        // set from here on. m_bits itself keeps its polarity.
        for (std::size_t i = 0; i < rowBytes * height; ++i) data[i] = static_cast<std::uint8_t>(~data[i]);
    }
    std::vector<GR_ColoredBezierPath2d*> traced;
    {
        GR_Bitmap2Vector<BM_Pixel1> vectorizer(&inverted);
        vectorizer.Vectorize(traced, m_colorList);
    }
    // BuildDrawing strokes everything in m_paths, so the previous image's paths have to go first.
    m_paths.clear();
    FitAndPlacePaths(traced);
}

// Takes over the raw paths: each is deleted at the end of its turn, and the list is emptied at the
// end because its pointers are dead by then.
void IM_BmpVectorize::FitAndPlacePaths(std::vector<GR_ColoredBezierPath2d*>& traced) {
    GR_BezierPath2dFitter fitter(1, 3, 0, 1, 1, 1, 0, 3, 100.0);
    for (GR_ColoredBezierPath2d* raw : traced) {
        std::unique_ptr<GR_ColoredBezierPath2d> path(raw);
        // Smoothing and fitting work in pixel units, before the scaling, so their result does not
        // depend on how wide the image is.
        SmoothPolyline(*path, 1);
        GR_BezierPath2d fitted;
        fitter.Fit(*path, fitted);
        GR_Matrix2d place;
        place.Scale(m_scale, m_scale);
        place.Translate(GR_Point2d{kFieldLeft, kFieldTop});
        fitted.Transform(place);
        auto placed = std::make_unique<GR_ColoredBezierPath2d>(fitted);
        // The fitter yields bare geometry. Side colours, line style and flag bytes must be carried
        // over by hand, or the new strokes would lose them.
        for (int side = 0; side < 2; ++side) placed->GetSideColorRef(side) = path->GetSideColorRef(side);
        placed->SetLineStyle(path->GetLineStyle());
        placed->SetFlagByte1(path->GetFlagByte1());
        placed->SetFlagByte2(path->GetFlagByte2());
        m_paths.push_back(std::move(placed));
    }
    traced.clear();
}

// Builds a one-layer drawing from m_paths and leaves the paths in place. If the layer cannot be
// inserted, the drawing comes back without strokes.
std::unique_ptr<GR_VectorDrawingObj> IM_BmpVectorize::BuildDrawing() {
    auto drawing = std::make_unique<GR_VectorDrawingObj>();
    GR_GraphicOps ops;
    const CDopeSheetObj* scene = m_project != nullptr ? m_project->GetCurrentScene() : nullptr;
    (void)ops.SetPaletteList(m_paletteList, scene != nullptr ? scene->GetNumber() : 0);
    GR_DrawingAccess access(&ops);
    access.SetColorLookup(&ops);
    access.SetDrawing(drawing.get());
    access.BeginChange(GR_DrawingAccess::kOrdinaryChange);
    GR_Layer* layer = access.InsertLayerAfter(kLayerTag, nullptr);
    if (layer != nullptr)
        for (const auto& path : m_paths) (void)access.CreateStroke(path.get(), layer);
    access.EndChange();
    // Detaches the accessor before the drawing changes hands, and after EndChange, which still
    // needs it.
    access.SetDrawing(nullptr);
    return drawing;
}

bool IM_BmpVectorize::PlaceDrawing() {
    // On failure neither the cell nor m_count moves, so the next image tries the same frame and
    // the failed one does not keep the undo step alive.
    if (!IM_ImportDrawingIntoCell(m_project, m_cell, BuildDrawing())) return false;
    const std::int32_t frame = m_cell.GetCurrentFrame() + 1;
    m_cell.SetCurrentCell(frame, m_cell.GetCurrentViewKind(), m_cell.GetCurrentColumn());
    // The selection moves along with the position, as a single cell on the new frame.
    m_cell.SelectRange(m_cell.GetCurrentViewKind(), frame, m_cell.GetCurrentColumn(), frame, m_cell.GetCurrentColumn());
    ++m_count;
    return true;
}
