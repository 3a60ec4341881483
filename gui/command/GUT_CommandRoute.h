#pragma once
#include <cstddef>
#include <vector>

class QObject;
struct GUT_CmdUI;

// The walk along which a command slot is sought. With a named target, that object is the only
// candidate. Otherwise the walk starts at the widget that last had the keyboard focus and
// visits each object, then the delegates it names through its slots "GetDelegate(QObject**)"
// and "GetDelegates(QObjectList*)", in that order (a delegate's own parents and delegates are
// not visited), then its parent; after the
// top-level window come the command document, the application and last the scene's command
// target (the exposure sheet) with the delegates it names, so that a command of the scene reaches
// it whichever view has the focus when no object nearer the focus takes it. Without a focus widget the walk starts at the
// document, without a document at the application. A text field on the
// walk takes undo and redo only while it has typing of its own to take back; otherwise they go
// on to the next candidate (the project's history, through the document). A short-lived value:
// build it, read Current(), call Next() until Current() is null. GUI thread only.
class GUT_CommandRoute {
public:
    explicit GUT_CommandRoute(QObject* namedTarget);

    // The delegate being visited, else the current object; null when the walk has ended.
    [[nodiscard]] QObject* Current() const noexcept;
    void Next();

private:
    QObject* m_current = nullptr;
    std::vector<QObject*> m_delegates;  // those of m_current, once asked
    std::size_t m_delegateIndex = 0;
    bool m_delegatesAsked = false;
    bool m_named = false;
    bool m_atSceneTarget = false;  // the last candidate: the walk ends after it
};

// Runs the command on the first object of the route that has its slot; nothing when none has
// it. Exceptions of the slot, and the one for a slot that cannot be called without arguments,
// reach the caller.
void GUT_RouteCommand(QObject* namedTarget, const char* command);

// Fills the record from the first object of the route that has the command slot: enabled, then
// that object's enabler (when it has one) is called with the record. A text field that takes
// undo or redo names the plain command ("Undo", "Redo") in the record's text. When no object
// has the command the record is left as it is, so a fresh record shows the command disabled.
void GUT_RouteEnabler(QObject* namedTarget, const char* command, const char* enabler, GUT_CmdUI* ui);
// The same with the enabler derived from the command.
void GUT_RouteEnablerForSlot(QObject* namedTarget, const char* command, GUT_CmdUI* ui);

// The document visited after the top-level window and before the application; null for none.
// Forgotten by itself when the document is destroyed.
void GUT_SetCommandDocument(QObject* document);
[[nodiscard]] QObject* GUT_GetCommandDocument();

// The scene's command target, visited after the application, then its delegates (not its
// parents); null for none. Forgotten by itself when the object is destroyed.
void GUT_SetSceneCommandTarget(QObject* target);
[[nodiscard]] QObject* GUT_GetSceneCommandTarget();
