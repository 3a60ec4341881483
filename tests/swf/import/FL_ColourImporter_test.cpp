/*
 * Checks how the fill and line styles of a movie become palette colours of a scene, and how
 * drawings refer to them. A test builds styles, asks an importer for a colour reference for each,
 * calls Finish and then looks at the palettes in the scene's list. Styles named in the movie's
 * palette map get their saved ids, names and palettes back, while the others go to an import
 * palette under running numbers. Bitmap fills are followed further, from JPEG bytes to a texture,
 * and in the last test through a written and reread movie to rendered pixels.
 */
#include "swf/import/FL_ColourImporter.h"

#include "swf/import/FL_FlashImport.h"
#include "swf/import/FL_ImportBitmap.h"

#include "swf/flaBitsJpeg.h"
#include "swf/flaDump.h"
#include "swf/flaGeometry.h"
#include "swf/flaMovie.h"
#include "swf/flaPaletteMap.h"
#include "swf/flaRead.h"
#include "swf/flaStyle.h"

#include "tests/color/PaletteListRecorder.h"
#include "tests/commands/CommandTestSupport.h"
#include "tests/panels/PaletteTestSupport.h"

#include "render/software/SR_BitMapCanvasQImage.h"
#include "render/software/SR_BitMapRenderer.h"
#include "render/views/MMX_RenderDrawingToCanvas.h"

#include "scene/AS_CameraLevelObj.h"
#include "scene/AS_DopeSheetDrawingObj.h"
#include "scene/AS_DrawingLevelObj.h"

#include "drawing/GR_Color.h"

#include "color/CM_Color.h"
#include "color/CM_Palette.h"
#include "color/CM_PaletteList.h"
#include "color/CM_Texture.h"

#include "bitmap/BM_PixelMap.h"

#include "platform/UT_LocalizedString.h"

#include <QtCore/QBuffer>
#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <zlib.h>

namespace fl_colour_importer_test {

[[nodiscard]] flaStyle solid(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    flaStyle style;
    style.kind = flaStyle::kSolid;
    style.color[0] = r;
    style.color[1] = g;
    style.color[2] = b;
    style.color[3] = a;
    return style;
}

// A style of the first shape whose key the movie's palette map may name.
[[nodiscard]] flaStyle keyed(flaStyle style, std::int32_t index) {
    style.key = flaStyle::MakeKey(index, false, 1);
    return style;
}

void mapStyle(flaMovie& movie, const flaStyle& style, const UT_UniqueId& id, const std::u16string& colour,
              const std::u16string& palette) {
    // The id travels as two 32-bit words, the low one first, the same order that readPaletteTag
    // writes into its records.
    const std::uint32_t words[2] = {id.GetLowWord(), id.GetHighWord()};
    movie.GetOrCreatePaletteMap()->AddEntry(static_cast<std::uint32_t>(style.key), words, colour, palette);
}

// A colour record of a palette tag as a file may hold it.
struct SavedRecord {
    UT_UniqueId id;
    std::u16string colour;
    std::u16string palette;
};

// Reads a palette tag whose record i is the colour of the style of index i of shape 1.
void readPaletteTag(flaMovie& movie, const std::vector<SavedRecord>& records) {
    // The chunk is built as the count twice, a key and record index per style, one offset per
    // record, and then the records themselves. The records are collected in a separate area first,
    // because their offsets stand in front of them.
    std::vector<std::uint8_t> chunk;
    const auto put32 = [](std::vector<std::uint8_t>& bytes, std::uint32_t value) {
        // Least significant byte first, whatever the byte order of the machine: 731 becomes DB 02
        // 00 00.
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    };
    const auto putText = [](std::vector<std::uint8_t>& bytes, const std::u16string& text) {
        // The appended zero unit ends the text, so a name of 5 units takes 12 bytes.
        for (const char16_t unit : text + u'\0') {
            bytes.push_back(static_cast<std::uint8_t>(unit & 0xFF));
            bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
        }
    };
    std::vector<std::uint8_t> area;
    std::vector<std::uint32_t> offsets;
    for (const SavedRecord& record : records) {
        // The offset counts from the start of the record area, not of the chunk, and is taken
        // before the record is appended. A record named "Named" in "Saved" takes 8 + 12 + 12 = 32
        // bytes, so the offsets of two such records are 0 and 32.
        offsets.push_back(static_cast<std::uint32_t>(area.size()));
        put32(area, record.id.GetLowWord());
        put32(area, record.id.GetHighWord());
        putText(area, record.colour);
        putText(area, record.palette);
    }
    const auto count = static_cast<std::uint32_t>(records.size());
    put32(chunk, count);
    put32(chunk, count);
    for (std::uint32_t i = 0; i < count; ++i) {
        // Must give the same key as keyed() does for index i, since a style finds its record
        // through this key.
        put32(chunk, static_cast<std::uint32_t>(flaStyle::MakeKey(static_cast<std::int32_t>(i), false, 1)));
        put32(chunk, i);
    }
    for (const std::uint32_t offset : offsets) put32(chunk, offset);
    chunk.insert(chunk.end(), area.begin(), area.end());
    // The body opens with a signature of sixteen bytes, the last four being PAL1; the chunk's
    // length and the chunk follow.
    std::vector<std::uint8_t> body{'P', 'L', 'U', 'M', 'V', 'A', 'L', 'E', 'I', 'N', 'C', 0, 'P', 'A', 'L', '1'};
    put32(body, static_cast<std::uint32_t>(chunk.size()));
    body.insert(body.end(), chunk.begin(), chunk.end());
    // A leading 0, then the tag with its long header.
    std::vector<std::uint8_t> bytes{0, static_cast<std::uint8_t>((731 << 6 | 63) & 0xFF),
                                    static_cast<std::uint8_t>((731 << 6 | 63) >> 8)};
    // The six low length bits are all set, 63, which in SWF means that a 32-bit length follows.
    // 731 << 6 | 63 is 0xB6FF, stored as FF B6.
    put32(bytes, static_cast<std::uint32_t>(body.size()));
    bytes.insert(bytes.end(), body.begin(), body.end());
    flaRead in(static_cast<std::int32_t>(bytes.size()), bytes.data());
    // Steps over the leading 0 to the tag header. The header has to be read before ReadOwnTag,
    // which takes over at the body.
    in.SetPosition(1);
    (void)in.ReadTagHeader();
    movie.ReadOwnTag(in);
    // A fatal failure here leaves only this helper; the calling test runs on.
    ASSERT_NE(movie.GetPaletteMap(), nullptr);
}

// The JPEG bytes of a width x height picture of one grey.
[[nodiscard]] std::vector<std::uint8_t> greyJpeg(int width, int height, int grey) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(grey, grey, grey));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // EXPECT rather than ASSERT, because ASSERT returns without a value and does not compile in a
    // function that returns one. One flat grey at quality 100 comes through JPEG nearly unchanged,
    // and the tests that look at pixels allow for the small difference.
    EXPECT_TRUE(image.save(&buffer, "JPG", 100));
    const QByteArray& bytes = buffer.data();
    return {bytes.begin(), bytes.end()};
}

