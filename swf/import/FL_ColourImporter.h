#pragma once
#include "swf/FL_ConvertShape.h"

#include "geometry/GR_Matrix2d.h"

#include "platform/UT_String.h"
#include "platform/UT_UniqueId.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

class CM_Palette;
class CM_PaletteList;
class flaMovie;

// The colours of a Flash import's shapes: every style gets a colour of one palette that the
// import creates for the movie (named after it), styles of equal contents sharing one colour
// named "0", "1", … in order of creation. Solid styles keep their colour; a linear or radial
// gradient becomes a gradient colour with a stop per record (at ratio / 255), its references
// mapping the gradient square as the movie's fill matrix places it; a bitmap fill is opaque
// red. Serves one conversion; the palette list must outlive it.
class FL_ColourImporter : public FL_ImportConverter {
public:
    // paletteList may be null: no style then gets a colour.
    FL_ColourImporter(const flaMovie& movie, CM_PaletteList* paletteList, const UT_String& name,
                      std::int32_t sceneKey);
    ~FL_ColourImporter() override;

    UT_SharePtr<GR_Color> GetStyleColor(const flaStyle* style, const VS_Matrix4& matrix) override;
    void BeginShape() override {}
    // Empties the shape's reference cache.
    void EndShape() override;

    // Announces the import palette (code 7) and reports it when it holds colours, removes it
    // when it stayed empty; then reports the colours added to palettes that existed before.
    void Finish(std::vector<UT_UniqueId>& createdPalettes, std::vector<UT_UniqueId>& createdColours);

    // The mapping of a gradient reference: the gradient square of a movie q pixels wide, then
    // the style's fill matrix, then the 2-D part of the geometry matrix. A singular result
    // keeps its origin and gets usable axes.
    [[nodiscard]] static GR_Matrix2d GradientMapping(const flaStyle& style, double q, const VS_Matrix4& geometry);

private:
    // The style's kind followed by its colour bytes, or by its gradient's records.
    using StyleValue = std::vector<std::uint8_t>;

    // The palette colour of the style, made on first use; none for a style without colour.
    [[nodiscard]] std::optional<UT_UniqueId> ColourIdOf(const flaStyle& style);

    CM_PaletteList* m_paletteList = nullptr;  // not owned; may be null
    double m_frameWidth = 0.0;                 // the movie's width in pixels
    UT_String m_name;
    std::int32_t m_sceneKey = 0;
    CM_Palette* m_importPalette = nullptr;  // in the list once made
    std::map<StyleValue, UT_UniqueId> m_styleColours;
    std::map<const flaStyle*, UT_SharePtr<GR_Color>> m_shapeReferences;
    std::vector<UT_UniqueId> m_createdColours;
    std::int32_t m_colourCounter = 0;
};
