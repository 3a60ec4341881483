#pragma once
#include "platform/UT_String.h"

#include <cstdint>

// Start-up of the media layer: its libraries are opened once per process, from any thread.

// The lowest version the checks accept.
inline constexpr std::int32_t kQT_RequiredVersion = 0x4100000;

// The first successful call opens the media libraries and returns 0; a failure returns its
// QT_Exception code and the next call tries again. Every later call only touches the
// libraries and returns 0. Throws nothing.
[[nodiscard]] int QT_InitializeOnce();
// How often the libraries were opened in this process: 0 or 1.
[[nodiscard]] int QT_GetOpenCount() noexcept;
// After the initialisation, the libraries' version word (major version in the top byte);
// 0 when they cannot be opened.
[[nodiscard]] std::int32_t QT_GetVersion();
// Whether the image settings of an export have anything to offer: at least one image writer
// is installed.
[[nodiscard]] bool QT_HasImageCompressionDialog();
// At least one image reader is installed.
[[nodiscard]] bool QT_HasImageImporter();
// The application's start-up check: initialisation, then the image writers, the version and
// the image readers. A failure shows the critical message "ID_QUICKTIME_NOT_INSTALLED" (the
// libraries cannot be opened) or "ID_QUICKTIME_NOT_FULL" (something is missing) and throws
// std::runtime_error "no quicktime". GUI thread.
void QT_CheckAtStartUp();
// Shows the localised "IDS_QT_INIT_ERROR", a format, with the detail as its argument, as a
// warning with the default title.
void QT_ShowInitError(const UT_String& detail);