[[nodiscard]] flaStyle bitmapFill(std::int32_t bitmapId) {
    flaStyle style;
    style.kind = flaStyle::kBitmap;
    style.bitmapId = bitmapId;
    // The matrix maps bitmap pixels to twips, 20 of which make a pixel.
    style.matrix = flaMatrix(20.0f, 0.0f, 0.0f, 20.0f, 0.0f, 0.0f);  // a bitmap pixel per movie pixel
    return style;
}

// Gives each test an empty movie of 640 x 480 and the matching import matrix, on top of the scene
// that CommandTest provides. The 640.0 passed to the mapping functions in the tests is this
// movie's width, and 4.0 / 3.0 is its aspect ratio, so the three have to change together.
class FL_ColourImporterTest : public CommandTest {
protected:
    FL_ColourImporterTest() { movie.SetSize(640, 480); }

    // Looks an id up in the scene's list. The tests compare the result with null before they use
    // it, since an id that Finish reports has to be shown to be in the list.
    [[nodiscard]] const CM_Palette* Palette(const UT_UniqueId& id) const {
        return Scene(1).GetPaletteList()->FindPalette(id);
    }

    flaMovie movie;
    VS_Matrix4 geometry = FL_FlashImport::MakeImportMatrix(4.0 / 3.0);
};

TEST_F(FL_ColourImporterTest, EqualFillsShareOneColourOfTheImportPalette) {
    FL_ColourImporter colours(movie, Scene(1).GetPaletteList(), u"blue", 1);
    const flaStyle first = solid(0, 0, 255, 255);
    const flaStyle second = solid(0, 0, 255, 255);
    const UT_SharePtr<GR_Color> a = colours.GetStyleColor(&first, geometry);
    // Ending the shape between the two requests shows that colours are shared across shapes, not
    // just within one. The two styles are separate objects, so they are matched by their contents
    // and not by address.
    colours.EndShape();
    const UT_SharePtr<GR_Color> b = colours.GetStyleColor(&second, geometry);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->GetColorId(), b->GetColorId());
    EXPECT_FALSE(a->IsMapped());
    std::vector<UT_UniqueId> palettes;
    std::vector<UT_UniqueId> created;
    // Finish fills the first list with the ids of the palettes it made and the second with the ids
    // of colours it added to palettes the project already had. Mind the local names: "created" is
    // the second list here but the first one in several tests below.
    colours.Finish(palettes, created);
    ASSERT_EQ(palettes.size(), 1u);
    const CM_Palette* palette = Palette(palettes[0]);
    ASSERT_NE(palette, nullptr);
    ASSERT_EQ(palette->GetColorCount(), 1u);
    // Colours without a saved name are numbered from 0 in the order in which they are first asked
    // for.
    EXPECT_EQ(palette->GetColor(0)->GetName(), u"0");
    EXPECT_EQ(palette->GetFlavourName(palette->GetCurrentFlavourVersion()),
              UT_GetLocalizedString("IDS_FL_NORMAL_STYLE", "FL_Strings"));
    EXPECT_TRUE(created.empty());
}

