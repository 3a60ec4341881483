#include "render/views/DD_DropReceiver.h"

#include "commands/DD_DragObject.h"
#include "commands/DD_DragSource.h"

#include "persistence/DB_Archive.h"
#include "persistence/DB_Exception.h"
#include "persistence/DB_MemFile.h"

#include "platform/UT_Command.h"

#include <QtCore/QMimeData>
#include <QtGui/QDragEnterEvent>
#include <QtGui/QDragMoveEvent>
#include <QtGui/QDropEvent>

std::unique_ptr<DD_DragObject> DD_DropSource::TakeDragObject() { return nullptr; }

// ---- The content of a toolkit drag.

std::unique_ptr<DD_StreamDropSource> DD_StreamDropSource::FromMimeData(const QMimeData* data) {
    const QString format = QString::fromLatin1(DD_DragSource::kMimeFormat);
    if (data == nullptr || !data->hasFormat(format)) return nullptr;
    const QByteArray bytes = data->data(format);
    if (bytes.isEmpty()) return nullptr;
    DD_RegisterDragTypes();
    DB_MemFile file;
    auto source = std::unique_ptr<DD_StreamDropSource>(new DD_StreamDropSource());
    try {
        file.Write(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        file.Rewind();
        DB_Archive archive(&file, true);
        archive.SetVersion(DD_DragObject::kVersion);
        source->m_object = DD_ReadDragObject(archive, source->m_options, false);
    } catch (const DB_Exception&) {
        return nullptr;
    }
    if (source->m_object == nullptr || source->m_object->GetLevelDescriptors() == nullptr) return nullptr;
    return source;
}

DD_StreamDropSource::~DD_StreamDropSource() = default;

std::unique_ptr<DD_DragObject> DD_StreamDropSource::TakeDragObject() { return std::move(m_object); }

std::string DD_StreamDropSource::GetLevelKindTags() const {
    const DD_DragLevelDescriptorList* descriptors = GetLevelDescriptorList();
    return descriptors != nullptr ? descriptors->GetKindTags() : std::string();
}

DD_DragLevelDescriptorList* DD_StreamDropSource::GetLevelDescriptorList() const {
    return m_object != nullptr ? m_object->GetLevelDescriptors() : nullptr;
}

std::unique_ptr<UT_Command> DD_StreamDropSource::BuildCommand(CDopeSheetObj* /*scene*/,
                                                              const DS_PasteOptions& /*options*/) {
    return nullptr;
}

// ---- The toolkit's drag events, turned into the receiver's calls.

namespace {

constexpr std::size_t kDropCopyFlag = 0;
constexpr std::size_t kDropMoveFlag = 1;
constexpr std::size_t kDropLinkFlag = 2;

Qt::DropAction DropActionOfFlag(std::size_t flag) {
    switch (flag) {
    case kDropCopyFlag: return Qt::CopyAction;
    case kDropMoveFlag: return Qt::MoveAction;
    default: return Qt::LinkAction;
    }
}

DD_DragMessage DropMessageOf(const QDropEvent& event) {
    DD_DragMessage message;
    const QPoint at = event.position().toPoint();
    message.x = at.x();
    message.y = at.y();
    const Qt::KeyboardModifiers keys = event.modifiers();
    message.control = keys.testFlag(Qt::ControlModifier);
    message.alt = keys.testFlag(Qt::AltModifier);
    message.shift = keys.testFlag(Qt::ShiftModifier);
    return message;
}

}  // namespace

Qt::DropAction DD_DropReceiver::ChooseAction(const DS_PasteOptions& options, bool control, bool alt) {
    const std::size_t asked = alt ? kDropLinkFlag : (control ? kDropCopyFlag : kDropMoveFlag);
    if (options.selectionFlags[asked]) return DropActionOfFlag(asked);
    for (std::size_t flag = 0; flag < options.selectionFlags.size(); ++flag)
        if (options.selectionFlags[flag]) return DropActionOfFlag(flag);
    return Qt::IgnoreAction;
}

class DD_DropReceiver::EventBridge : public QObject {
public:
    explicit EventBridge(DD_DropReceiver& receiver) : m_receiver(receiver) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::DragEnter: Enter(*static_cast<QDragEnterEvent*>(event)); return true;
        case QEvent::DragMove: Move(*static_cast<QDragMoveEvent*>(event), false); return true;
        case QEvent::DragLeave:
            if (m_source != nullptr) m_receiver.DragLeave();
            m_source.reset();
            return true;
        case QEvent::Drop: Drop(*static_cast<QDropEvent*>(event)); return true;
        default: return QObject::eventFilter(watched, event);
        }
    }

private:
    void Enter(QDragEnterEvent& event) {
        m_source = DD_StreamDropSource::FromMimeData(event.mimeData());
        if (m_source == nullptr) {
            event.ignore();
            return;
        }
        Move(event, true);
        event.accept();  // later moves may land where a drop is taken
    }

    // The options at the event's position; the event accepted with their action, if any.
    void Move(QDragMoveEvent& event, bool entering) {
        if (m_source == nullptr) {
            event.ignore();
            return;
        }
        const DD_DragMessage message = DropMessageOf(event);
        m_options = entering ? m_receiver.DragEnter(message, *m_source) : m_receiver.DragMove(message, *m_source);
        const Qt::DropAction action = ChooseAction(m_options, message.control, message.alt);
        if (action == Qt::IgnoreAction || !event.possibleActions().testFlag(action)) {
            event.ignore();
            return;
        }
        event.setDropAction(action);
        event.accept();
    }

    void Drop(QDropEvent& event) {
        std::unique_ptr<DD_StreamDropSource> source = std::move(m_source);
        if (source == nullptr) source = DD_StreamDropSource::FromMimeData(event.mimeData());
        if (source == nullptr) {
            event.ignore();
            return;
        }
        const DD_DragMessage message = DropMessageOf(event);
        const Qt::DropAction action = ChooseAction(m_options, message.control, message.alt);
        if (action == Qt::IgnoreAction || !event.possibleActions().testFlag(action)) {
            m_receiver.DragLeave();
            event.ignore();
            return;
        }
        DS_PasteOptions options = m_options;
        options.selectionFlags = {};
        options.selectionFlags[action == Qt::CopyAction ? kDropCopyFlag
                               : action == Qt::MoveAction ? kDropMoveFlag
                                                          : kDropLinkFlag] = true;
        m_receiver.m_performed = action;
        if (!m_receiver.Drop(options, *source) || m_receiver.m_performed == Qt::IgnoreAction) {
            event.ignore();
            return;
        }
        event.setDropAction(m_receiver.m_performed);
        event.accept();
    }

    DD_DropReceiver& m_receiver;
    std::unique_ptr<DD_StreamDropSource> m_source;
    DS_PasteOptions m_options;
};

DD_DropReceiver::DD_DropReceiver() = default;

DD_DropReceiver::~DD_DropReceiver() {
    if (m_bridge != nullptr && m_widget != nullptr) m_widget->removeEventFilter(m_bridge.get());
}

void DD_DropReceiver::AttachComponent(const DD_QtComponent& component) {
    QWidget* widget = component.GetWidget();
    if (m_bridge != nullptr && m_widget != nullptr) m_widget->removeEventFilter(m_bridge.get());
    AttachTo(widget);
    if (widget == nullptr) return;
    if (m_bridge == nullptr) m_bridge = std::make_unique<EventBridge>(*this);
    widget->installEventFilter(m_bridge.get());
    widget->setAcceptDrops(true);
}
