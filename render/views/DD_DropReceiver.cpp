/*
 * Wraps received drag data as a source that views can question, and gives drop receivers their
 * default answers. FromMimeData reads the head once; the kind and tag queries work from its
 * descriptor, while the content is reached through the object AttachDropData sets. BuildCommand
 * moves both into a command, so a source serves one drop. On the receiving side, GetAcceptance
 * weighs the descriptor tree against the registered kinds, and its 0 keeps the native receiver
 * from passing the drag on to the view.
 */
#include "render/views/DD_DropReceiver.h"

#include "render/views/DD_QtDropReceiver.h"

#include "commands/DD_DragFileDescriptor.h"
#include "commands/DD_DropAtCurrentCellCommand.h"
#include "commands/DD_DragObject.h"
#include "commands/DD_ExtractDragContents.h"
#include "commands/DD_NativeDragObject.h"

#include "scene/CAnimationSetObj.h"

#include "platform/UT_Command.h"

#include <QtCore/QMimeData>

std::unique_ptr<DD_DragObject> DD_DropSource::TakeDragObject() { return nullptr; }

// ---- A received drag.

std::unique_ptr<DD_StreamDropSource> DD_StreamDropSource::FromMimeData(const QMimeData* data) {
    if (data == nullptr) return nullptr;
    std::unique_ptr<DD_DragEnterData> head = DD_ReadDragEnter(*data);
    if (head == nullptr || head->descriptor == nullptr) return nullptr;
    // The constructor is private, which rules out std::make_unique here.
    auto source = std::unique_ptr<DD_StreamDropSource>(new DD_StreamDropSource());
    // The head must be in place before AttachDropData, which reads the version from it.
    source->m_head = std::move(head);
    source->AttachDropData(data);
    return source;
}

// Defined here because the header only declares DD_NativeDragObject, and deleting m_native needs
// the full class.
DD_StreamDropSource::~DD_StreamDropSource() = default;

void DD_StreamDropSource::AttachDropData(const QMimeData* data) {
    // Called at enter and again at the drop: the second call replaces the reader, so the content
    // comes from the drop's own data while the head stays the one read at enter.
    m_native = std::make_unique<DD_QtDragObject>(data, m_head->version);
}

DD_DropSource::Kind DD_StreamDropSource::GetKind() const {
    // The order decides when the descriptor yields several parts: levels win over external files,
    // and those over a single file. GetFileKindTags keeps the same order for the last two.
    const DD_DragContents parts = DD_ClassifyDescriptor(m_head->descriptor.get());
    if (parts.levelDescriptors != nullptr) return Kind::Levels;
    if (parts.externalFiles != nullptr) return Kind::ExternalFiles;
    if (parts.fileDescriptor != nullptr) return Kind::TemplateFile;
    return Kind::None;
}

std::string DD_StreamDropSource::GetLevelKindTags() const {
    const DD_DragLevelDescriptorList* descriptors = GetLevelDescriptorList();
    return descriptors != nullptr ? descriptors->GetKindTags() : std::string();
}

std::string DD_StreamDropSource::GetFileKindTags() const {
    const DD_DragContents parts = DD_ClassifyDescriptor(m_head->descriptor.get());
    if (parts.externalFiles != nullptr) return parts.externalFiles->GetTag();
    if (parts.fileDescriptor != nullptr) return parts.fileDescriptor->GetTag();
    return {};
}

DD_DragObjectDescriptor* DD_DropSource::GetDraggedDescriptor() const { return GetLevelDescriptorList(); }

DD_DragLevelDescriptorList* DD_StreamDropSource::GetLevelDescriptorList() const {
    return DD_ClassifyDescriptor(m_head->descriptor.get()).levelDescriptors;
}

std::unique_ptr<DD_DragObject> DD_StreamDropSource::TakeDragObject() {
    // Moving the descriptor out below is what marks the source as used: a second call finds it
    // null and stops here. Pointers obtained earlier from GetDescriptor then refer to something
    // this source no longer owns.
    if (m_head->descriptor == nullptr) return nullptr;
    return std::make_unique<DD_DragObject>(std::move(m_native), std::move(m_head->descriptor),
                                           std::move(m_head->dataObject));
}