TEST_F(FL_ColourImporterTest, GradientRecordsBecomeStopsAndTheirReferencesAMapping) {
    FL_ColourImporter colours(movie, Scene(1).GetPaletteList(), u"ramp", 1);
    flaStyle linear;
    linear.kind = flaStyle::kLinear;
    linear.gradient.count = 3;
    const std::uint8_t ratios[3] = {0, 128, 255};
    for (int r = 0; r < 3; ++r) {
        // A ratio byte becomes a position between 0 and 1 by division by 255, so 128 gives about
        // 0.502 and not exactly one half. Red runs through 0, 100 and 200, and all three stops are
        // opaque.
        linear.gradient.ratios[r] = ratios[r];
        linear.gradient.colors[r][0] = static_cast<std::uint8_t>(100 * r);
        linear.gradient.colors[r][3] = 255;
    }
    flaStyle radial = linear;
    radial.kind = flaStyle::kRadial;
    const UT_SharePtr<GR_Color> a = colours.GetStyleColor(&linear, geometry);
    const UT_SharePtr<GR_Color> b = colours.GetStyleColor(&radial, geometry);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a->GetColorId(), b->GetColorId());  // equal records of another kind: another colour
    EXPECT_TRUE(a->IsMapped());
    // A determinant of 0 would mean a mapping without an inverse, one that flattens the gradient
    // onto a line or a point.
    EXPECT_NE(a->GetTextureMatrix().Determinant(), 0.0);
    std::vector<UT_UniqueId> palettes;
    std::vector<UT_UniqueId> created;
    colours.Finish(palettes, created);
    ASSERT_EQ(palettes.size(), 1u);
    const CM_Palette* palette = Palette(palettes[0]);
    ASSERT_NE(palette, nullptr);
    ASSERT_EQ(palette->GetColorCount(), 2u);
    // The palette keeps the order of the requests: index 0 is the linear colour, index 1 the
    // radial one.
    const auto* colour = dynamic_cast<const CM_Color*>(palette->GetColor(0));
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(colour->GetGradientType(), CM_Color::kLinear);
    const auto stops = colour->GetGradientStops(palette->GetCurrentFlavourVersion());
    ASSERT_EQ(stops.size(), 3u);
    EXPECT_DOUBLE_EQ(stops[0].position, 0.0);
    EXPECT_DOUBLE_EQ(stops[1].position, 128.0 / 255.0);
    EXPECT_DOUBLE_EQ(stops[2].position, 1.0);
    const auto* second = dynamic_cast<const CM_Color*>(palette->GetColor(1));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetGradientType(), CM_Color::kRadial);
}

TEST_F(FL_ColourImporterTest, ASingularFillMatrixStillGivesAxesThatSpanThePlane) {
    // Four ways to have no area: both axes along one diagonal, a first axis of length 0, both axes
    // of length 0, and both axes along x. For the first, a * d - b * c is 1 * 2 - 1 * 2 = 0.
    for (const flaMatrix& fill : {flaMatrix(1.0f, 1.0f, 2.0f, 2.0f, 0.1f, 0.2f), flaMatrix(0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f),
                                  flaMatrix(0.0f, 0.0f, 0.0f, 0.0f, 0.3f, 0.0f), flaMatrix(1.0f, 0.0f, 2.0f, 0.0f, 0.0f, 0.0f)}) {
        flaStyle style;
        style.kind = flaStyle::kLinear;
        style.matrix = fill;
        const GR_Matrix2d singular = GR_Matrix2d(fill.a, fill.b, fill.c, fill.d, fill.tx, fill.ty);
        // Makes sure the case really is singular, so that the check below tests the special
        // treatment. The exact comparison holds because the products are of small whole numbers.
        ASSERT_EQ(singular.Determinant(), 0.0);
        const GR_Matrix2d mapping = FL_ColourImporter::GradientMapping(style, 640.0, geometry);
        SCOPED_TRACE(testing::Message() << fill.a << " " << fill.b << " " << fill.c << " " << fill.d);
        EXPECT_NE(mapping.Determinant(), 0.0);
    }
    // A regular fill maps the gradient square's centre to the fill's translation.
    flaStyle style;
    style.kind = flaStyle::kRadial;
    style.matrix = flaMatrix(1.0f, 0.0f, 0.0f, 1.0f, 0.25f, 0.0f);
    const GR_Matrix2d mapping = FL_ColourImporter::GradientMapping(style, 640.0, geometry);
    // Translations are in units of the movie's width, so 0.25 is a quarter of it, scaled by the x
    // factor of the import matrix.
    EXPECT_NEAR(mapping.GetTx(), 0.25 * geometry.At(0, 0), 1e-3);
}

