/*
 * Filters the drag events of one widget and turns them into calls on the owning DD_DropReceiver.
 * An enter reads the drag's head and asks the owner for its acceptance and options; a move
 * refreshes those options and negotiates an action; a drop negotiates again with the latest
 * options and hands the source over. m_entered, m_source and m_acceptance carry the drag between
 * events. The enter, move and drop handlers first ignore the event and accept it only at the end,
 * so an early return is a refusal.
 */
#include "render/views/DD_QtDropReceiver.h"

#include "render/views/DD_DropAction.h"

#include "commands/DD_DragObject.h"
#include "commands/DD_DragPayload.h"

#include <QtCore/QMimeData>
#include <QtGui/QDragEnterEvent>
#include <QtGui/QDragMoveEvent>
#include <QtGui/QDropEvent>
#include <QtGui/QGuiApplication>

#include <exception>

namespace {

DD_QtDropReceiver::KeyboardReader& keyboardReader() {
    // One reader shared by all receivers of the process. While it is empty, heldKeys asks Qt for
    // the keyboard's present state.
    static DD_QtDropReceiver::KeyboardReader reader;
    return reader;
}

Qt::KeyboardModifiers heldKeys() {
    const DD_QtDropReceiver::KeyboardReader& reader = keyboardReader();
    return reader ? reader() : QGuiApplication::queryKeyboardModifiers();
}

// The drag can be read: it carries the drag MIME type, or else files from outside.
bool isReadable(const QMimeData* data) {
    return data != nullptr &&
           (data->hasFormat(DD_GetDragMimeType()) || data->hasFormat(QString::fromLatin1(kDD_UriListMimeType)));
}

}  // namespace

DD_QtDropReceiver::DD_QtDropReceiver(DD_DropReceiver& owner) : DD_NativeDropReceiver(owner) {}

DD_QtDropReceiver::~DD_QtDropReceiver() {
    if (m_installed && m_widget != nullptr) m_widget->removeEventFilter(this);
}

void DD_QtDropReceiver::SetKeyboardReader(KeyboardReader reader) { keyboardReader() = std::move(reader); }

void DD_QtDropReceiver::AttachComponent(const DD_Component& component) {
    // The old widget's filter goes first; otherwise this receiver would keep getting drags from
    // two widgets.
    if (m_installed && m_widget != nullptr) m_widget->removeEventFilter(this);
    m_installed = false;
    const auto* qtComponent = dynamic_cast<const DD_QtComponent*>(&component);
    m_widget = qtComponent != nullptr ? qtComponent->GetWidget() : nullptr;
    if (m_widget == nullptr) return;
    m_widget->installEventFilter(this);
    m_widget->setAcceptDrops(true);
    m_installed = true;
}

bool DD_QtDropReceiver::eventFilter(QObject* /*watched*/, QEvent* event) {
    // A view that throws refuses the drag; the toolkit's event loop never sees the exception.
    try {
        switch (event->type()) {
            case QEvent::DragEnter: return OnDragEnter(*static_cast<QDragEnterEvent*>(event));
            case QEvent::DragMove: return OnDragMove(*static_cast<QDragMoveEvent*>(event));
            case QEvent::DragLeave: return OnDragLeave();
            case QEvent::Drop: return OnDrop(*static_cast<QDropEvent*>(event));
            default: return false;
        }
    } catch (const std::exception&) {
        Reset();
    } catch (...) {
        Reset();
    }
    // Reached only after an exception. Since Reset cleared m_entered, later moves and the drop are
    // refused too, until a new enter.
    event->ignore();
    return true;
}

void DD_QtDropReceiver::Reset() noexcept {
    m_entered = false;
    m_acceptance = 0;
    m_source.reset();
}

