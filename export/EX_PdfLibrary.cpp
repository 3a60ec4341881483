/*
 * Checks the table of PDF functions supplied by the backend and hands it out to the rest of the
 * program. The one piece of shared state is a pointer to the table in use. EX_InitPdfLibrary sets
 * it once IsComplete has passed, EX_SetPdfLibrary swaps it without that check, and
 * EX_GetPdfLibrary reads it, falling back to a table of null entries.
 */
#include "export/EX_PdfLibrary.h"

#include "export/EX_PdfBackend.h"

#include <cstdio>

const std::array<const char*, EX_PdfLibrary::kEntryCount> EX_PdfLibrary::kEntryNames = {
    "panda_setfillcolor",     "panda_setlinecolor",    "panda_setlinestart",       "panda_addlinesegment",
    "panda_addcubiccurvesegment", "panda_closeline",   "panda_rectangle",          "panda_endline",
    "panda_strokeline",       "panda_fillline",        "panda_setlinewidth",       "panda_setlinecap",
    "panda_setlinejoin",      "panda_setlinedash",     "panda_definegradientfill", "panda_fillwithgradient",
    "panda_newpage",          "panda_close",           "panda_open",               "panda_textbox",
    "panda_textboxalign",     "panda_textboxrot",      "panda_textboxrotalign",    "panda_xmalloc",
    "panda_xrealloc",         "panda_xfree",           "panda_createfont",         "panda_setfont",
    "panda_setfontsize",      "panda_setfontmode",     "panda_setcharacterspacing", "panda_setwordspacing",
    "panda_sethorizontalscaling", "panda_setleading",  "panda_imagebox",           "panda_imageboxmemoryfile",
    "panda_imageboxrawmemoryfile"};

namespace {

const EX_PdfLibrary* s_pdfLoadedLibrary = nullptr;

// The library the program ships: its own writer, always complete.
constexpr char kPdfLibraryName[] = "libpanda";

}  // namespace

bool EX_PdfLibrary::IsComplete(const char** missing) const noexcept {
    // The order has to match kEntryNames, because the index of a false value picks the name to
    // report: a null setlinestart gives index 2 and so "panda_setlinestart". A member left out of
    // this list would leave the last value false and make every library count as incomplete.
    const bool present[kEntryCount] = {
        setfillcolor != nullptr,   setlinecolor != nullptr,   setlinestart != nullptr,
        addlinesegment != nullptr, addcubiccurvesegment != nullptr, closeline != nullptr,
        rectangle != nullptr,      endline != nullptr,        strokeline != nullptr,
        fillline != nullptr,       setlinewidth != nullptr,   setlinecap != nullptr,
        setlinejoin != nullptr,    setlinedash != nullptr,    definegradientfill != nullptr,
        fillwithgradient != nullptr, newpage != nullptr,      close != nullptr,
        open != nullptr,           textbox != nullptr,        textboxalign != nullptr,
        textboxrot != nullptr,     textboxrotalign != nullptr, xmalloc != nullptr,
        xrealloc != nullptr,       xfree != nullptr,          createfont != nullptr,
        setfont != nullptr,        setfontsize != nullptr,    setfontmode != nullptr,
        setcharacterspacing != nullptr, setwordspacing != nullptr, sethorizontalscaling != nullptr,
        setleading != nullptr,     imagebox != nullptr,       imageboxmemoryfile != nullptr,
        imageboxrawmemoryfile != nullptr};
    for (int i = 0; i < kEntryCount; ++i) {
        if (present[i]) continue;
        if (missing != nullptr) *missing = kEntryNames[static_cast<std::size_t>(i)];
        return false;
    }
    return true;
}

bool EX_InitPdfLibrary() {
    // A table put in by EX_SetPdfLibrary counts as loaded too, so it is kept and the backend is
    // not asked.
    if (s_pdfLoadedLibrary != nullptr) return true;
    const EX_PdfLibrary& library = EX_GetPdfBackend();
    const char* missing = nullptr;
    if (!library.IsComplete(&missing)) {
        std::printf("PDF export failed.... could not initialize pdf exporter (%s) %s\n", kPdfLibraryName,
                    missing != nullptr ? missing : "");
        std::fflush(stdout);
        return false;
    }
    // Set only after the check; a failed try leaves the pointer null, so EX_PdfLibraryIsLoaded
    // stays false.
    s_pdfLoadedLibrary = &library;
    return true;
}

bool EX_PdfLibraryIsLoaded() noexcept { return s_pdfLoadedLibrary != nullptr; }

const EX_PdfLibrary& EX_GetPdfLibrary() noexcept {
    // Callers get a valid reference even with nothing loaded, but they must not call through it
    // then, as its entries are null.
    static const EX_PdfLibrary kNone;
    return s_pdfLoadedLibrary != nullptr ? *s_pdfLoadedLibrary : kNone;
}

const EX_PdfLibrary* EX_SetPdfLibrary(const EX_PdfLibrary* library) noexcept {
    const EX_PdfLibrary* previous = s_pdfLoadedLibrary;
    // Handing the returned pointer back in later restores the earlier state, null included.
    s_pdfLoadedLibrary = library;
    return previous;
}