TEST_F(FL_ColourImporterTest, AStyleOfAnUnknownKindGetsNoColourAndNoPaletteIsKept) {
    FL_ColourImporter colours(movie, Scene(1).GetPaletteList(), u"odd", 1);
    flaStyle odd = solid(1, 2, 3, 255);
    // Put in place of the solid kind after the colour is set, so that the kind alone is what makes
    // the importer return null.
    odd.kind = 7;
    EXPECT_EQ(colours.GetStyleColor(&odd, geometry), nullptr);
    // Counted with the importer already built, so the equality below shows that Finish leaves the
    // number of palettes as it was.
    const std::size_t before = Scene(1).GetPaletteList()->GetPaletteCount();
    std::vector<UT_UniqueId> palettes;
    std::vector<UT_UniqueId> created;
    colours.Finish(palettes, created);
    EXPECT_TRUE(palettes.empty());
    EXPECT_EQ(Scene(1).GetPaletteList()->GetPaletteCount(), before);
}

TEST_F(FL_ColourImporterTest, SavedColoursTheProjectHoldsServeAndTheEmptyImportPaletteGoes) {
    CM_PaletteList& list = *Scene(1).GetPaletteList();
    CM_Palette& palette = *list.GetPalette(0);
    // The colour is put into a palette of the project before the import, and its id is the one
    // both map entries name.
    const UT_UniqueId blue = AddSolid(palette, u"Sky", {0, 0, 255, 255}).GetId();
    const std::size_t palettes = list.GetPaletteCount();
    const std::size_t colours = palette.GetColorCount();
    movie.SetOwnTag(true);
    // The blue of 250 differs on purpose from the project's 255, and the line's grey is nothing
    // like it. If styles were matched by their bytes, neither would end up at this colour; the id
    // in the map decides.
    const flaStyle fill = keyed(solid(0, 0, 250, 255), 0);
    const flaStyle line = keyed(solid(9, 9, 9, 255), 1);
    mapStyle(movie, fill, blue, u"Sky", palette.GetName());
    mapStyle(movie, line, blue, u"Sky", palette.GetName());

    FL_ColourImporter importer(movie, &list, u"own", 1);
    const UT_SharePtr<GR_Color> a = importer.GetStyleColor(&fill, geometry);
    const UT_SharePtr<GR_Color> b = importer.GetStyleColor(&line, geometry);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->GetColorId(), blue);  // the project's colour, whatever the movie's bytes say
    EXPECT_EQ(b->GetColorId(), blue);
    std::vector<UT_UniqueId> created;
    std::vector<UT_UniqueId> added;
    importer.Finish(created, added);
    EXPECT_TRUE(created.empty());
    EXPECT_TRUE(added.empty());
    // Both counts were taken before the importer was built. No colour needed the import palette,
    // so none is left behind, and the project's palette gains no copy of the blue.
    EXPECT_EQ(list.GetPaletteCount(), palettes);
    EXPECT_EQ(palette.GetColorCount(), colours);
}

