// The font manager: the only file that includes FreeType.
//
// Scan. The font-file source lists candidate files; a file is taken when its lower-cased name
// ends in ".ttf". Face 0 of each file is opened, then faces 1 to n-1 of a collection. A face
// that does not open is reported on standard error and passed; one that is not scalable or has
// no family name is passed. The key of a face is its lower-cased family name (from the SFNT
// full-name records when the family name holds a "?") and its style code; a later face with
// the same key replaces the earlier location.
//
// Family list. Built after the scan from the existing entries and the scanned keys: existing
// entries keep their positions (their masks merged with the scan's), new names follow in name
// order. A family's position is the index text layers and project files keep.
//
// Glyphs. Every glyph is loaded at 72 points (26.6 units, 4608 per em), decomposed once into
// a flat int32 stroke stream and kept for the life of the manager. A key that no face serves
// is given the location of the alphabetically first face, so any name draws something.
#include "drawing/text/FontManagerWrap.h"

#include "drawing/text/FM_Style.h"
#include "platform/UT_StringUtils.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_OUTLINE_H
#include FT_SFNT_NAMES_H

#include <QString>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <system_error>
#include <filesystem>

namespace {

// The manager's faces and glyph caches fill in as text is laid out and drawn, which render
// threads (the movie export's workers) do beside the GUI thread: every call holds this lock.
// The glyphs handed out stay where they are for the manager's life.
std::recursive_mutex& fontLock() {
    // Recursive because the locked methods call each other: getGlyphBox calls getGlyph, which
    // calls getFaceCache. With a plain mutex the second lock on the same thread would hang.
    static std::recursive_mutex lock;
    return lock;
}

}  // namespace

namespace {

// 26.6 fixed point: 64 units per point at the library's default 72 dots per inch.
constexpr FT_F26Dot6 kUnitsPerPoint = 64;
// Name id of the SFNT full-name records, read when the family name is not representable.
constexpr FT_UShort kFullNameId = 4;
constexpr char kTrueTypeExtension[] = ".ttf";
// The cyclic order in which styles are tried when the wanted one does not open.
constexpr std::int32_t kStyleOrder[4] = {FM_Style::kPlain, FM_Style::kItalic, FM_Style::kBoldItalic, FM_Style::kBold};

// Returns the holder itself rather than the manager, so that resetInstance can put another manager
// in it. It is empty until the first use.
std::unique_ptr<FontManagerWrap>& instanceHolder() {
    static std::unique_ptr<FontManagerWrap> holder;
    return holder;
}

UT_String fromUtf8(const char* text) { return QString::fromUtf8(text).toStdU16String(); }

// Only the bold and italic flags count. Two faces of one family that differ in something else,
// such as width, get the same code and therefore the same key.
std::int32_t styleCode(const FT_Face face) {
    const bool bold = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    const bool italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    return FM_Style::FromFlags(bold, italic);
}

bool isTrueTypeName(const std::string& path) {
    // sizeof counts the closing zero, so 5 - 1 leaves the four characters to compare. For "a.TTF",
    // of length 5, the comparison starts at position 1 and folds each capital to lower case.
    constexpr std::size_t n = sizeof(kTrueTypeExtension) - 1;
    if (path.size() < n) return false;
    for (std::size_t i = 0; i < n; ++i) {
        char c = path[path.size() - n + i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != kTrueTypeExtension[i]) return false;
    }
    return true;
}

// The error_code overload answers false where the other would throw. Opening the file as well
// catches files that exist but may not be read; these are passed over without a message.
bool isReadableFile(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return false;
    std::ifstream probe(path, std::ios::binary);
    return probe.good();
}

// The face's family name; the first non-empty full-name record when it holds a "?".
UT_String familyName(FT_Face face) {
    // The family name must not be null here; addFaceLocation checks that before it calls.
    UT_String name = fromUtf8(face->family_name);
    if (name.find(u'?') == UT_String::npos) return name;
    const FT_UInt count = FT_Get_Sfnt_Name_Count(face);
    // Encoding 0 is searched through all the records before encoding 1, so a record of encoding 0
    // wins even when it stands later in the table.
    for (const FT_UShort encoding : {FT_UShort{0}, FT_UShort{1}}) {
        for (FT_UInt i = 0; i < count; ++i) {
            FT_SfntName record{};
            if (FT_Get_Sfnt_Name(face, i, &record) != 0 || record.name_id != kFullNameId) continue;
            if (record.encoding_id != encoding || record.string_len == 0) continue;
            if (encoding == 0)
                return QString::fromUtf8(reinterpret_cast<const char*>(record.string),
                                         static_cast<qsizetype>(record.string_len)).toStdU16String();
            UT_String wide;
            // The name is stored as 16-bit units with the high byte first: bytes 0x04 0x10 become
            // 0x0410. SFNT names carry a length and no closing zero, and an odd last byte is
            // ignored.
            for (FT_UInt b = 0; b + 1 < record.string_len; b += 2)
                wide.push_back(static_cast<char16_t>((record.string[b] << 8) | record.string[b + 1]));
            return wide;
        }
    }
    // With no usable full-name record the name keeps its "?".
    return name;
}

// Carries the glyph being filled through FreeType's untyped user pointer to the four callbacks
// below.
struct DecomposeTarget {
    FM_Glyph* glyph;
};

std::int32_t coord(FT_Pos v) { return static_cast<std::int32_t>(v); }

// The opcodes these callbacks write, 0 to 3, must match FM_const_StrokeIterator::StrokeType, which
// decides how many coordinates follow. Returning 0 lets FreeType go on; any other value would stop
// the decomposition with an error.
int moveTo(const FT_Vector* to, void* user) {
    static_cast<DecomposeTarget*>(user)->glyph->AppendStroke(0, {coord(to->x), coord(to->y)});
    return 0;
}
int lineTo(const FT_Vector* to, void* user) {
    static_cast<DecomposeTarget*>(user)->glyph->AppendStroke(1, {coord(to->x), coord(to->y)});
    return 0;
}
// The control point goes in before the end point. It also widens the glyph's box, which can
// therefore be larger than the visible shape.
int conicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
    static_cast<DecomposeTarget*>(user)->glyph->AppendStroke(
        2, {coord(control->x), coord(control->y), coord(to->x), coord(to->y)});
    return 0;
}
int cubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    static_cast<DecomposeTarget*>(user)->glyph->AppendStroke(
        3, {coord(c1->x), coord(c1->y), coord(c2->x), coord(c2->y), coord(to->x), coord(to->y)});
    return 0;
}

