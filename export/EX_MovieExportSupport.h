#pragma once
#include "sound/MMX_TrackSource.h"

#include "platform/QT_MovieExport.h"
#include "platform/UT_String.h"

#include <cstdint>
#include <memory>

class UT_Progress;

// The steps the exporters that write through a movie-export component share.

// An open movie-export component of the media layer, as the export sources see it.
class EX_MovieExportComponent final : public MMX_MovieExportComponent {
public:
    explicit EX_MovieExportComponent(std::unique_ptr<QT_MovieExportComponent> component) noexcept
        : m_component(std::move(component)) {}

    [[nodiscard]] std::int32_t GetSettingsAsAtomContainer(QT_AtomContainer& settings) override {
        return m_component->GetSettingsAsAtomContainer(settings);
    }
    [[nodiscard]] QT_MovieExportComponent& Get() const noexcept { return *m_component; }

private:
    std::unique_ptr<QT_MovieExportComponent> m_component;
};

// Opens the first component that exports from data procedures with the subtype; throws
// QT_Exception (kNullResult) when there is none.
[[nodiscard]] std::unique_ptr<EX_MovieExportComponent> EX_OpenMovieExportComponent(std::uint32_t subtype);

// The preference value of a subtype's settings in group "ExportQuickTime": the code's four
// bytes lowest first ('grex' is "xerg").
[[nodiscard]] UT_String EX_SettingsValueName(std::uint32_t subtype);
// Hands the saved settings of the subtype to the component; false when there are none or
// the component refuses them.
[[nodiscard]] bool EX_LoadSavedSettings(QT_MovieExportComponent& component, std::uint32_t subtype);
// Stores the component's current settings under the subtype; failures are ignored.
void EX_SaveSettings(const QT_MovieExportComponent& component, std::uint32_t subtype);

// The pixel depth of 'vide' / 'sptl', or the default without that atom.
[[nodiscard]] std::int32_t EX_GetSettingsDepth(const QT_AtomContainer& settings, std::int32_t defaultDepth);
// Replaces the depth of 'vide' / 'sptl' when the atom exists.
void EX_SetSettingsDepth(QT_AtomContainer& settings, std::int32_t depth);

// The progress procedure of a component over a progress window (none: no procedure): message
// 0 sets the range 0 to 65536, message 1 sets the fraction done and answers -128 once cancel
// was pressed; every call first lets the window process its events.
[[nodiscard]] QT_MovieProgressProc EX_MovieExportProgress(UT_Progress* progress);
