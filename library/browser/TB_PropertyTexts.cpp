#include "library/browser/TB_PropertyTexts.h"

#include "library/browser/TB_PropertyDialog.h"
#include "library/TB_PlumvaleTemplate.h"
#include "library/TB_TemplateFile.h"
#include "library/TB_TemplateNode.h"

#include "commands/DD_DragObject.h"
#include "scene/CAnimationSetObj.h"
#include "scene/TB_Node.h"

#include "platform/UT_QtString.h"

#include <QtCore/QDateTime>

#include <algorithm>
#include <cstdint>

#include <memory>

namespace {

constexpr char kUnknownLink[] = "unknown link";
constexpr char kModifiedFormat[] = "dd/MM/yyyy";
constexpr int kBlanksPerLevel = 2;

void fillTemplateDetails(TB_PropertyDialog& dialog, TB_PlumvaleTemplate& node) {
    std::unique_ptr<DD_DragLevelList> levels;
    std::unique_ptr<DD_DragLevelDescriptorList> descriptors;
    std::unique_ptr<DD_DragBmpList> files;
    std::int32_t version = 0;
    node.ReadContents(levels, descriptors, files, version);
    // Without either list there is nothing to show; the table stays empty, as the caller has
    // cleared it just before.
    if (levels == nullptr || descriptors == nullptr) return;
    for (std::int32_t i = 0; i < descriptors->Count(); ++i) {
        const DD_DragLevelDescriptor* descriptor = descriptors->LevelAt(i);
        if (descriptor == nullptr) continue;
        dialog.AddDetail(TB_GetPropertyDetailText(UT_QStringFromWString(TB_GetLevelDescriptorKindText(*descriptor)),
                                                  descriptor->GetDepth()),
                         TB_GetPropertyDetailFrames(*descriptor));
    }
}

}  // namespace

QString TB_GetPropertyModifiedText(std::int64_t time) {
    if (time == TB_TemplateNode::kUnknownTime) return {};
    // The day comes first: 86400 gives "02/01/1970" where local time is UTC.
    return QDateTime::fromSecsSinceEpoch(time).toString(QString::fromLatin1(kModifiedFormat));
}

QString TB_GetPropertySourceText(const TB_Node& node, const CAnimationSetObj* project) {
    if (node.GetSourceId().IsZero()) return {};
    // The id is known to be set here, so a null result means a broken link or no project, not a
    // node without a source.
    const TB_Node* source = project != nullptr ? project->FindMedia(node.GetSourceId()) : nullptr;
    return source != nullptr ? UT_QStringFromWString(source->GetPath()) : QString::fromLatin1(kUnknownLink);
}

QString TB_GetPropertyDetailText(const QString& kindText, std::int32_t depth) {
    // Depth 3 gives 2 levels and so 4 blanks before the kind text.
    const int levels = depth > 1 ? depth - 1 : 0;
    return QString(levels * kBlanksPerLevel, QLatin1Char(' ')) + kindText;
}

std::int32_t TB_GetPropertyDetailFrames(const DD_DragLevelDescriptor& descriptor) {
    // Added in 64 bits, so that long runs cannot overflow before the clamp. Runs of 12 and 8
    // frames give 20; a sum above INT32_MAX gives INT32_MAX, a negative one 0.
    std::int64_t frames = 0;
    for (std::int32_t k = 0; k < descriptor.RunCount(); ++k) frames += descriptor.GetRun(k).second;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(frames, 0, std::int64_t{INT32_MAX}));
}

void TB_FillPropertyDialog(TB_PropertyDialog& dialog, TB_Node* node, const CAnimationSetObj* project,
                           const QPixmap& picture) {
    if (node == nullptr) {
        // The seven text setters share one signature, so a single loop over member pointers
        // empties them all.
        for (void (TB_PropertyDialog::*set)(const QString&) :
             {&TB_PropertyDialog::SetArtist, &TB_PropertyDialog::SetCopyright, &TB_PropertyDialog::SetName,
              &TB_PropertyDialog::SetType, &TB_PropertyDialog::SetVersion, &TB_PropertyDialog::SetModified,
              &TB_PropertyDialog::SetSource})
            (dialog.*set)(QString());
        dialog.SetSize(0);
        dialog.ClearDetails();
        dialog.SetPicture(QPixmap());
        return;
    }
    // Either cast gives null for a node of another class, which leaves the date or the version
    // empty.
    auto* item = dynamic_cast<TB_TemplateNode*>(node);
    auto* plumvale = dynamic_cast<TB_PlumvaleTemplate*>(node);
    dialog.SetArtist(UT_QStringFromWString(node->GetAuthor()));
    dialog.SetCopyright(UT_QStringFromWString(node->GetCopyright()));
    dialog.SetName(UT_QStringFromWString(node->GetName()));
    dialog.SetSize(node->GetDataSize());
    dialog.SetType(UT_QStringFromWString(node->GetKindText()));
    dialog.SetModified(item != nullptr ? TB_GetPropertyModifiedText(item->GetModificationTime()) : QString());
    dialog.SetVersion(plumvale != nullptr ? QString::fromStdString(plumvale->GetVersionText()) : QString());
    dialog.SetSource(TB_GetPropertySourceText(*node, project));
    // AddDetail only appends, so the rows of the node shown before have to go first, even when the
    // new node has none.
    dialog.ClearDetails();
    if (plumvale != nullptr) fillTemplateDetails(dialog, *plumvale);
    dialog.SetPicture(picture);
}