TEST_F(FL_ColourImporterTest, SavedPalettesComeBackWithTheirNamesAndTheirColoursIds) {
    CM_PaletteList& list = *Scene(1).GetPaletteList();
    // The project knows the palette "Kept" but none of the movie's colours.
    CM_Palette& kept = *list.CreatePalette(u"Kept", u"Normal");
    const UT_UniqueId keptId = kept.GetId();
    const std::size_t palettes = list.GetPaletteCount();
    movie.SetOwnTag(true);
    const UT_UniqueId skyId(0x0102u, 0x0304u);
    const UT_UniqueId grassId(0x0506u, 0x0708u);
    const UT_UniqueId rustId(0x090Au, 0x0B0Cu);
    const flaStyle sky = keyed(solid(0, 0, 255, 255), 0);
    const flaStyle grass = keyed(solid(0, 255, 0, 255), 1);
    const flaStyle rust = keyed(solid(200, 60, 0, 255), 2);
    // With a key but no entry in the map, this style is treated like an unsaved one and lands in
    // the import palette.
    const flaStyle plain = keyed(solid(1, 2, 3, 255), 3);  // no entry
    mapStyle(movie, sky, skyId, u"Sky", u"Outdoors");
    mapStyle(movie, grass, grassId, u"Grass", u"Outdoors");
    mapStyle(movie, rust, rustId, u"Rust", u"Kept");

    FL_ColourImporter importer(movie, &list, u"own", 1);
    for (const flaStyle* style : {&sky, &grass, &rust, &plain}) ASSERT_NE(importer.GetStyleColor(style, geometry), nullptr);
    std::vector<UT_UniqueId> created;
    std::vector<UT_UniqueId> added;
    PaletteListRecorder announced;
    // The observer is added just before Finish, so it records what Finish announces and not the
    // creation of "Kept" above. It is removed again right after, as the recorder is a local that
    // must not stay registered once it is gone.
    list.AddObserver(&announced);
    importer.Finish(created, added);
    list.RemoveObserver(&announced);

    // The import palette and "Outdoors" are new; "Kept" was there and only gained a colour.
    ASSERT_EQ(created.size(), 2u);
    EXPECT_EQ(list.GetPaletteCount(), palettes + 2);
    // The import palette is reported first, before the palettes restored from the map.
    const CM_Palette* import = list.FindPalette(created[0]);
    const CM_Palette* outdoors = list.FindPalette(created[1]);
    ASSERT_NE(import, nullptr);
    ASSERT_NE(outdoors, nullptr);
    EXPECT_EQ(import->GetName(), u"own");
    ASSERT_EQ(import->GetColorCount(), 1u);
    // Three saved styles were asked for earlier, yet this one is "0": colours with a saved name do
    // not use up a number.
    EXPECT_EQ(import->GetColor(0)->GetName(), u"0");
    EXPECT_EQ(outdoors->GetName(), u"Outdoors");
    EXPECT_EQ(outdoors->GetFlavourName(outdoors->GetCurrentFlavourVersion()),
              UT_GetLocalizedString("IDS_FL_NORMAL_STYLE", "FL_Strings"));
    ASSERT_EQ(outdoors->GetColorCount(), 2u);
    // The two colours stand in the order in which their styles were requested.
    EXPECT_EQ(outdoors->GetColor(0)->GetId(), skyId);
    EXPECT_EQ(outdoors->GetColor(0)->GetName(), u"Sky");
    EXPECT_EQ(outdoors->GetColor(1)->GetId(), grassId);
    EXPECT_EQ(outdoors->GetColor(1)->GetName(), u"Grass");
    const auto* grassColour = dynamic_cast<const CM_Color*>(outdoors->GetColor(1));
    ASSERT_NE(grassColour, nullptr);
    const auto stops = grassColour->GetGradientStops(outdoors->GetCurrentFlavourVersion());
    ASSERT_FALSE(stops.empty());
    // The project has no colour of this id, so its value comes from the movie's own style, unlike
    // in the test before.
    EXPECT_EQ(stops[0].color, (CM_ColorRGBA{0, 255, 0, 255}));
    ASSERT_EQ(kept.GetColorCount(), 1u);
    // "Kept" was found by its name, as the map holds no palette id. The colour joins the existing
    // palette, which is why its id turns up in the second list and the palette's does not turn up
    // in the first.
    EXPECT_EQ(kept.GetColor(0)->GetId(), rustId);
    EXPECT_EQ(added, std::vector<UT_UniqueId>{rustId});
    EXPECT_EQ(list.FindPalette(keptId), &kept);
    // Each made palette is announced, with code 7 and its id; "Kept" is not.
    ASSERT_EQ(announced.codes(), (std::vector<std::int32_t>{7, 7}));
    EXPECT_EQ(announced.seen[0].paletteId, created[0]);
    EXPECT_EQ(announced.seen[1].paletteId, created[1]);
}

