#pragma once
#include <QtCore/QByteArray>

class QObject;

// Command and enabler slots are named by their signature in Qt's coded form: the slot code
// character '1' (what the SLOT macro puts in front) followed by the signature exactly as
// declared, with no normalisation: "1OnFileNew()", "1GetDelegate(QObject**)". A command slot
// takes no argument; its enabler takes one GUT_CmdUI*.

inline constexpr char kSlotCodeChar = '1';

// The coded enabler signature of a coded command signature; empty for an empty one.
// "GUT_CmdUI*" goes in front of the closing parenthesis. A name of more than three letters that
// begins with On or Do (either case) followed by anything but a lower-case letter gets Update
// behind those two letters (OnShowHideGrid() -> OnUpdateShowHideGrid(GUT_CmdUI*)); any other
// name gets Update in front when it begins with an upper-case letter (ExportTemplate() ->
// UpdateExportTemplate(GUT_CmdUI*)), otherwise update in front with its first letter
// upper-cased (paste() -> updatePaste(GUT_CmdUI*)).
[[nodiscard]] QByteArray GUT_DeriveEnablerName(const QByteArray& slot);

// True when the object is not null, the signature is coded and the object's meta-object has a
// slot of exactly that signature (signals and other methods do not count).
[[nodiscard]] bool GUT_HasSlot(const QObject* object, const char* slot);

// Call a slot by name, synchronously, with no argument, with one pointer argument (its type
// name is the text between the parentheses of the signature) or with one bool. A null object
// or signature does nothing. When no slot of that name takes those arguments they throw
// std::invalid_argument with the text "<Class>::<slot> slot not reconized" (the slot's name;
// for the bool form its whole signature). Callers that start a command from the event loop
// catch it.
void GUT_InvokeSlot(QObject* object, const char* slot);
void GUT_InvokeSlotWithPointer(QObject* object, const char* slot, void* pointer);
void GUT_InvokeSlotWithBool(QObject* object, const char* slot, bool value);
