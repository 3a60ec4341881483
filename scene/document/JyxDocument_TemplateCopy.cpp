/*
 * Writes a project's template copy, thumbnail picture and colour list into its added-files folder
 * and records each one in the project file's index. One configuration flag guards the template
 * copy, another guards both the thumbnail and the colours. The index changes only in memory here.
 */
#include "scene/document/JyxDocument.h"

#include "scene/AS_SceneConfig.h"
#include "scene/document/JyxDocumentHost.h"

#include "scene/CAnimationSetObj.h"

#include "platform/UT_QtString.h"

#include <QtGui/QImage>

namespace {

constexpr int kThumbnailSize = 100;             // pixels, square
constexpr char16_t kTemplateExtension[] = u".kwy";
constexpr char16_t kThumbnailExtension[] = u".png";
constexpr char16_t kColorsFileName[] = u"colors.xml";

}  // namespace

void JyxDocument::WriteTemplateCopy() {
    if (!m_project) return;
    const UT_String added = m_projectFile.GetAddedFilesFolder();
    if (added.empty()) return;
    const UT_String& name = m_project->GetName();

    if (AS_SceneConfig::GetFlag(AS_SceneConfig::Flag::TemplateCopy)) {
        const UT_String path = added + name + kTemplateExtension;
        if (Host().WriteTemplateFile(*m_project, path)) (void)m_projectFile.SetTemplateFile(path);
    }
    if (!AS_SceneConfig::GetFlag(AS_SceneConfig::Flag::Thumbnail)) return;

    QImage canvas(kThumbnailSize, kThumbnailSize, QImage::Format_ARGB32);
    // A new QImage holds uninitialised pixels; without the fill, whatever the rendering leaves
    // untouched would show as noise.
    canvas.fill(qRgba(255, 255, 255, 255));
    (void)Host().RenderThumbnail(*m_project, canvas);
    const UT_String thumbnail = added + name + kThumbnailExtension;
    // Recording needs an existing readable file, so it follows the save.
    if (canvas.save(UT_QStringFromWString(thumbnail), "PNG")) (void)m_projectFile.SetThumbnailFile(thumbnail);

    const UT_String colors = added + kColorsFileName;
    if (Host().ExportColors(colors)) (void)m_projectFile.AddFile(RUX_PrjFile::kColorsId, colors);
}
