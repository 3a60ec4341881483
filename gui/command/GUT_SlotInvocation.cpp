/*
 * Turns a coded slot signature into a run-time call through Qt's meta-object system. One part
 * derives an enabler's signature from its command's; the rest looks a slot up or calls it. The
 * calling functions cut the signature down to a bare name and let Qt choose the overload from the
 * arguments passed; when Qt finds no match, the call ends in an exception.
 */
#include "gui/command/GUT_SlotInvocation.h"

#include <QtCore/QMetaObject>
#include <QtCore/QObject>

#include <stdexcept>
#include <string>

namespace {

constexpr qsizetype kCodedPrefixLength = 3;  // code character and the two letters On or Do

// These four handle ASCII letters only and ignore the locale; any other byte is neither upper nor
// lower case and passes through unchanged.
[[nodiscard]] bool isLower(char c) noexcept { return c >= 'a' && c <= 'z'; }
[[nodiscard]] bool isUpper(char c) noexcept { return c >= 'A' && c <= 'Z'; }
[[nodiscard]] char toLower(char c) noexcept { return isUpper(c) ? static_cast<char>(c - 'A' + 'a') : c; }
[[nodiscard]] char toUpper(char c) noexcept { return isLower(c) ? static_cast<char>(c - 'a' + 'A') : c; }

// The signature without its code character.
[[nodiscard]] QByteArray uncoded(const char* slot) {
    return QByteArray(*slot == kSlotCodeChar ? slot + 1 : slot);
}

// The slot's name: the signature before the first parenthesis, without the code character.
[[nodiscard]] QByteArray slotName(const char* slot) {
    const QByteArray signature = uncoded(slot);
    const qsizetype open = signature.indexOf('(');
    return open < 0 ? signature : signature.left(open);
}

// The argument type named between the parentheses of the signature.
[[nodiscard]] QByteArray argumentType(const char* slot) {
    const QByteArray signature(slot);
    const qsizetype open = signature.indexOf('(');
    // Searching from the end keeps a type that itself contains parentheses whole. In
    // "1GetDelegate(QObject**)" the parentheses are at 12 and 22, so the nine characters from 13
    // on are returned.
    const qsizetype close = signature.lastIndexOf(')');
    if (open < 0 || close <= open) return {};
    return signature.mid(open + 1, close - open - 1);
}

[[noreturn]] void throwNotRecognised(const QObject* object, const QByteArray& what) {
    throw std::invalid_argument(std::string(object->metaObject()->className()) + "::" + what.toStdString() +
                                " slot not reconized");
}

}  // namespace

QByteArray GUT_DeriveEnablerName(const QByteArray& slot) {
    if (slot.size() < 2) return {};
    QByteArray enabler = slot;
    // The last character is taken to be the closing parenthesis. Inserting near the end first
    // leaves the leading positions used below unchanged.
    enabler.insert(enabler.size() - 1, "GUT_CmdUI*");
    if (slot.size() > 4) {
        const char first = toLower(slot[1]);
        const char second = toLower(slot[2]);
        const bool onOrDo = (first == 'o' && second == 'n') || (first == 'd' && second == 'o');
        // "1OnFileNew()" has 'F' at position 3 and becomes "1OnUpdateFileNew(GUT_CmdUI*)".
        // "1Once()" has 'c' there, so On is just part of a word and the result is
        // "1UpdateOnce(GUT_CmdUI*)".
        if (onOrDo && !isLower(slot[3])) return enabler.insert(kCodedPrefixLength, "Update");
    }
    if (isUpper(slot[1])) return enabler.insert(1, "Update");
    enabler[1] = toUpper(enabler[1]);
    return enabler.insert(1, "update");
}

bool GUT_HasSlot(const QObject* object, const char* slot) {
    if (object == nullptr || slot == nullptr || *slot != kSlotCodeChar) return false;
    return object->metaObject()->indexOfSlot(slot + 1) >= 0;
}

void GUT_InvokeSlot(QObject* object, const char* slot) {
    if (object == nullptr || slot == nullptr) return;
    const QByteArray name = slotName(slot);
    if (!QMetaObject::invokeMethod(object, name.constData(), Qt::AutoConnection)) throwNotRecognised(object, name);
}

void GUT_InvokeSlotWithPointer(QObject* object, const char* slot, void* pointer) {
    if (object == nullptr || slot == nullptr) return;
    const QByteArray name = slotName(slot);
    // QGenericArgument keeps only a pointer to the type name and the address of the value, so both
    // must be named variables that outlive the call.
    const QByteArray type = argumentType(slot);
    if (!QMetaObject::invokeMethod(object, name.constData(), Qt::AutoConnection,
                                   QGenericArgument(type.constData(), &pointer)))
        throwNotRecognised(object, name);
}

void GUT_InvokeSlotWithBool(QObject* object, const char* slot, bool value) {
    if (object == nullptr || slot == nullptr) return;
    const QByteArray name = slotName(slot);
    // The bool overload is looked up by name, whatever stands between the signature's parentheses.
    if (!QMetaObject::invokeMethod(object, name.constData(), Qt::AutoConnection, Q_ARG(bool, value)))
        throwNotRecognised(object, uncoded(slot));
}
