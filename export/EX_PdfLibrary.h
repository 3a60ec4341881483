#pragma once
#include <array>
#include <cstdint>

// One entry of the colour-stop table handed to "panda_definegradientfill": 20 bytes, a
// position from 0 to 1 and the stop's colour, each component 0..255.
struct EX_PdfGradientStop {
    float position = 0.0F;
    std::int32_t red = 0;
    std::int32_t green = 0;
    std::int32_t blue = 0;
    std::int32_t alpha = 255;
};
static_assert(sizeof(EX_PdfGradientStop) == 20, "the stop table holds 20-byte entries");

// The PDF library's entry points, in the order in which they are resolved; the PDF export
// of a drawing uses 17 of them. Handles are the library's opaque 32-bit values (0: none);
// coordinates are page points, origin top left, y down. A library is usable only when every
// entry is present. A plain table of functions; the library behind it keeps the documents.
struct EX_PdfLibrary {
    using Handle = std::int32_t;
    using Unused = int (*)();

    // Number of entry points a library must export.
    static constexpr int kEntryCount = 37;
    // Their names, in the order of the members below.
    static const std::array<const char*, kEntryCount> kEntryNames;

    int (*setfillcolor)(Handle page, int red, int green, int blue, int alpha) = nullptr;
    int (*setlinecolor)(Handle page, int red, int green, int blue, int alpha) = nullptr;
    int (*setlinestart)(Handle page, int x, int y) = nullptr;
    int (*addlinesegment)(Handle page, int x, int y) = nullptr;
    int (*addcubiccurvesegment)(Handle page, int x, int y, int control1x, int control1y, int control2x,
                                int control2y) = nullptr;
    int (*closeline)(Handle page) = nullptr;
    Unused rectangle = nullptr;
    int (*endline)(Handle page) = nullptr;
    int (*strokeline)(Handle page) = nullptr;
    int (*fillline)(Handle page) = nullptr;
    int (*setlinewidth)(Handle page, double width) = nullptr;
    int (*setlinecap)(Handle page, int cap) = nullptr;    // 0 butt, 1 round, 2 projecting square
    int (*setlinejoin)(Handle page, int join) = nullptr;  // 0 miter, 1 round, 2 bevel
    Unused setlinedash = nullptr;
    // kind: 0 linear, 1 radial; the name is NUL-terminated 8-bit text.
    int (*definegradientfill)(Handle document, Handle page, const char* name, int kind,
                              const EX_PdfGradientStop* stops, int count) = nullptr;
    // Fills the current path with the named gradient placed by the matrix (a, b, c, d, e, f)
    // from the gradient's unit space to the page.
    int (*fillwithgradient)(Handle page, const char* name, float a, float b, float c, float d, float e,
                            float f) = nullptr;
    // mediaBox: "[0 0 width height]" in points. Returns the page, 0 when none could be begun.
    Handle (*newpage)(Handle document, const char* mediaBox, int flags) = nullptr;
    // Finishes and closes the file: 1 when every page reached the file, 0 otherwise.
    int (*close)(Handle document) = nullptr;
    // path: 8-bit text; mode "w". Returns the document, 0 when the file cannot be opened.
    Handle (*open)(const char* path, const char* mode) = nullptr;
    Unused textbox = nullptr;
    Unused textboxalign = nullptr;
    Unused textboxrot = nullptr;
    Unused textboxrotalign = nullptr;
    Unused xmalloc = nullptr;
    Unused xrealloc = nullptr;
    Unused xfree = nullptr;
    Unused createfont = nullptr;
    Unused setfont = nullptr;
    Unused setfontsize = nullptr;
    Unused setfontmode = nullptr;
    Unused setcharacterspacing = nullptr;
    Unused setwordspacing = nullptr;
    Unused sethorizontalscaling = nullptr;
    Unused setleading = nullptr;
    Unused imagebox = nullptr;
    Unused imageboxmemoryfile = nullptr;
    Unused imageboxrawmemoryfile = nullptr;

    // Whether every entry point is present; missing receives the name of the first one
    // that is not (may be null).
    [[nodiscard]] bool IsComplete(const char** missing = nullptr) const noexcept;
};

// Loads the PDF library once per run: the program's own writer over Qt's PDF output. True
// when it is usable; a failure is reported on the standard output and tried again next time.
[[nodiscard]] bool EX_InitPdfLibrary();
[[nodiscard]] bool EX_PdfLibraryIsLoaded() noexcept;
// The loaded library's entry points; every entry is null while none is loaded.
[[nodiscard]] const EX_PdfLibrary& EX_GetPdfLibrary() noexcept;
// Puts another library in place of the loaded one (null unloads); returns the one replaced,
// null when none was loaded. For tests that record the calls; the table must outlive its use.
const EX_PdfLibrary* EX_SetPdfLibrary(const EX_PdfLibrary* library) noexcept;