TEST_F(FL_ColourImporterTest, AnEntryTheMapDescribesInconsistentlyIsMadeAsAnUnsavedStyle) {
    CM_PaletteList& list = *Scene(1).GetPaletteList();
    // Used by two records at once in the last two cases. One gives it a second colour name within
    // the same palette, the other the same colour name in a second palette.
    const UT_UniqueId twice(0x11u, 0x22u);
    struct Case {
        const char* what;
        UT_UniqueId id;
        std::u16string otherName;  // the name a second record gives the same id; empty for none
        std::u16string otherPalette;
    };
    const Case cases[] = {
        {"no id", UT_UniqueId(), u"", u""},
        {"the id of no colour", UT_UniqueId(-1), u"", u""},
        {"one id, two names", twice, u"Other", u"Saved"},
        {"one id, two palettes", twice, u"Named", u"Elsewhere"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh movie for each case, so that no map entry of an earlier case can affect the next
        // one.
        flaMovie own;
        own.SetSize(640, 480);
        const flaStyle style = keyed(solid(10, 20, 30, 255), 0);
        std::vector<SavedRecord> records{{c.id, u"Named", u"Saved"}};
        // A second record of the same id, for another style.
        if (!c.otherName.empty()) records.push_back({c.id, c.otherName, c.otherPalette});
        // The optional second record belongs to the key of index 1, which no style here uses. Its
        // presence in the map is enough to make the id ambiguous for the style of index 0.
        readPaletteTag(own, records);
        const std::size_t palettes = list.GetPaletteCount();
        FL_ColourImporter importer(own, &list, u"odd", 1);
        const UT_SharePtr<GR_Color> reference = importer.GetStyleColor(&style, geometry);
        ASSERT_NE(reference, nullptr);
        // The reference gets a new id instead of the doubtful one from the map.
        EXPECT_NE(reference->GetColorId(), c.id);
        std::vector<UT_UniqueId> created;
        std::vector<UT_UniqueId> added;
        importer.Finish(created, added);
        ASSERT_EQ(created.size(), 1u);  // the import palette alone, holding colour "0"
        EXPECT_EQ(list.GetPaletteCount(), palettes + 1);
        const CM_Palette* palette = list.FindPalette(created[0]);
        ASSERT_NE(palette, nullptr);
        ASSERT_EQ(palette->GetColorCount(), 1u);
        EXPECT_EQ(palette->GetColor(0)->GetName(), u"0");
        EXPECT_EQ(palette->GetColor(0)->GetId(), reference->GetColorId());
        // Takes the made palette out again, so that each case starts with the list as the first
        // one found it.
        list.RemovePalette(created[0]);
    }
}

TEST_F(FL_ColourImporterTest, ABitmapFillBecomesATextureMappedAtTheMoviesScaleOrRedWhenItDoesNotDecode) {
    const std::int32_t good = movie.AddJpeg(std::make_unique<flaBitsJpeg2>(0, greyJpeg(16, 8, 128)));
    // Has the JPEG start and end markers, FF D8 and FF D9, with nothing decodable between them.
    // The fill with id 99 below fails in another way: the movie holds no bitmap of that id.
    const std::vector<std::uint8_t> junk = {0xFF, 0xD8, 1, 2, 3, 4, 0xFF, 0xD9};
    const std::int32_t bad = movie.AddJpeg(std::make_unique<flaBitsJpeg2>(0, junk));
    const flaStyle picture = bitmapFill(good);
    const flaStyle broken = bitmapFill(bad);
    const flaStyle missing = bitmapFill(99);
    FL_ColourImporter importer(movie, Scene(1).GetPaletteList(), u"pictures", 1);
    const UT_SharePtr<GR_Color> a = importer.GetStyleColor(&picture, geometry);
    const UT_SharePtr<GR_Color> b = importer.GetStyleColor(&broken, geometry);
    const UT_SharePtr<GR_Color> c = importer.GetStyleColor(&missing, geometry);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(a->IsMapped());
    EXPECT_FALSE(b->IsMapped());
    // A pixel of the bitmap is a pixel of the movie: 1/640 of the width, y pointing up.
    const GR_Matrix2d expected = FL_ColourImporter::TextureMapping(picture, 640.0, 16, 8, geometry);
    EXPECT_NEAR(a->GetTextureMatrix().GetA(), expected.GetA(), 1e-12);
    EXPECT_NEAR(a->GetTextureMatrix().GetD(), expected.GetD(), 1e-12);
    EXPECT_NEAR(expected.GetA(), 16.0 / 640.0 * geometry.At(0, 0), 1e-9);
    EXPECT_NEAR(expected.GetD(), -8.0 / 640.0 * geometry.At(1, 1), 1e-9);
    std::vector<UT_UniqueId> palettes;
    std::vector<UT_UniqueId> created;
    importer.Finish(palettes, created);
    ASSERT_EQ(palettes.size(), 1u);
    const CM_Palette* palette = Palette(palettes[0]);
    ASSERT_NE(palette, nullptr);
    // The two failed fills give two separate reds, although the colours are equal.
    ASSERT_EQ(palette->GetColorCount(), 3u);
    const auto* texture = dynamic_cast<const CM_Texture*>(palette->GetColor(0));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetId(), a->GetColorId());
    EXPECT_EQ(texture->GetName(), u"0");
    // An unsaved bitmap fill repeats beyond its edges; the next test expects the opposite for a
    // saved one.
    EXPECT_TRUE(texture->IsTiled(palette->GetCurrentFlavourVersion()));
    const BM_UncompressedBitmap* pixels = texture->GetBitmap(palette->GetCurrentFlavourVersion());
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pixels->GetWidth(), 16);
    EXPECT_EQ(pixels->GetHeight(), 8);
    // Each bitmap that does not decode drew a name for its texture, then one for its red.
    for (std::size_t i = 1; i < 3; ++i) {
        const auto* red = dynamic_cast<const CM_Color*>(palette->GetColor(i));
        ASSERT_NE(red, nullptr);
        const auto stops = red->GetGradientStops(palette->GetCurrentFlavourVersion());
        ASSERT_FALSE(stops.empty());
        EXPECT_EQ(stops[0].color, (CM_ColorRGBA{255, 0, 0, 255}));
    }
    // The good picture took "0". The broken one used up "1" for the texture and "2" for its red,
    // the missing one "3" and "4", so the names have gaps that are expected.
    EXPECT_EQ(palette->GetColor(1)->GetName(), u"2");
    EXPECT_EQ(palette->GetColor(2)->GetName(), u"4");
}

