/*
 * Helps movie exporters work with an export component: opening it, keeping its settings in the
 * preferences between exports, reading or changing the depth inside a settings container, and
 * linking a progress window to the component's callback. Saving and loading meet through a value
 * name built from the subtype, so both must be given the same one.
 */
#include "export/EX_MovieExportSupport.h"

#include "platform/PR_Preferences.h"
#include "platform/QT_Exception.h"
#include "platform/UT_Progress.h"

#include <array>

namespace {

constexpr std::uint32_t kDepthVideoAtom = MMX_FourCC("vide");
constexpr std::uint32_t kDepthSpatialAtom = MMX_FourCC("sptl");
constexpr std::size_t kSpatialBytes = 14;
constexpr std::size_t kDepthOffset = 8;
constexpr std::int32_t kProgressStart = 0;
constexpr std::int32_t kProgressUpdate = 1;
constexpr int kProgressEnd = 65536;
const char16_t* const kSettingsGroup = u"ExportQuickTime";

}  // namespace

std::unique_ptr<EX_MovieExportComponent> EX_OpenMovieExportComponent(std::uint32_t subtype) {
    return std::make_unique<EX_MovieExportComponent>(QT_MovieExportComponent::Open(
        subtype, QT_MovieExportComponent::kExportsFromProcedures, QT_MovieExportComponent::kExportsFromProcedures));
}

// Takes the lowest byte first: 0x41424344 gives "DCBA". Another byte order would no longer find
// settings already stored.
UT_String EX_SettingsValueName(std::uint32_t subtype) {
    UT_String name;
    for (int shift = 0; shift < 32; shift += 8) name.push_back(static_cast<char16_t>((subtype >> shift) & 0xffu));
    return name;
}

bool EX_LoadSavedSettings(QT_MovieExportComponent& component, std::uint32_t subtype) {
    const std::string bytes = PR_Preferences::ReadHexString(kSettingsGroup, EX_SettingsValueName(subtype), {});
    // Nothing stored and bytes that cannot be turned into a container both end here or just below,
    // before the component is touched.
    if (bytes.empty()) return false;
    QT_AtomContainer settings;
    if (!QT_AtomContainerFromBytes(bytes, settings)) return false;
    return component.SetSettingsFromAtomContainer(settings) == 0;
}

void EX_SaveSettings(const QT_MovieExportComponent& component, std::uint32_t subtype) {
    try {
        QT_AtomContainer settings;
        // When the component cannot supply its settings, the stored ones stay as they were.
        if (component.GetSettingsAsAtomContainer(settings) != 0) return;
        (void)PR_Preferences::WriteHexString(kSettingsGroup, EX_SettingsValueName(subtype),
                                             QT_AtomContainerToBytes(settings));
    } catch (const std::exception&) {
        // The settings are only remembered; the export goes on without.
    }
}

std::int32_t EX_GetSettingsDepth(const QT_AtomContainer& settings, std::int32_t defaultDepth) {
    std::array<std::uint8_t, kSpatialBytes> spatial{};
    if (!QT_GetAtomData(settings, kDepthVideoAtom, kDepthSpatialAtom, spatial.size(), spatial.data())) return defaultDepth;
    // The depth is a signed 16-bit number, high byte first: bytes 0 and 32 give 32, and 255 and
    // 255 give -1.
    return static_cast<std::int16_t>((spatial[kDepthOffset] << 8) | spatial[kDepthOffset + 1]);
}

void EX_SetSettingsDepth(QT_AtomContainer& settings, std::int32_t depth) {
    std::array<std::uint8_t, kSpatialBytes> spatial{};
    // All 14 bytes are read first so that the other fields survive the write back; without this
    // atom the container is left unchanged.
    if (!QT_GetAtomData(settings, kDepthVideoAtom, kDepthSpatialAtom, spatial.size(), spatial.data())) return;
    spatial[kDepthOffset] = static_cast<std::uint8_t>((depth >> 8) & 0xff);
    spatial[kDepthOffset + 1] = static_cast<std::uint8_t>(depth & 0xff);
    QT_SetAtomData(settings, kDepthVideoAtom, kDepthSpatialAtom, spatial.size(), spatial.data());
}

QT_MovieProgressProc EX_MovieExportProgress(UT_Progress* progress) {
    if (progress == nullptr) return {};
    // The callback keeps the bare pointer, so the progress object must outlive it.
    return [progress](std::int32_t message, std::int32_t fraction) -> std::int32_t {
        // Pending events are handled first, so a click on cancel can be seen by the test below.
        progress->ProcessEvents();
        if (message == kProgressStart) {
            progress->SetRange(0, kProgressEnd, kProgressEnd);
        } else if (message == kProgressUpdate) {
            progress->SetValue(fraction);
            // Cancel is answered only on update messages; the others return 0 and let the export
            // go on.
            if (progress->WasCanceled()) return QT_MovieExportComponent::kUserCanceled;
        }
        return 0;
    };
}