std::unique_ptr<UT_Command> DD_StreamDropSource::BuildCommand(CDopeSheetObj* scene, const DS_PasteOptions& options) {
    CAnimationSetObj* project = GetCurrentAnimationSet();
    // These checks come before TakeDragObject, so a missing scene or project leaves the drag
    // object in the source instead of using it up.
    if (scene == nullptr || project == nullptr || GetKind() == Kind::None) return nullptr;
    std::unique_ptr<DD_DragObject> drag = TakeDragObject();
    if (drag == nullptr) return nullptr;
    return std::make_unique<DD_DropAtCurrentCellCommand>(project, scene, std::move(drag), options);
}

// ---- The receiver.

namespace {

// Counts of a descriptor tree against the accepted kinds.
struct AcceptanceCount {
    int total = 0;
    int exact = 0;
    int partial = 0;
};

void countDescriptor(const DD_DragObjectDescriptor& descriptor, const std::vector<const DD_DragObjectType*>& kinds,
                     AcceptanceCount& count) {
    // The two plain types are mere containers and stay out of the total. A plain list of two
    // levels counts 2, not 3, so it can still come out as all exact.
    if (descriptor.GetTypeName() != DD_DragObjectDescriptor::kTypeName &&
        descriptor.GetTypeName() != DD_DragObjectDescriptorList::kTypeName) {
        ++count.total;
        bool exact = false;
        for (const DD_DragObjectType* kind : kinds)
            if (descriptor.IsExactly(*kind)) {
                exact = true;
                break;
            }
        if (exact) {
            ++count.exact;
        } else {
            // Tried only after no kind matched exactly, and left at the first hit, so a descriptor
            // adds to exact or partial at most once, even when a kind is listed twice.
            for (const DD_DragObjectType* kind : kinds)
                if (descriptor.IsKindOf(*kind)) {
                    ++count.partial;
                    break;
                }
        }
    }
    // A list of a derived type is counted above as itself and its members are counted here too;
    // null members are skipped.
    if (const auto* list = dynamic_cast<const DD_DragObjectDescriptorList*>(&descriptor))
        for (std::int32_t i = 0; i < list->Count(); ++i)
            if (const DD_DragObjectDescriptor* member = list->At(i)) countDescriptor(*member, kinds, count);
}

}  // namespace

// The native receiver only stores the reference while it is built, so passing an object still
// under construction is fine.
DD_DropReceiver::DD_DropReceiver() : m_native(std::make_unique<DD_QtDropReceiver>(*this)) {}

DD_DropReceiver::DD_DropReceiver(const DD_Component& component) : DD_DropReceiver() { AttachComponent(component); }

DD_DropReceiver::~DD_DropReceiver() = default;

void DD_DropReceiver::AddAcceptedKind(const QString& className) {
    const QByteArray name = className.toLatin1();
    // The string view points into name, so name has to live until the lookup returns.
    if (const DD_DragObjectType* kind = DD_FindDragObjectType(std::string_view(name.constData(), static_cast<std::size_t>(name.size()))))
        AddAcceptedKind(*kind);
}

void DD_DropReceiver::AttachComponent(const DD_Component& component) {
    const auto* qtComponent = dynamic_cast<const DD_QtComponent*>(&component);
    // A component that is not a toolkit one clears the widget here, and the native receiver
    // likewise stops watching.
    AttachTo(qtComponent != nullptr ? qtComponent->GetWidget() : nullptr);
    m_native->AttachComponent(component);
}

DS_PasteOptions DD_DropReceiver::DragEnter(const DD_DragMessage& /*message*/, const DD_DropSource& /*source*/) {
    DS_PasteOptions options;
    // Link is off, so a drag with Alt held falls back in the negotiation to move, or to copy if
    // the source allows no move.
    options.selectionFlags = {true, true, false};
    return options;
}

// A view that answers only the enter answers every move the same way.
DS_PasteOptions DD_DropReceiver::DragMove(const DD_DragMessage& message, const DD_DropSource& source) {
    return DragEnter(message, source);
}

bool DD_DropReceiver::Drop(const DS_PasteOptions& /*options*/, DD_DropSource& /*source*/) { return false; }

int DD_DropReceiver::GetAcceptance(const DD_DragObjectDescriptor* descriptor) const {
    if (descriptor == nullptr) return 0;
    AcceptanceCount count;
    countDescriptor(*descriptor, m_kinds, count);
    if (count.exact == 0 && count.partial == 0) return 0;
    // With three counted descriptors, three exact give 1; two exact and one unrelated give 2, so a
    // mixed drag is still let through to the view.
    return count.exact == count.total ? 1 : 2;
}
