#pragma once
#include "platform/UT_String.h"

class DB_MemFile;

// The system clipboard for the program's own formats. An entry holds the byte 1 and then the
// bytes of a memory stream; it is stored under the format name (in the locale's character
// set, read as Latin-1) as its MIME type, and names compare exactly, case included. Entries
// may come from any other program, so a read takes only what the entry holds. Needs the GUI
// application; GUI thread only.
class PL_Clipboard {
public:
    // The byte that opens each entry of our formats.
    static constexpr char kPayloadMark = 1;

    // Replaces the whole clipboard with one entry: the mark and the stream's bytes from its
    // read position to its end (the read position moves to the end). False without a
    // clipboard or when the entry cannot be built.
    [[nodiscard]] static bool SetData(DB_MemFile& stream, const UT_String& format);
    // Appends the bytes after the mark of the format's entry to the stream. True whenever the
    // clipboard holds the format; an entry without the mark (empty, or written by another
    // program) is ignored. False without a clipboard or the format, or when the stream cannot
    // take the bytes (then it stays as it was).
    [[nodiscard]] static bool GetData(DB_MemFile& stream, const UT_String& format);
    [[nodiscard]] static bool HasFormat(const UT_String& format);

    // The format of motion-path points.
    [[nodiscard]] static UT_String GetSplinePointFormat();
};