TEST_F(FL_ColourImporterTest, ASavedBitmapFillComesBackAsAnUntiledTextureOfItsSavedIdAndName) {
    movie.SetOwnTag(true);
    const std::int32_t good = movie.AddJpeg(std::make_unique<flaBitsJpeg2>(0, greyJpeg(8, 8, 200)));
    const flaStyle picture = keyed(bitmapFill(good), 0);
    // No bitmap of id 77 exists in the movie, so this saved fill has to fall back to red.
    const flaStyle broken = keyed(bitmapFill(77), 1);
    const UT_UniqueId pictureId(0x10u, 0x20u);
    const UT_UniqueId brokenId(0x30u, 0x40u);
    mapStyle(movie, picture, pictureId, u"Wood", u"Textures");
    mapStyle(movie, broken, brokenId, u"Lost", u"Textures");
    FL_ColourImporter importer(movie, Scene(1).GetPaletteList(), u"own", 1);
    const UT_SharePtr<GR_Color> a = importer.GetStyleColor(&picture, geometry);
    const UT_SharePtr<GR_Color> b = importer.GetStyleColor(&broken, geometry);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->GetColorId(), pictureId);
    EXPECT_EQ(b->GetColorId(), brokenId);
    std::vector<UT_UniqueId> palettes;
    std::vector<UT_UniqueId> created;
    importer.Finish(palettes, created);
    ASSERT_EQ(palettes.size(), 1u);  // "Textures"; the import palette stayed empty
    const CM_Palette* textures = Palette(palettes[0]);
    ASSERT_NE(textures, nullptr);
    EXPECT_EQ(textures->GetName(), u"Textures");
    ASSERT_EQ(textures->GetColorCount(), 2u);
    const auto* wood = dynamic_cast<const CM_Texture*>(textures->GetColor(0));
    ASSERT_NE(wood, nullptr);
    EXPECT_EQ(wood->GetName(), u"Wood");
    // Tiling is the visible difference between a restored texture and one made for an unsaved
    // fill.
    EXPECT_FALSE(wood->IsTiled(textures->GetCurrentFlavourVersion()));
    const auto* lost = dynamic_cast<const CM_Color*>(textures->GetColor(1));
    ASSERT_NE(lost, nullptr);  // red under the saved name
    EXPECT_EQ(lost->GetName(), u"Lost");
}

TEST_F(FL_ColourImporterTest, AnAlphaPlaneGivesTheBitmapItsTransparencyWithThePremultiplicationUndone) {
    const std::vector<std::uint8_t> jpeg = greyJpeg(4, 1, 64);
    const std::uint8_t alpha[4] = {255, 0, 128, 255};
    // compressBound gives an upper limit for the buffer; compress then overwrites packedLength
    // with the length really used. That is why the body below takes packedLength bytes and not the
    // whole vector.
    uLongf packedLength = compressBound(4);
    std::vector<std::uint8_t> packed(packedLength);
    ASSERT_EQ(compress(packed.data(), &packedLength, alpha, 4), Z_OK);
    std::vector<std::uint8_t> body;
    // The body starts with the length of the JPEG data, low byte first, which tells where the
    // picture ends and the compressed alpha plane begins.
    for (int i = 0; i < 4; ++i) body.push_back(static_cast<std::uint8_t>(jpeg.size() >> (8 * i)));
    body.insert(body.end(), jpeg.begin(), jpeg.end());
    body.insert(body.end(), packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(packedLength));
    const std::int32_t id = movie.AddJpeg(std::make_unique<flaBitsJpeg3>(0, body));
    // A plane that does not inflate leaves the picture opaque.
    std::vector<std::uint8_t> spoilt(body.begin(), body.end() - 2);
    // A zlib stream ends in a checksum of four bytes. With two of them cut off the stream is
    // incomplete, while the JPEG in front of it is untouched.
    const std::int32_t spoiltId = movie.AddJpeg(std::make_unique<flaBitsJpeg3>(0, spoilt));

    std::unique_ptr<BM_UncompressedBitmap> map = FL_ImportBitmapPixelMap(movie, id);
    auto* rgba = dynamic_cast<BM_PixelMap<BM_PixelRgba32>*>(map.get());
    ASSERT_NE(rgba, nullptr);
    // Four bytes per pixel with alpha last, so row[4 + 3] is the alpha of the second pixel and
    // row[8 + 0] the red of the third.
    const std::uint8_t* row = rgba->GetConstPixelAddress(0, 0);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row[3], 255);
    EXPECT_NEAR(row[0], 64, 2);
    EXPECT_EQ(row[4 + 3], 0);
    EXPECT_EQ(row[4 + 0], 0);  // no alpha, no colour
    EXPECT_EQ(row[8 + 3], 128);
    // 64 * 256 / 129 is 127 in whole numbers. At alpha 255 the same formula divides by 256 and
    // gives 64 back, which is what the first pixel shows.
    EXPECT_NEAR(row[8 + 0], 64 * 256 / 129, 3);  // premultiplied 64 at half alpha is a colour near 127

    std::unique_ptr<BM_UncompressedBitmap> opaque = FL_ImportBitmapPixelMap(movie, spoiltId);
    auto* opaqueRgba = dynamic_cast<BM_PixelMap<BM_PixelRgba32>*>(opaque.get());
    ASSERT_NE(opaqueRgba, nullptr);
    // Pixel 1 is the one the alpha plane would have made fully transparent, so 255 here shows that
    // the plane was dropped.
    EXPECT_EQ(opaqueRgba->GetConstPixelAddress(1, 0)[3], 255);
    EXPECT_EQ(FL_ImportBitmapPixelMap(movie, 1234), nullptr);
}