// Character and size stay 0, as this glyph stands in for any character. In points, the outer
// rectangle runs from 1 to 28.875 across and from 0 to 63 up, and the advance of 2112 units is 33
// points.
FM_Glyph buildDefaultGlyph() {
    // Two nested rectangles, an em box outline in 26.6 units at 72 points.
    constexpr std::int32_t kAdvance = 2112;
    FM_Glyph glyph;
    glyph.advance = kAdvance;
    glyph.AppendStroke(0, {64, 0});
    glyph.AppendStroke(1, {1848, 0});
    glyph.AppendStroke(1, {1848, 4032});
    glyph.AppendStroke(1, {64, 4032});
    glyph.AppendStroke(1, {64, 0});
    // The inner rectangle runs clockwise while the outer one runs counter-clockwise, so a non-zero
    // winding fill leaves it open as well. Both are closed by repeating their first point.
    glyph.AppendStroke(0, {443, 387});
    glyph.AppendStroke(1, {443, 3645});
    glyph.AppendStroke(1, {1469, 3645});
    glyph.AppendStroke(1, {1469, 387});
    glyph.AppendStroke(1, {443, 387});
    return glyph;
}

}  // namespace

FontManagerWrap::FontManagerWrap(std::unique_ptr<FM_FontFileSource> source) : m_source(std::move(source)) {
    static std::atomic<std::uint64_t> generations{0};
    // Numbers start at 1 and no two managers in the process share one, so a value kept from an
    // earlier manager can be told from the current one's.
    m_generation = ++generations;
    // getFontPaths uses the source without a null check, so a missing one becomes an empty list of
    // files.
    if (!m_source) m_source = std::make_unique<FM_FixedFontFileSource>();
}

