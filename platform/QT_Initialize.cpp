/*
 * Opens the media libraries once per process and builds the version query and the start-up check
 * on that. QT_InitializeOnce runs the opening under one flag shared by all threads and turns a
 * failure into a return code. QT_GetVersion and QT_CheckAtStartUp go through it themselves, so
 * they need no earlier call.
 */
#include "platform/QT_Initialize.h"

#include "platform/QT_GraphicsExporter.h"
#include "platform/QT_GraphicsImporter.h"
#include "platform/QT_MediaFramework.h"
#include "platform/UT_FormatString.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandler.h"

#include <atomic>
#include <mutex>
#include <stdexcept>

namespace {

std::once_flag g_openFlag;
std::atomic<int> g_openCount{0};

// Leaves std::call_once so that the flag stays unset and the next call tries again.
struct OpenFailure {
    std::int32_t code;
};

void showCritical(const char* key) { UT_ShowMessage(UT_MessageKind::Critical, {}, UT_GetLocalizedString(key)); }

}  // namespace

int QT_InitializeOnce() {
    // Becomes true only in the call that did the opening; later callers, and threads that waited
    // for it, find it false and touch the libraries instead.
    bool openedNow = false;
    try {
        std::call_once(g_openFlag, [&openedNow] {
            if (const std::int32_t code = QT_MediaFramework::Open(); code != 0) throw OpenFailure{code};
            g_openCount.fetch_add(1);
            openedNow = true;
        });
    } catch (const OpenFailure& failure) {
        return failure.code;
    }
    if (!openedNow) QT_MediaFramework::Touch();
    return 0;
}

int QT_GetOpenCount() noexcept { return g_openCount.load(); }

std::int32_t QT_GetVersion() {
    if (QT_InitializeOnce() != 0) return 0;
    return QT_MediaFramework::GetVersion();
}

bool QT_HasImageCompressionDialog() { return !QT_GraphicsExporter::GetFormats().empty(); }

bool QT_HasImageImporter() { return !QT_GraphicsImporter::GetFormats().empty(); }

void QT_CheckAtStartUp() {
    if (QT_InitializeOnce() != 0) {
        showCritical("ID_QUICKTIME_NOT_INSTALLED");
        throw std::runtime_error("no quicktime");
    }
    // The versions compare as plain numbers because the major version sits in the top byte.
    if (!QT_HasImageCompressionDialog() || QT_GetVersion() < kQT_RequiredVersion || !QT_HasImageImporter()) {
        showCritical("ID_QUICKTIME_NOT_FULL");
        throw std::runtime_error("no quicktime");
    }
}

void QT_ShowInitError(const UT_String& detail) {
    UT_ShowWarning(UT_FormatWString(UT_GetLocalizedString("IDS_QT_INIT_ERROR"), detail));
}
