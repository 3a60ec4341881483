#include "gui/command/GUT_CommandRoute.h"

#include "gui/command/FocusSniffer.h"
#include "gui/command/GUT_SlotInvocation.h"

#include "platform/GUT_CmdUI.h"
#include "platform/UT_LocalizedString.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtGui/QTextDocument>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QTextEdit>
#include <QtWidgets/QWidget>

#include <cstring>
#include <vector>

namespace {

constexpr const char* kDelegateQuery = "1GetDelegate(QObject**)";
constexpr const char* kDelegatesQuery = "1GetDelegates(QObjectList*)";

// The delegates an object names, in its order: the one of "GetDelegate", then those of
// "GetDelegates"; the null ones are dropped.
std::vector<QObject*> delegatesOf(QObject* object) {
    std::vector<QObject*> delegates;
    if (GUT_HasSlot(object, kDelegateQuery)) {
        QObject* delegate = nullptr;
        GUT_InvokeSlotWithPointer(object, kDelegateQuery, &delegate);
        if (delegate != nullptr) delegates.push_back(delegate);
    }
    if (GUT_HasSlot(object, kDelegatesQuery)) {
        QObjectList named;
        GUT_InvokeSlotWithPointer(object, kDelegatesQuery, &named);
        for (QObject* delegate : named)
            if (delegate != nullptr) delegates.push_back(delegate);
    }
    return delegates;
}

QPointer<QObject>& commandDocument() {
    static QPointer<QObject> document;
    return document;
}

QPointer<QObject>& sceneCommandTarget() {
    static QPointer<QObject> target;
    return target;
}

constexpr const char* kUndoSlot = "undo()";
constexpr const char* kRedoSlot = "redo()";

// Whether a text field lets undo or redo go on along the route: it has the slot (its own text
// undo) but nothing typed of its own to take back, because the typing was committed (the panel
// wrote the value back, or Return finished it) or there was none. Then Edit > Undo and Redo
// reach the project's history while the field keeps the focus. Other commands and objects
// never pass on.
[[nodiscard]] bool passesOn(const QObject* candidate, const char* command) {
    const char* signature = command + 1;  // after the slot code character
    const bool undo = std::strcmp(signature, kUndoSlot) == 0;
    if (!undo && std::strcmp(signature, kRedoSlot) != 0) return false;
    if (const auto* line = qobject_cast<const QLineEdit*>(candidate))
        return undo ? !line->isUndoAvailable() : !line->isRedoAvailable();
    const QTextDocument* document = nullptr;
    if (const auto* text = qobject_cast<const QTextEdit*>(candidate)) document = text->document();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(candidate)) document = plain->document();
    if (document == nullptr) return false;
    return undo ? !document->isUndoAvailable() : !document->isRedoAvailable();
}

// The item text of undo or redo taken by a text field: the field acts on its own typing, so the
// item names no step of the project (the field has no enabler that would say so). Null for
// other commands and objects.
[[nodiscard]] const char* textFieldCommandText(const QObject* owner, const char* command) {
    if (qobject_cast<const QLineEdit*>(owner) == nullptr && qobject_cast<const QTextEdit*>(owner) == nullptr &&
        qobject_cast<const QPlainTextEdit*>(owner) == nullptr)
        return nullptr;
    const char* signature = command + 1;  // after the slot code character
    if (std::strcmp(signature, kUndoSlot) == 0) return "Undo";
    if (std::strcmp(signature, kRedoSlot) == 0) return "Redo";
    return nullptr;
}

// The first candidate that has the command slot and takes it, or null.
[[nodiscard]] QObject* findOwner(QObject* namedTarget, const char* command) {
    for (GUT_CommandRoute route(namedTarget); QObject* candidate = route.Current(); route.Next()) {
        if (GUT_HasSlot(candidate, command) && !passesOn(candidate, command)) return candidate;
    }
    return nullptr;
}

}  // namespace

GUT_CommandRoute::GUT_CommandRoute(QObject* namedTarget) {
    if (namedTarget != nullptr) {
        m_current = namedTarget;
        m_named = true;
        return;
    }
    m_current = GUT_GetFocusWidget();
    if (m_current == nullptr) m_current = GUT_GetCommandDocument();
    if (m_current == nullptr) m_current = QCoreApplication::instance();
}

QObject* GUT_CommandRoute::Current() const noexcept {
    return m_delegatesAsked && m_delegateIndex < m_delegates.size() ? m_delegates[m_delegateIndex] : m_current;
}

void GUT_CommandRoute::Next() {
    if (m_current == nullptr) return;
    if (m_named) {
        m_current = nullptr;
        return;
    }
    if (!m_delegatesAsked) {
        m_delegatesAsked = true;
        m_delegates = delegatesOf(m_current);
        m_delegateIndex = 0;
    } else {
        ++m_delegateIndex;
    }
    if (m_delegateIndex < m_delegates.size()) return;
    m_delegates.clear();
    m_delegatesAsked = false;
    m_delegateIndex = 0;
    if (m_atSceneTarget) {
        m_current = nullptr;
        return;
    }
    QObject* const application = QCoreApplication::instance();
    QObject* const document = GUT_GetCommandDocument();
    if (m_current == application) {
        m_current = GUT_GetSceneCommandTarget();
        m_atSceneTarget = true;
    } else if (m_current == document) {
        m_current = application;
    } else {
        m_current = m_current->parent();
        if (m_current == nullptr) m_current = document;
        if (m_current == nullptr) m_current = application;
    }
}

void GUT_RouteCommand(QObject* namedTarget, const char* command) {
    if (QObject* owner = findOwner(namedTarget, command)) GUT_InvokeSlot(owner, command);
}

void GUT_RouteEnabler(QObject* namedTarget, const char* command, const char* enabler, GUT_CmdUI* ui) {
    QObject* owner = findOwner(namedTarget, command);
    if (owner == nullptr || ui == nullptr) return;
    ui->enabled = true;
    if (GUT_HasSlot(owner, enabler))
        GUT_InvokeSlotWithPointer(owner, enabler, ui);
    else if (const char* text = textFieldCommandText(owner, command))
        ui->text = UT_GetLocalizedString(text);
}

void GUT_RouteEnablerForSlot(QObject* namedTarget, const char* command, GUT_CmdUI* ui) {
    if (command == nullptr) return;
    const QByteArray enabler = GUT_DeriveEnablerName(QByteArray(command));
    GUT_RouteEnabler(namedTarget, command, enabler.constData(), ui);
}

void GUT_SetCommandDocument(QObject* document) {
    commandDocument() = document;
}

QObject* GUT_GetCommandDocument() {
    return commandDocument().data();
}

void GUT_SetSceneCommandTarget(QObject* target) {
    sceneCommandTarget() = target;
}

QObject* GUT_GetSceneCommandTarget() {
    return sceneCommandTarget().data();
}
