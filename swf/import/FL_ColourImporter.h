#pragma once
#include "swf/FL_ConvertShape.h"

#include "geometry/GR_Matrix2d.h"

#include "platform/UT_String.h"
#include "platform/UT_UniqueId.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class CM_BaseColorObj;
class CM_Palette;
class CM_PaletteList;
class flaMovie;
struct flaPaletteColor;

// The colours of a Flash import's shapes. A style that the movie's palette map (written by our
// own export) describes gets back its saved colour: the project's colour of that id when there
// is one, else a colour of the saved id and name in the palette of the saved name (found in the
// project, or made again). Every other style gets a colour of one palette that the import
// creates for the movie (named after it), styles of equal contents sharing one colour named
// "0", "1", … in order of creation. Solid styles keep their colour; a linear or radial
// gradient becomes a gradient colour with a stop per record (at ratio / 255); a bitmap fill
// becomes a texture of the bitmap, or opaque red when it does not decode. References of
// gradients and textures map them as the movie's fill matrix places them. A saved entry that
// the map does not describe consistently (an id that is none, a special colour's, or one met
// with another name or palette) is ignored. Serves one conversion; the palette list must
// outlive it.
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

    // Announces each palette the import made (code 7) and reports it when it holds colours,
    // removes the import palette when it stayed empty; then reports the colours added to
    // palettes that existed before.
    void Finish(std::vector<UT_UniqueId>& createdPalettes, std::vector<UT_UniqueId>& createdColours);

    // The mapping of a gradient reference: the gradient square of a movie q pixels wide, then
    // the style's fill matrix, then the 2-D part of the geometry matrix. A singular result
    // keeps its origin and gets usable axes.
    [[nodiscard]] static GR_Matrix2d GradientMapping(const flaStyle& style, double q, const VS_Matrix4& geometry);
    // The same for a texture of width x height pixels, one pixel a twip before the fill matrix.
    [[nodiscard]] static GR_Matrix2d TextureMapping(const flaStyle& style, double q, std::int32_t width,
                                                    std::int32_t height, const VS_Matrix4& geometry);

private:
    struct PaletteUse {
        CM_Palette* palette = nullptr;
        bool existed = false;
    };

    // The style's kind followed by its colour bytes, or by its gradient's records.
    using StyleValue = std::vector<std::uint8_t>;

    // The palette colour of the style, made on first use; none for a style without colour.
    [[nodiscard]] std::optional<UT_UniqueId> ColourIdOf(const flaStyle& style);
    // The saved colour of the style's key when the map describes it consistently.
    [[nodiscard]] const flaPaletteColor* SavedEntryOf(const flaStyle& style) const;
    // The palette a colour goes into: the import palette, or that of the saved entry.
    [[nodiscard]] PaletteUse PaletteFor(const flaPaletteColor* saved);
    // A new colour for the style, with the saved name and id when there is an entry.
    [[nodiscard]] std::unique_ptr<CM_BaseColorObj> MakeColour(const flaStyle& style, const flaPaletteColor* saved,
                                                              const UT_UniqueId& version);
    [[nodiscard]] UT_String DrawName();
    void MakeImportPalette();
    // Marks the saved records that the map describes in more than one way.
    void CheckSavedEntries();

    const flaMovie& m_movie;
    CM_PaletteList* m_paletteList = nullptr;  // not owned; may be null
    double m_frameWidth = 0.0;                 // the movie's width in pixels
    UT_String m_name;
    std::int32_t m_sceneKey = 0;
    CM_Palette* m_importPalette = nullptr;  // in the list once made
    std::map<std::u16string, PaletteUse> m_savedPalettes;  // by saved palette name
    std::set<const flaPaletteColor*> m_inconsistent;
    std::map<StyleValue, UT_UniqueId> m_styleColours;
    std::map<const flaStyle*, UT_SharePtr<GR_Color>> m_shapeReferences;
    std::vector<UT_UniqueId> m_createdColours;
    std::int32_t m_colourCounter = 0;
};