// Closing the library also closes the faces still open in it, so the entries of m_openFaces need
// no separate release and must not be used afterwards.
FontManagerWrap::~FontManagerWrap() {
    if (m_library != nullptr && FT_Done_FreeType(m_library) != 0)
        std::fputs("FreeType library did not close properly\n", stderr);
}

// The first call creates the manager over the installed fonts and scans them. Later calls find the
// library open and the scan done and return quickly; if FreeType failed to start, each call tries
// again.
FontManagerWrap& FontManagerWrap::instance() {
    const std::lock_guard lock(fontLock());
    std::unique_ptr<FontManagerWrap>& holder = instanceHolder();
    if (!holder) holder = std::make_unique<FontManagerWrap>(std::make_unique<FM_FolderFontFileSource>());
    if (holder->initFreeType()) holder->scanFonts();
    return *holder;
}

// Destroys the current manager along with its glyphs and faces, so glyph pointers, stroke
// iterators and family indexes taken from it must be dropped first. The closing call to instance
// scans the new source at once.
void FontManagerWrap::resetInstance(std::unique_ptr<FM_FontFileSource> source) {
    const std::lock_guard lock(fontLock());
    instanceHolder() = std::make_unique<FontManagerWrap>(std::move(source));
    instance();
}

// Belongs to no manager, so references to it survive resetInstance.
const FM_Glyph& FontManagerWrap::defaultGlyph() {
    static const FM_Glyph glyph = buildDefaultGlyph();
    return glyph;
}

// On failure m_library stays null, which lets a later call try again.
bool FontManagerWrap::initFreeType() {
    if (m_library != nullptr) return true;
    (void)defaultGlyph();
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return false;
    m_library = library;
    return true;
}

bool FontManagerWrap::scanFonts() {
    const std::lock_guard lock(fontLock());
    // The scan is marked done only once the library is open, so a failed start does not block a
    // later scan. Locations must be collected first, because the family list is built from them.
    if (!m_scanDone && initFreeType()) {
        getFontPaths();
        buildFamilyList();
        m_scanned = true;
        m_scanDone = true;
    }
    return m_scanned;
}

void FontManagerWrap::getFontPaths() {
    m_locations.clear();
    for (const std::string& path : m_source->GetFontFiles()) {
        if (!isTrueTypeName(path) || !isReadableFile(path)) continue;
        // Face 0 tells how many faces the file holds: for a collection of three the loop goes on
        // to indexes 1 and 2. If face 0 does not open, the count stays 1 and the file is left.
        FT_Long faceCount = 1;
        for (FT_Long index = 0; index < faceCount; ++index) {
            FT_Face face = nullptr;
            if (FT_New_Face(m_library, path.c_str(), index, &face) != 0 || face == nullptr) {
                std::fprintf(stderr, "FontManagerWrap::getFontPaths: could not open file %s\n", path.c_str());
                continue;
            }
            if (index == 0) faceCount = std::max<FT_Long>(1, face->num_faces);
            addFaceLocation(path, face, static_cast<std::int32_t>(index));
            // Only the path and index are kept; openFaceKey opens the face again when text first
            // needs it, so a scan of many fonts does not hold them all open.
            FT_Done_Face(face);
        }
    }
}

// The null check on the family name has to come before familyName, which reads it.
void FontManagerWrap::addFaceLocation(const std::string& path, FT_FaceRec_* face, std::int32_t faceIndex) {
    if ((face->face_flags & FT_FACE_FLAG_SCALABLE) == 0 || face->family_name == nullptr) return;
    const FM_FaceKey key{UT_ToLower(familyName(face)), styleCode(face)};
    m_locations[key] = FM_FaceLocation{path, faceIndex};
}

void FontManagerWrap::buildFamilyList() {
    std::map<UT_String, std::int32_t> masks;
    // An entry with mask 4 (plain) whose family now also has a bold face gets 4 | 1 = 5 at its old
    // position. If a name stands in the list more than once, all its entries get the merged mask.
    for (const FM_FamilyEntry& entry : m_familyList) masks[entry.name] |= entry.styleMask;
    for (const auto& [key, location] : m_locations) masks[key.name] |= key.style;
    for (const auto& [name, mask] : masks) {
        bool found = false;
        for (FM_FamilyEntry& entry : m_familyList)
            if (entry.name == name) {
                entry.styleMask = mask;
                found = true;
            }
        if (!found) m_familyList.push_back({name, mask});
    }
}