TEST_F(FL_ColourImporterTest, AShapeFilledWithAJpegIsPaintedWithItsPixels) {
    // A square a tenth of the movie wide (64 pixels), filled with a grey picture of 16 x 16
    // pixels stretched over it: 4 movie pixels per picture pixel.
    flaMovie source;
    source.SetSize(640, 480);
    const std::int32_t picture = source.AddJpeg(std::make_unique<flaBitsJpeg2>(0, greyJpeg(16, 16, 128)));
    auto shape = std::make_unique<flaGeometry>(source.NextCharacterId());
    flaShapeGroup* group = shape->AddGroup();
    const std::uint32_t noId[2] = {0, 0};
    // 80 twips are 4 movie pixels per picture pixel, and 16 * 4 = 64 pixels is exactly the side of
    // the square, 0.1 * 640.
    flaStyle* fill = group->FindOrAddBitmapFill(1, picture, flaMatrix(80.0f, 0.0f, 0.0f, 80.0f, 0.0f, 0.0f), noId);
    auto points = std::make_unique<flaPointList>(
        flaPointList{{0.0f, 0.0f}, {0.1f, 0.0f}, {0.1f, 0.1f}, {0.0f, 0.1f}, {0.0f, 0.0f}});
    auto styles = std::make_unique<flaPathStyles>();
    styles->fill1 = fill;
    group->AddPath(std::move(points), std::move(styles));
    flaPlacedObject object;
    // The raw pointer is taken while shape still owns the geometry; after the move two lines down,
    // shape.get() would give null.
    object.character = shape.get();
    object.depth = 1;
    source.AddCharacter(std::move(shape));
    // The frame has to exist before GetFrame(0) can take the object.
    source.AddFrames(1);
    source.GetFrame(0)->AddObject(object);
    flaDump dump(640, nullptr);
    ASSERT_TRUE(source.Write(dump));
    const std::vector<std::uint8_t> bytes = dump.GetBuffer();

    FL_FlashImport import(u"grey", Scene(1), nullptr);
    // The import starts from the written bytes, so writer, reader, importer and renderer are all
    // part of this test.
    std::unique_ptr<flaMovie> read = import.ReadMovie(PL_FileSpec(), bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    ASSERT_NE(read, nullptr);
    const FL_ImportResult result = import.Convert(*read);
    ASSERT_EQ(result.levelIds.size(), 1u);
    ASSERT_EQ(result.paletteIds.size(), 1u);
    const CM_Palette* palette = Palette(result.paletteIds[0]);
    ASSERT_NE(palette, nullptr);
    ASSERT_EQ(palette->GetColorCount(), 1u);
    // The single colour must be a texture. A bitmap that failed to decode would also leave one
    // colour here, but a plain red one.
    EXPECT_NE(dynamic_cast<const CM_Texture*>(palette->GetColor(0)), nullptr);

    AS_CameraLevelObj* camera = Scene(1).GetCurrentCamera() ? Scene(1).GetCurrentCamera() : Scene(1).GetDefaultCamera();
    ASSERT_NE(camera, nullptr);
    // Matches the camera to the movie and to the canvas below, so that a movie pixel is close to
    // an image pixel and the count of grey pixels means something.
    camera->SetSize(640, 480);
    auto* track = dynamic_cast<AS_DrawingLevelObj*>(Scene(1).GetLevel(result.levelIds[0]));
    ASSERT_NE(track, nullptr);
    // Checked before the rendering call, which dereferences the drawing of frame 0.
    ASSERT_NE(track->GetDrawingAtFrame(0), nullptr);
    SR_BitMapCanvasQImage canvas;
    SR_BitMapRenderer renderer{true, true, false, false, true, true, false};
    ASSERT_TRUE(canvas.SetSize(640, 480, 32));
    canvas.SetViewport(0, 0, 640, 480);
    ASSERT_TRUE(MMX_RenderDrawingToCanvas(track->GetDrawingAtFrame(0)->GetDrawing(), &Scene(1), canvas,
                                          CM_ColorRGBA(255, 255, 255, 255), &renderer, true, false));
    const QImage image = canvas.GetImage().convertToFormat(QImage::Format_RGB32);
    int grey = 0;
    int red = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The margin of 12 around 128 allows for JPEG and filtering differences, and keeps the
            // white paper out.
            if (std::abs(c.red() - 128) < 12 && std::abs(c.green() - 128) < 12 && std::abs(c.blue() - 128) < 12) ++grey;
            // Strong red with little green is the colour given to a bitmap that does not decode,
            // so a count of 0 shows that the fallback was not painted.
            if (c.red() > 200 && c.green() < 60) ++red;
        }
    // Most of the square's 64 x 64 pixels (less what the framing shrinks) are the picture's grey.
    EXPECT_GT(grey, 2000);
    EXPECT_EQ(red, 0);
}

}  // namespace fl_colour_importer_test
