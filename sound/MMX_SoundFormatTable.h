#pragma once
#include "platform/UT_String.h"

#include <map>
#include <set>
#include <string>

// The sound kinds the program reads: format name (ordered by byte value) to its lower-case
// file extensions without the dot. Built once, on first use; lives until exit.
using MMX_SoundFormatTable = std::map<std::string, std::set<std::string>>;

[[nodiscard]] const MMX_SoundFormatTable& MMX_GetSoundFormatTable();
// Unless target is the table itself, empties it and copies every entry in; true.
bool MMX_CopySoundFormatTable(MMX_SoundFormatTable& target);
// Whether the extension (no dot, any case) names a sound file: one of the table's, or
// "mov" and "moov", whose sound track is read.
[[nodiscard]] bool MMX_IsSoundExtension(const UT_String& extension);
// The open-file filter of the sound-import dialogs, in the syntax of Qt's file dialogs: every
// pattern of the table under "IDS_MMX_SUPPORTED_FORMATS", one entry per format, and last
// "IDS_MMX_ALL_FILES (*)"; the default extension is "wav". False only for an empty table.
bool MMX_BuildSoundOpenFilter(UT_String& defaultExtension, UT_String& filter);
// The MIME type of the file's kind, by the extension after the path's last "." (any case);
// false for a path without one or whose only "." is its first character, and for a kind
// the program does not read.
[[nodiscard]] bool MMX_FindMovieImportMIMEType(const UT_String& path, std::string& mimeType);