bool FontManagerWrap::addFamily(const UT_String& name, std::int32_t styleMask) {
    const std::lock_guard lock(fontLock());
    const FM_FamilyEntry entry{name, styleMask};
    // Name and mask must both match to count as a duplicate, so a known name with another mask
    // becomes a second entry. The name is stored as given, without folding its case. Appending
    // leaves the indexes already stored in text layers unchanged.
    if (std::find(m_familyList.begin(), m_familyList.end(), entry) != m_familyList.end()) return false;
    m_familyList.push_back(entry);
    return true;
}

// Compares names exactly, case included, and takes the first match. The index is left untouched
// when there is none.
std::int32_t FontManagerWrap::findFamily(const UT_String& name, std::int32_t& index) const {
    const std::lock_guard lock(fontLock());
    for (std::size_t i = 0; i < m_familyList.size(); ++i)
        if (m_familyList[i].name == name) {
            index = static_cast<std::int32_t>(i);
            return kOk;
        }
    return kNoFamily;
}

std::int32_t FontManagerWrap::getFamilyName(std::int32_t index, UT_String& name) const {
    const std::lock_guard lock(fontLock());
    if (index < 0 || static_cast<std::size_t>(index) >= m_familyList.size()) return kBadFamilyIndex;
    name = m_familyList[static_cast<std::size_t>(index)].name;
    return kOk;
}

// Takes no lock itself; its callers hold it. A face already open under the key is returned as it
// is, otherwise the key's location is opened, set to the common size and kept open. The key's name
// must already be lower case, as scanned keys are.
std::int32_t FontManagerWrap::openFaceKey(const FM_FaceKey& key, FT_FaceRec_*& face) {
    if (!initFreeType()) return kNotInitialised;
    if (const auto open = m_openFaces.find(key); open != m_openFaces.end()) {
        face = open->second;
        return kOk;
    }
    auto location = m_locations.find(key);
    if (location == m_locations.end()) {
        if (m_locations.empty()) return kNoFamily;
        // The borrowed location is stored under the asked-for key, so the next lookup finds it
        // directly. The key still gets an FT_Face of its own, separate from the one that serves
        // the first face's real key.
        location = m_locations.emplace(key, m_locations.begin()->second).first;
    }
    FT_Face opened = nullptr;
    if (FT_New_Face(m_library, location->second.path.c_str(), location->second.faceIndex, &opened) != 0 ||
        opened == nullptr)
        return kCannotOpenFace;
    if ((opened->face_flags & FT_FACE_FLAG_SCALABLE) == 0) {
        FT_Done_Face(opened);
        return kNotScalable;
    }
    // Every glyph and kerning value is taken at one size; set it once so a face never
    // answers at the library's empty default size.
    (void)FT_Set_Char_Size(opened, 0, static_cast<FT_F26Dot6>(kGlyphSize) * kUnitsPerPoint, 0, 0);
    m_openFaces.emplace(key, opened);
    face = opened;
    return kOk;
}

// Success means that some face now serves the name, not that the family is installed, since an
// unknown name borrows the first face.
std::int32_t FontManagerWrap::openFace(const UT_String& name, std::int32_t style) {
    const std::lock_guard lock(fontLock());
    FT_FaceRec_* face = nullptr;
    return openFaceKey({UT_ToLower(name), style}, face);
}

std::int32_t FontManagerWrap::getFaceCache(const FM_FaceKey& key, FT_FaceRec_*& face, FM_FaceCache*& cache) {
    const std::lock_guard lock(fontLock());
    if (const std::int32_t result = openFaceKey(key, face); result != kOk) return result;
    if (face == nullptr) return kNotInitialised;
    // Caches are kept per open face; an existing one is returned unchanged, and style and units
    // are filled in only when it is new.
    auto [it, inserted] = m_faceCaches.try_emplace(face);
    if (inserted) {
        it->second.style = key.style;
        it->second.unitsPerEm = face->units_per_EM;
    }
    cache = &it->second;
    return kOk;
}

