#pragma once
#include "export/EX_ExporterBase.h"

#include "platform/PL_FileSpec.h"
#include "platform/UT_String.h"

#include <cstdint>
#include <vector>

class AS_RenderRange;
class CAnimationSetObj;
class SPO_SettingsMgr;

// One exporter (not owned) and the formats it offered when the dialog was built.
struct EX_ExporterFormats {
    EX_ExporterBase* exporter = nullptr;
    std::vector<EX_FormatInfo> formats;
};

// What the export command asks of the dialog that chooses the target and the file. The
// exporters belong to the caller and outlive the dialog.
class EX_ExportDialogInterface {
public:
    // Lists the formats of every exporter, in the list's order. The start frame (from 1) is
    // the first frame of the project's playback range, at least 1; settings may be null.
    EX_ExportDialogInterface(const std::vector<EX_ExporterBase*>& exporters, CAnimationSetObj* project,
                             const SPO_SettingsMgr* settings);
    virtual ~EX_ExportDialogInterface();
    EX_ExportDialogInterface(const EX_ExportDialogInterface&) = delete;
    EX_ExportDialogInterface& operator=(const EX_ExportDialogInterface&) = delete;

    // Runs the dialog modally; true when a file was chosen.
    [[nodiscard]] virtual bool Exec() = 0;
    [[nodiscard]] virtual UT_String GetTitle() const = 0;
    [[nodiscard]] virtual UT_String GetAuthor() const = 0;

    void GetPath(PL_FileSpec& path) const { path = m_path; }
    // The current scene from the start frame to the end of the animation.
    void FillRenderRange(AS_RenderRange& range) const;
    [[nodiscard]] EX_ExporterBase* GetExporter() const noexcept { return m_exporter; }
    [[nodiscard]] std::int32_t GetFormatId() const noexcept { return m_formatId; }
    [[nodiscard]] std::int32_t GetFlags() const noexcept { return m_flags; }
    [[nodiscard]] std::int32_t GetStartFrame() const noexcept { return m_startFrame; }

protected:
    PL_FileSpec m_path;
    std::vector<EX_ExporterFormats> m_formats;
    CAnimationSetObj* m_project = nullptr;  // not owned
    std::int32_t m_startFrame = 1;
    EX_ExporterBase* m_exporter = nullptr;  // not owned; none until a file is chosen
    std::int32_t m_formatId = 0;
    std::int32_t m_flags = 0;
};

#include <QtCore/QObject>
Q_DECLARE_INTERFACE(EX_ExportDialogInterface, "org.plumvale.EX_ExportDialogInterface")
