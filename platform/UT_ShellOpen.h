#pragma once
#include "platform/UT_String.h"

#include <functional>

class QUrl;

// Hands a web address or a local file to the desktop, which opens it with the program the
// user chose for it. Everything goes through one opener (QDesktopServices::openUrl unless a
// test installs another) as a URL: no text ever becomes a command line. GUI thread only.

// A text that begins "http://" or "https://" (exactly so) opens as that address when it is a
// valid URL; any other text is a local path and opens as a file URL only when it names an
// existing regular file. The working folder is accepted for the callers' sake and not used.
// True when the opener accepted the URL.
bool UT_ShellOpen(const UT_String& target, const UT_String& workingFolder = UT_String());
// Opens the path as a file URL; true when the opener accepted it (callers may ignore it).
bool UT_OpenLocalFile(const UT_String& path);

// True for a text that begins "http://" or "https://", case-sensitively.
[[nodiscard]] bool UT_IsWebAddress(const UT_String& text);

// Replaces the opener; an empty function puts the desktop's back.
using UT_UrlOpener = std::function<bool(const QUrl&)>;
void UT_SetUrlOpener(UT_UrlOpener opener);