std::int32_t FontManagerWrap::getFaceCache(const UT_String& name, std::int32_t style, FM_FaceCache*& cache) {
    const std::lock_guard lock(fontLock());
    FT_FaceRec_* face = nullptr;
    return getFaceCache({UT_ToLower(name), style}, face, cache);
}

// Expects the character and size to be set and fills in the advance, strokes and box. A failure
// part of the way can leave the glyph half filled, so the caller must discard it unless the result
// is kOk.
std::int32_t FontManagerWrap::decompose(FT_FaceRec_* face, FM_Glyph& glyph) {
    if (FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(glyph.size * kUnitsPerPoint), 0, 0) != 0)
        return kSetSizeFailed;
    // Index 0 means that the face has no glyph for the character. Reporting it, rather than
    // loading the font's own missing-glyph shape, lets callers use the default glyph.
    const FT_UInt index = FT_Get_Char_Index(face, glyph.character);
    if (index == 0) return kNoGlyph;
    // Embedded bitmaps have no outline to decompose, so they are refused; pedantic loading reports
    // errors in a glyph's data that FreeType would otherwise pass over.
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_BITMAP | FT_LOAD_PEDANTIC) != 0) return kLoadGlyphFailed;
    FT_Glyph ftGlyph = nullptr;
    if (FT_Get_Glyph(face->glyph, &ftGlyph) != 0 || ftGlyph == nullptr) return kGetGlyphFailed;
    // FT_Get_Glyph makes a copy that the caller owns; the guard releases it on every return below.
    std::unique_ptr<FT_GlyphRec_, void (*)(FT_Glyph)> guard(ftGlyph, FT_Done_Glyph);
    // This has to come before the cast, which is valid only for outline glyphs.
    if (ftGlyph->format != FT_GLYPH_FORMAT_OUTLINE) return kNotScalable;
    FT_Outline* outline = &reinterpret_cast<FT_OutlineGlyph>(ftGlyph)->outline;
    if (FT_Outline_Check(outline) != 0) return kBadOutline;
    // Read from the face's glyph slot, where the advance is in 26.6 units; the copied glyph holds
    // its advance in 16.16.
    glyph.advance = static_cast<std::int32_t>(face->glyph->advance.x);
    FT_Outline_Funcs funcs{};
    funcs.move_to = moveTo;
    funcs.line_to = lineTo;
    funcs.conic_to = conicTo;
    funcs.cubic_to = cubicTo;
    // With shift and delta at 0 the callbacks receive the coordinates unchanged, in 26.6 units.
    funcs.shift = 0;
    funcs.delta = 0;
    DecomposeTarget target{&glyph};
    if (FT_Outline_Decompose(outline, &funcs, &target) != 0) return kDecomposeFailed;
    return kOk;
}

std::int32_t FontManagerWrap::getGlyph(const UT_String& name, std::int32_t style, char16_t character, float size,
                                       const FM_Glyph*& glyph) {
    const std::lock_guard lock(fontLock());
    FT_FaceRec_* face = nullptr;
    FM_FaceCache* cache = nullptr;
    if (const std::int32_t result = getFaceCache({UT_ToLower(name), style}, face, cache); result != kOk) return result;
    // This entry stays in the cache, empty, when the glyph cannot be made. The failure itself is
    // not recorded, so the next request tries to load the glyph again.
    FM_GlyphEntry& entry = cache->glyphEntries[character];
    entry.character = character;
    // Sizes are matched exactly as floats; the queries below pass kGlyphSize and so share one
    // cached glyph.
    if (const auto cached = entry.glyphs.find(size); cached != entry.glyphs.end()) {
        glyph = &cached->second;
        return kOk;
    }
    // Built outside the cache, so a half-filled glyph never gets into it.
    FM_Glyph made;
    made.character = character;
    made.size = size;
    const std::int32_t result = decompose(face, made);
    // The face's size is back at the one every other query assumes.
    if (size != kGlyphSize) (void)FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(kGlyphSize) * kUnitsPerPoint, 0, 0);
    if (result != kOk) return result;
    // The nodes of a std::map do not move when others are added, so the pointer handed out stays
    // valid as the cache grows.
    glyph = &entry.glyphs.emplace(size, std::move(made)).first->second;
    return kOk;
}