DD_DragMessage DD_QtDropReceiver::MessageAt(const QDropEvent& event) const {
    DD_DragMessage message;
    // The position is rounded to whole pixels: 10.6 becomes 11.
    const QPoint at = event.position().toPoint();
    message.x = at.x();
    message.y = at.y();
    const Qt::KeyboardModifiers keys = heldKeys();
    message.control = keys.testFlag(Qt::ControlModifier);
    message.alt = keys.testFlag(Qt::AltModifier);
    message.shift = keys.testFlag(Qt::ShiftModifier);
    // OnDragEnter sets m_source before it asks for a message, so the view's first message already
    // carries the drag values and id.
    if (m_source != nullptr) {
        const DD_DragEnterData& head = m_source->GetEnterData();
        message.minX = head.geometry[0];
        message.minY = head.geometry[1];
        message.minZ = head.geometry[2];
        message.maxX = head.geometry[3];
        message.maxY = head.geometry[4];
        message.maxZ = head.geometry[5];
        message.sourceId = head.sourceId;
    }
    return message;
}

bool DD_QtDropReceiver::OnDragEnter(QDragEnterEvent& event) {
    // Nothing of an earlier drag answers for this one.
    Reset();
    event.ignore();
    if (!isReadable(event.mimeData())) return true;
    // Unreadable bytes, or a uri-list without bytes, refuse the drag.
    m_source = DD_StreamDropSource::FromMimeData(event.mimeData());
    if (m_source == nullptr) return true;
    // Set even if the acceptance turns out to be 0: the leave event is then still consumed here,
    // though the owner is not told of it.
    m_entered = true;
    m_sourceOptions = m_source->GetStreamOptions();
    m_acceptance = m_owner.GetAcceptance(m_source->GetDescriptor());
    if (m_acceptance == 0) return true;
    m_targetOptions = m_owner.DragEnter(MessageAt(event), *m_source);
    event.acceptProposedAction();
    // Replaces the proposed action with the one the keys ask for. Nothing is negotiated yet; that
    // starts with the first move.
    event.setDropAction(DD_ToQtDropAction(DD_RequestedDropAction(heldKeys())));
    event.accept();
    return true;
}

bool DD_QtDropReceiver::OnDragMove(QDragMoveEvent& event) {
    event.ignore();
    if (!m_entered || m_source == nullptr || !isReadable(event.mimeData()) || m_acceptance == 0) return true;
    // The fresh answer is stored because OnDrop negotiates with it and does not ask the view
    // again.
    m_targetOptions = m_owner.DragMove(MessageAt(event), *m_source);
    std::int32_t action = DD_RequestedDropAction(heldKeys());
    if (!DD_NegotiateDropAction(action, m_sourceOptions, m_targetOptions)) return true;
    event.acceptProposedAction();
    event.setDropAction(DD_ToQtDropAction(action));
    event.accept();
    return true;
}

bool DD_QtDropReceiver::OnDragLeave() {
    // Without a drag under way, the leave event goes on to the widget itself.
    if (!m_entered) return false;
    m_entered = false;
    if (m_acceptance != 0) m_owner.DragLeave();
    return true;
}

bool DD_QtDropReceiver::OnDrop(QDropEvent& event) {
    event.ignore();
    if (!m_entered || m_source == nullptr || !isReadable(event.mimeData())) return true;
    m_entered = false;
    // Taking the source into a local ends the drag's state before the view runs: whatever Drop
    // does, a further move or drop finds no source and is refused.
    std::unique_ptr<DD_StreamDropSource> source = std::move(m_source);
    source->AttachDropData(event.mimeData());
    if (m_acceptance == 0) return true;
    std::int32_t action = DD_RequestedDropAction(heldKeys());
    // With a move asked, a source allowing copy only and a target allowing both, action goes from
    // 2 to 1, and the view gets options with just the copy flag set.
    if (!DD_NegotiateDropAction(action, m_sourceOptions, m_targetOptions)) return true;
    const DS_PasteOptions agreed = DD_AgreeDropOptions(m_sourceOptions, m_targetOptions, action);
    // Must precede Drop: it is the default that the view may overwrite from within Drop, and it
    // clears what an earlier drop reported.
    m_owner.ReportPerformedAction(DD_ToQtDropAction(action));
    // A drop the view refuses, or one it reports as taking no action, leaves the source
    // nothing to record.
    if (!m_owner.Drop(agreed, *source) || m_owner.GetPerformedAction() == Qt::IgnoreAction) return true;
    // Tells the drag's source what really happened, which may differ from the negotiated action.
    event.setDropAction(m_owner.GetPerformedAction());
    event.accept();
    return true;
}
