#include "gui/command/GUT_SlotInvocation.h"

#include <QtCore/QByteArray>
#include <QtCore/QObject>
#include <QtCore/QtGlobal>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

// A slot text from a definition file, coded as the loader codes it: the enabler name derived
// from it keeps its shape, and looking it up or calling it on an object never crashes.

namespace {

constexpr QByteArrayView kCmdUiArgument = "GUT_CmdUI*";
constexpr qsizetype kInsertedLength = 10 + 6;  // "GUT_CmdUI*" and "Update" or "update"

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

void check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "broken: %s\n", what);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool installed = (qInstallMessageHandler(quiet), true);
    (void)installed;
    const QByteArray slot = QByteArray(1, kSlotCodeChar) + QByteArray(reinterpret_cast<const char*>(data),
                                                                      static_cast<qsizetype>(size));
    const QByteArray enabler = GUT_DeriveEnablerName(slot);
    if (slot.size() < 2) {  // the code character alone names nothing
        check(enabler.isEmpty(), "no enabler for no name");
        return 0;
    }
    check(enabler.size() == slot.size() + kInsertedLength, "enabler length");
    check(enabler.startsWith(kSlotCodeChar), "code character kept");
    check(enabler.contains(kCmdUiArgument), "argument inserted");

    QObject object;
    (void)GUT_HasSlot(&object, slot.constData());
    (void)GUT_HasSlot(&object, enabler.constData());
    try {
        void* nothing = nullptr;
        GUT_InvokeSlotWithPointer(&object, enabler.constData(), &nothing);
    } catch (const std::invalid_argument&) {
    }
    return 0;
}