// Any failure, including an unknown character, yields the default glyph and still kOk. A walk
// compares with end before each step and then reads the record: with two records, the second step
// reads the last one and already makes the iterator equal to end. A glyph without strokes, such as
// a space, gives begin equal to end.
std::int32_t FontManagerWrap::getGlyphStrokes(const UT_String& name, std::int32_t style, char16_t character,
                                              FM_const_StrokeIterator& begin, FM_const_StrokeIterator& end) {
    const std::lock_guard lock(fontLock());
    const FM_Glyph* glyph = nullptr;
    if (getGlyph(name, style, character, kGlyphSize, glyph) != kOk) glyph = &defaultGlyph();
    begin = glyph->GetBegin();
    end = FM_Glyph::GetEnd();
    return kOk;
}

std::int32_t FontManagerWrap::getGlyphBox(const UT_String& name, std::int32_t style, char16_t character,
                                          GR_BoundingBox& box) {
    const std::lock_guard lock(fontLock());
    const FM_Glyph* glyph = nullptr;
    // The same substitution as for strokes and advance, so box, shape and width of a missing
    // character agree with each other.
    if (getGlyph(name, style, character, kGlyphSize, glyph) != kOk) glyph = &defaultGlyph();
    box = glyph->box;
    return kOk;
}

// The advance is in 26.6 units at 72 points, so text of another size must scale it: the default
// glyph's 2112 units are 33 points at 72 and 5.5 points at size 12.
std::int32_t FontManagerWrap::getAdvance(const UT_String& name, std::int32_t style, char16_t character,
                                         std::int32_t& advance) {
    const std::lock_guard lock(fontLock());
    const FM_Glyph* glyph = nullptr;
    if (getGlyph(name, style, character, kGlyphSize, glyph) != kOk) glyph = &defaultGlyph();
    advance = glyph->advance;
    return kOk;
}

// The size is ignored: the values are in 26.6 units at the common 72 points and are scaled by the
// caller like the advances. Unlike the glyph queries, this one returns errors and then leaves x
// and y untouched.
std::int32_t FontManagerWrap::getKerning(const UT_String& name, std::int32_t style, char16_t left, char16_t right,
                                         float /*size*/, std::int32_t& x, std::int32_t& y) {
    const std::lock_guard lock(fontLock());
    FT_FaceRec_* face = nullptr;
    if (const std::int32_t result = openFaceKey({UT_ToLower(name), style}, face); result != kOk) return result;
    // A face without kerning data is a normal case and answers zero with success.
    if ((face->face_flags & FT_FACE_FLAG_KERNING) == 0) {
        x = 0;
        y = 0;
        return kOk;
    }
    const FT_UInt leftIndex = FT_Get_Char_Index(face, left);
    const FT_UInt rightIndex = FT_Get_Char_Index(face, right);
    if (leftIndex == 0 || rightIndex == 0) return kNoGlyph;
    FT_Vector kerning{};
    // Unfitted kerning is scaled but not rounded to whole pixels, which would show as uneven gaps
    // once scaled to other sizes.
    if (FT_Get_Kerning(face, leftIndex, rightIndex, FT_KERNING_UNFITTED, &kerning) != 0) return kKerningFailed;
    x = coord(kerning.x);
    y = coord(kerning.y);
    return kOk;
}

std::int32_t FontManagerWrap::getFaceMetrics(const UT_String& name, std::int32_t style, std::int32_t& unitsPerEm,
                                             FM_SizeMetrics& metrics) {
    const std::lock_guard lock(fontLock());
    FT_FaceRec_* face = nullptr;
    FM_FaceCache* cache = nullptr;
    if (const std::int32_t result = getFaceCache({UT_ToLower(name), style}, face, cache); result != kOk) return result;
    // Set before the metrics are read, so it is filled in even when a later step returns an error.
    unitsPerEm = cache->unitsPerEm;
    if (const auto stored = cache->sizeMetrics.find(kGlyphSize); stored != cache->sizeMetrics.end()) {
        metrics = stored->second;
        return kOk;
    }
    if (FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(kGlyphSize) * kUnitsPerPoint, 0, 0) != 0)
        return kSetSizeFailed;
    if (face->size == nullptr) return kNoSizeObject;
    const FT_Size_Metrics& m = face->size->metrics;
    // The scales are 16.16 factors from font units to 26.6 units: for 2048 units per em at 72
    // points, 4608 / 2048 = 2.25, stored as 147456. Ascender and descender are already in 26.6
    // units.
    const FM_SizeMetrics made{coord(m.x_scale), coord(m.y_scale), coord(m.ascender), coord(m.descender)};
    if (!cache->sizeMetrics.emplace(kGlyphSize, made).second) return kMetricsNotStored;
    metrics = made;
    return kOk;
}

