#pragma once
#include "import/IM_ColorPalette.h"
#include "import/IM_Filter.h"

#include "scene/AS_CellIterator.h"

#include "drawing/render/CColorList.h"

#include "bitmap/BM_PixelMap.h"
#include "bitmap/BM_PixelTypes.h"
#include "bitmap/UT_TWAINListener.h"

#include "geometry/GR_BezierPath2d.h"
#include "geometry/GR_Matrix2d.h"
#include "geometry/GR_Point2d.h"

#include "platform/PL_FileSpec.h"
#include "platform/UT_String.h"

#include <cstdint>
#include <memory>
#include <vector>

class CAnimationSetObj;
class CM_PaletteList;
class GR_ColoredBezierPath2d;
class GR_VectorDrawingObj;
class UT_Progress;

// Turns raster images into vector drawings, each into a new cell of the current element, one
// frame after the other: the image is made grey, run through the chosen filter kernels,
// thresholded to one bit a pixel, traced, fitted with cubic curves and scaled so that its width
// spans the 5000 units of the drawing field from -2500, upright (the drawing's y grows
// upwards), its last row at -1875. In mode 0 the shapes get a new black colour of the import
// palette, in mode 1 the image itself as a texture (threshold 254, traced from the alpha
// channel). One run - a list of files, or one scanner
// acquisition, for which this object is the listener - is one undo step; a run that places no
// drawing leaves no step and no palette. GUI thread only; one object serves one run.
class IM_BmpVectorize : public UT_TWAINListener {
public:
    static constexpr std::int32_t kModeSolid = 0;
    static constexpr std::int32_t kModeTexture = 1;
    static constexpr std::uint8_t kTextureThreshold = 254;
    static constexpr double kFieldWidth = 5000.0;
    static constexpr double kFieldLeft = -2500.0;
    static constexpr double kFieldTop = -1875.0;
    static constexpr std::int16_t kLayerTag = 102;

    // A scanner run.
    IM_BmpVectorize(const AS_CellIterator& cell, CAnimationSetObj* project, std::uint8_t threshold,
                    std::int32_t filterBits, std::int32_t mode);
    // A run over the files (not owned; they must outlive the object).
    IM_BmpVectorize(const AS_CellIterator& cell, CAnimationSetObj* project, const std::vector<PL_FileSpec>* files,
                    std::uint8_t threshold, std::int32_t filterBits, std::int32_t mode);
    IM_BmpVectorize(const IM_BmpVectorize&) = delete;
    IM_BmpVectorize& operator=(const IM_BmpVectorize&) = delete;
    ~IM_BmpVectorize() override;

    // Imports the files in order (the progress may be null); an unreadable file is warned about
    // at once, naming it, and the run goes on. True.
    bool ImportFiles(UT_Progress* progress);

    // The scanner's calls.
    void OnAcquireStart() override;
    void OnImage(std::unique_ptr<BM_UncompressedBitmap> image) override;
    void OnAcquireEnd() override;
    [[nodiscard]] bool WantsGrey() const override { return true; }

    // The kinds of the filter bits in the order they run: 2, 4, 32, 128, then 1.
    [[nodiscard]] static std::vector<std::int32_t> FilterListOf(std::int32_t filterBits);
    // Writes the kernel's sum over each 3 x 3 window of the source at the window's top-left
    // pixel of the destination (truncated, clamped to 0..255); the destination's last two rows
    // and columns keep their values. Under three rows or columns nothing is written. Maps of
    // different sizes are left alone.
    static void ApplyKernel(const IM_FilterContainer& kernel, const BM_PixelMap<BM_PixelGray8>& source,
                            BM_PixelMap<BM_PixelGray8>& destination);
    // A one-bit map of the grey map's size, a pixel set when its grey is at least
    // 255 - threshold; the set area then grows by grow pixels and shrinks by shrink pixels
    // (square neighbourhoods). Null when the grey pixels cannot be had.
    [[nodiscard]] static std::unique_ptr<BM_PixelMap<BM_Pixel1>> ThresholdGrayToBits(
        const BM_PixelMap<BM_PixelGray8>& grey, std::uint8_t threshold, std::int32_t grow, std::int32_t shrink);
    // Drawing units a pixel for an image of the width (0 for width 0).
    [[nodiscard]] static double ScaleForWidth(std::int32_t width) noexcept;
    // A traced point (pixels) in the drawing field.
    [[nodiscard]] static GR_Point2d PlacePoint(GR_Point2d point, double scale) noexcept;
    // Maps an image of w x h pixels onto the field under the traced shapes.
    [[nodiscard]] static GR_Matrix2d MakeTextureMatrix(std::int32_t width, std::int32_t height);
    // The progress step of a run over count files: 50 / count (0 for none).
    [[nodiscard]] static std::int32_t ProgressStep(std::size_t count) noexcept;

    // The steps of one image, open to tests.
    void BuildFilterList();
    // False when the image cannot be made grey.
    bool PrepareBits(const BM_UncompressedBitmap& image);
    bool PrepareMaskBits(const BM_UncompressedBitmap& image);
    bool PrepareSolidColor();
    bool PrepareTextureColor(const BM_UncompressedBitmap& image);
    void TraceBits();
    [[nodiscard]] std::unique_ptr<GR_VectorDrawingObj> BuildDrawing();
    // Puts a new drawing of the traced paths into a new cell at the position and moves on a frame.
    bool PlaceDrawing();

    [[nodiscard]] const BM_PixelMap<BM_Pixel1>* GetBits() const noexcept { return m_bits.get(); }
    [[nodiscard]] const std::vector<std::unique_ptr<GR_ColoredBezierPath2d>>& GetPaths() const noexcept {
        return m_paths;
    }
    [[nodiscard]] double GetScale() const noexcept { return m_scale; }
    [[nodiscard]] std::int32_t GetCount() const noexcept { return m_count; }
    [[nodiscard]] std::uint8_t GetThreshold() const noexcept { return m_threshold; }
    [[nodiscard]] const std::vector<std::int32_t>& GetFilterList() const noexcept { return m_filterList; }
    [[nodiscard]] IM_ColorPalette* GetImportPalette() const noexcept { return m_palette.get(); }
    [[nodiscard]] const UT_String& GetLabel() const noexcept { return m_label; }
    [[nodiscard]] const AS_CellIterator& GetCellPosition() const noexcept { return m_cell; }

private:
    void MakePalette();
    bool FilterAndThreshold(const BM_PixelMap<BM_PixelGray8>& grey);
    void FitAndPlacePaths(std::vector<GR_ColoredBezierPath2d*>& traced);

    std::unique_ptr<IM_ColorPalette> m_palette;
    IM_Filter m_kernels;
    std::uint8_t m_threshold = 0;
    const std::vector<PL_FileSpec>* m_files = nullptr;
    std::unique_ptr<BM_PixelMap<BM_Pixel1>> m_bits;
    std::vector<std::unique_ptr<GR_ColoredBezierPath2d>> m_paths;
    UT_String m_label;
    CColorList m_colorList;
    CM_PaletteList* m_paletteList = nullptr;
    AS_CellIterator m_cell;
    CAnimationSetObj* m_project = nullptr;
    double m_scale = 0.0;
    std::int32_t m_filterBits = 0;
    std::int32_t m_mode = kModeSolid;
    std::vector<std::int32_t> m_filterList;
    std::int32_t m_count = 0;
};
