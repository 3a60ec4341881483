#pragma once
#include "drawing/text/FM_FontFileSource.h"
#include "drawing/text/FM_FontRecords.h"
#include "drawing/text/FM_const_StrokeIterator.h"
#include "geometry/GR_BoundingBox.h"
#include "platform/UT_String.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

struct FT_FaceRec_;
struct FT_LibraryRec_;

// The process-wide font service: the list of font families (a family's position in it is the
// index text layers and project files store), faces opened by lower-case family name and style
// code, and glyphs as cached stroke streams, always at 72 points in 26.6 units.
// Operations return 0 or a result code (see the constants); glyph queries hand out the default
// glyph in place of one that cannot be had. GUI thread only; nothing is ever evicted.
class FontManagerWrap {
public:
    // Result codes.
    static constexpr std::int32_t kOk = 0;
    static constexpr std::int32_t kNotInitialised = 1;
    static constexpr std::int32_t kCannotOpenFace = 2;
    static constexpr std::int32_t kNotScalable = 3;
    static constexpr std::int32_t kNoGlyph = 4;
    static constexpr std::int32_t kLoadGlyphFailed = 5;
    static constexpr std::int32_t kGetGlyphFailed = 6;
    static constexpr std::int32_t kBadOutline = 7;
    static constexpr std::int32_t kSetSizeFailed = 8;
    static constexpr std::int32_t kDecomposeFailed = 9;
    static constexpr std::int32_t kNoFaceCache = 11;
    static constexpr std::int32_t kNoFamily = 12;
    static constexpr std::int32_t kKerningFailed = 13;
    static constexpr std::int32_t kBadFamilyIndex = 14;
    static constexpr std::int32_t kNoSizeObject = 15;
    static constexpr std::int32_t kMetricsNotStored = 17;

    // Every glyph is made at this size (points); callers scale.
    static constexpr float kGlyphSize = 72.0f;

    explicit FontManagerWrap(std::unique_ptr<FM_FontFileSource> source);
    ~FontManagerWrap();
    FontManagerWrap(const FontManagerWrap&) = delete;
    FontManagerWrap& operator=(const FontManagerWrap&) = delete;

    // The manager, made on first call over the machine's font folders; FreeType is brought up
    // and the fonts are scanned once.
    static FontManagerWrap& instance();
    // Replaces the process-wide manager by one over the given source (tests, and tools that
    // must not depend on the machine's fonts). Every glyph handed out before is gone.
    static void resetInstance(std::unique_ptr<FM_FontFileSource> source);
    // Distinct for every manager made in this process: what a caller keeps of this manager's
    // glyphs (they live as long as it does) is good while the instance's generation holds.
    [[nodiscard]] std::uint64_t getGeneration() const noexcept { return m_generation; }
    // The box glyph that stands in for a character that cannot be loaded.
    [[nodiscard]] static const FM_Glyph& defaultGlyph();

    [[nodiscard]] const std::vector<FM_FamilyEntry>& getFamilyList() const noexcept { return m_familyList; }
    // Appends (name, mask) unless an equal entry exists; true when appended.
    bool addFamily(const UT_String& name, std::int32_t styleMask);
    // First entry whose name equals name exactly (no lower-casing); 12 when absent.
    [[nodiscard]] std::int32_t findFamily(const UT_String& name, std::int32_t& index) const;
    [[nodiscard]] std::int32_t getFamilyName(std::int32_t index, UT_String& name) const;

    [[nodiscard]] std::int32_t openFace(const UT_String& name, std::int32_t style);
    [[nodiscard]] std::int32_t getFaceCache(const UT_String& name, std::int32_t style, FM_FaceCache*& cache);
    // Character codes are 16-bit. The glyph stays valid as long as the manager.
    [[nodiscard]] std::int32_t getGlyph(const UT_String& name, std::int32_t style, char16_t character, float size,
                                        const FM_Glyph*& glyph);

    [[nodiscard]] std::int32_t getGlyphStrokes(const UT_String& name, std::int32_t style, char16_t character,
                                               FM_const_StrokeIterator& begin, FM_const_StrokeIterator& end);
    [[nodiscard]] std::int32_t getGlyphStrokes(std::int32_t family, std::int32_t style, char16_t character,
                                               FM_const_StrokeIterator& begin, FM_const_StrokeIterator& end);
    [[nodiscard]] std::int32_t getGlyphBox(const UT_String& name, std::int32_t style, char16_t character,
                                           GR_BoundingBox& box);
    [[nodiscard]] std::int32_t getGlyphBox(std::int32_t family, std::int32_t style, char16_t character,
                                           GR_BoundingBox& box);
    [[nodiscard]] std::int32_t getAdvance(const UT_String& name, std::int32_t style, char16_t character,
                                          std::int32_t& advance);
    [[nodiscard]] std::int32_t getAdvance(std::int32_t family, std::int32_t style, char16_t character,
                                          std::int32_t& advance);
    // In 26.6 units at 72 points; the size argument is not used.
    [[nodiscard]] std::int32_t getKerning(const UT_String& name, std::int32_t style, char16_t left, char16_t right,
                                          float size, std::int32_t& x, std::int32_t& y);
    [[nodiscard]] std::int32_t getKerning(std::int32_t family, std::int32_t style, char16_t left, char16_t right,
                                          float size, std::int32_t& x, std::int32_t& y);
    [[nodiscard]] std::int32_t getFaceMetrics(const UT_String& name, std::int32_t style, std::int32_t& unitsPerEm,
                                              FM_SizeMetrics& metrics);
    [[nodiscard]] std::int32_t getFaceMetrics(std::int32_t family, std::int32_t style, std::int32_t& unitsPerEm,
                                              FM_SizeMetrics& metrics);
    // On entry the wanted style; on success the first of PLAIN, ITALIC, BOLD_ITALIC, BOLD
    // (cyclically from the wanted one, from PLAIN for any other code) whose face opens.
    [[nodiscard]] std::int32_t findAvailableStyle(const UT_String& name, std::int32_t& style);
    [[nodiscard]] std::int32_t findAvailableStyle(std::int32_t family, std::int32_t& style);

    // The face locations the scan found, by key.
    [[nodiscard]] const std::map<FM_FaceKey, FM_FaceLocation>& getFaceLocations() const noexcept { return m_locations; }

    // Scans the source and builds the family list, once; later calls return the first result.
    // Entries added before keep their indices; new families follow in name order.
    bool scanFonts();

private:
    [[nodiscard]] bool initFreeType();
    void getFontPaths();
    void addFaceLocation(const std::string& path, FT_FaceRec_* face, std::int32_t faceIndex);
    void buildFamilyList();
    [[nodiscard]] std::int32_t openFaceKey(const FM_FaceKey& key, FT_FaceRec_*& face);
    [[nodiscard]] std::int32_t getFaceCache(const FM_FaceKey& key, FT_FaceRec_*& face, FM_FaceCache*& cache);
    [[nodiscard]] static std::int32_t decompose(FT_FaceRec_* face, FM_Glyph& glyph);

    std::unique_ptr<FM_FontFileSource> m_source;
    FT_LibraryRec_* m_library = nullptr;
    std::map<FM_FaceKey, FT_FaceRec_*> m_openFaces;
    std::map<FT_FaceRec_*, FM_FaceCache> m_faceCaches;
    std::map<FM_FaceKey, FM_FaceLocation> m_locations;
    bool m_scanned = false;
    bool m_scanDone = false;
    std::vector<FM_FamilyEntry> m_familyList;
    std::uint64_t m_generation = 0;
};