std::int32_t FontManagerWrap::findAvailableStyle(const UT_String& name, std::int32_t& style) {
    const std::lock_guard lock(fontLock());
    std::int32_t index = 0;
    // Scanned families are listed in lower case, but addFamily keeps a name as given, so both
    // spellings are tried.
    if (findFamily(UT_ToLower(name), index) != kOk && findFamily(name, index) != kOk) return kNoFamily;
    std::size_t start = 0;
    // A style that is not one of the four codes leaves the start at 0, so the search begins with
    // plain.
    for (std::size_t i = 0; i < 4; ++i)
        if (kStyleOrder[i] == style) start = i;
    for (std::size_t attempt = 0; attempt < 4; ++attempt) {
        // Wraps round the order: bold stands at position 3, so the tries are bold, plain, italic,
        // bold italic. The caller's style is changed only on success.
        const std::int32_t candidate = kStyleOrder[(start + attempt) % 4];
        FT_FaceRec_* face = nullptr;
        FM_FaceCache* cache = nullptr;
        if (getFaceCache({UT_ToLower(name), candidate}, face, cache) == kOk) {
            style = candidate;
            return kOk;
        }
    }
    return kNoFamily;
}

// ---- By family index: the name is read from the family list first.

#define FM_BY_INDEX(call)                                                                   \
    UT_String name;                                                                         \
    if (const std::int32_t result = getFamilyName(family, name); result != kOk) return result; \
    return call

std::int32_t FontManagerWrap::getGlyphStrokes(std::int32_t family, std::int32_t style, char16_t character,
                                              FM_const_StrokeIterator& begin, FM_const_StrokeIterator& end) {
    // Held over both the name lookup and the query, so another thread cannot change the family
    // list between them. A bad index returns kBadFamilyIndex and leaves the iterators alone; the
    // default glyph is used only once the index has given a name.
    const std::lock_guard lock(fontLock());
    FM_BY_INDEX(getGlyphStrokes(name, style, character, begin, end));
}
std::int32_t FontManagerWrap::getGlyphBox(std::int32_t family, std::int32_t style, char16_t character,
                                          GR_BoundingBox& box) {
    const std::lock_guard lock(fontLock());
    FM_BY_INDEX(getGlyphBox(name, style, character, box));
}
// The advance stays untouched when the index is out of range, so callers must check the result
// before using it.
std::int32_t FontManagerWrap::getAdvance(std::int32_t family, std::int32_t style, char16_t character,
                                         std::int32_t& advance) {
    const std::lock_guard lock(fontLock());
    FM_BY_INDEX(getAdvance(name, style, character, advance));
}
// The size is handed on but has no effect on the result, as in the query by name.
std::int32_t FontManagerWrap::getKerning(std::int32_t family, std::int32_t style, char16_t left, char16_t right,
                                         float size, std::int32_t& x, std::int32_t& y) {
    const std::lock_guard lock(fontLock());
    FM_BY_INDEX(getKerning(name, style, left, right, size, x, y));
}
std::int32_t FontManagerWrap::getFaceMetrics(std::int32_t family, std::int32_t style, std::int32_t& unitsPerEm,
                                             FM_SizeMetrics& metrics) {
    const std::lock_guard lock(fontLock());
    FM_BY_INDEX(getFaceMetrics(name, style, unitsPerEm, metrics));
}
// Style is both input and output: it carries the wanted code in and the code that opened out.
std::int32_t FontManagerWrap::findAvailableStyle(std::int32_t family, std::int32_t& style) {
    const std::lock_guard lock(fontLock());
    FM_BY_INDEX(findAvailableStyle(name, style));
}
#undef FM_BY_INDEX
