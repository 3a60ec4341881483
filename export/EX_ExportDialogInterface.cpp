/*
 * Collects what each exporter offers once, at construction, so a derived dialog can pick from
 * stored lists, and later builds the render range from the stored project and start frame.
 */
#include "export/EX_ExportDialogInterface.h"

#include "commands/SPO_SettingsMgr.h"
#include "scene/AS_RenderRange.h"
#include "scene/CAnimationSetObj.h"
#include "scene/DS_BkgAutoExtention.h"

#include <algorithm>

EX_ExportDialogInterface::EX_ExportDialogInterface(const std::vector<EX_ExporterBase*>& exporters,
                                                   CAnimationSetObj* project, const SPO_SettingsMgr* settings)
    : m_project(project) {
    for (EX_ExporterBase* exporter : exporters) {
        EX_ExporterFormats entry;
        entry.exporter = exporter;
        // A null exporter still gets an entry, with no formats, so entries keep the indexes of the
        // caller's list.
        if (exporter != nullptr) exporter->GetFormats(entry.formats);
        m_formats.push_back(std::move(entry));
    }
    // The setting counts frames from 0 and the dialog from 1: 4 becomes 5, and -3 is raised to 1.
    if (settings != nullptr) m_startFrame = std::max(settings->GetPlaybackStartFrame() + 1, 1);
}

EX_ExportDialogInterface::~EX_ExportDialogInterface() = default;

void EX_ExportDialogInterface::FillRenderRange(AS_RenderRange& range) const {
    // The end is the animation's whatever the playback range says.
    CDopeSheetObj* scene = m_project != nullptr ? m_project->GetCurrentScene() : nullptr;
    const std::int32_t end = m_project != nullptr ? DS_BkgAutoExtention::GetInstance().GetAnimationEnd(scene) : 0;
    range.Setup(m_project, true, m_startFrame, end + 1);
}
