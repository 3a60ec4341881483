#pragma once

struct EX_PdfLibrary;

// The program's own PDF library: every entry point of EX_PdfLibrary, writing through Qt's
// PDF output (QPdfWriter at 72 dots per inch, zero margins, so one unit is one point).
// Paths are filled with the non-zero winding rule; a line width of 0 is the thinnest line
// the reader can show. The text, font and image entries do nothing and answer 0. GUI thread
// only; documents live from "open" to "close".
[[nodiscard]] const EX_PdfLibrary& EX_GetPdfBackend();
