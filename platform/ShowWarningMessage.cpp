#include "platform/ShowWarningMessage.h"

#include "platform/UT_MessageHandler.h"

void ShowWarningMessage(const UT_String& text) {
    [[maybe_unused]] const int pressed =
        UT_ShowMessage(UT_MessageKind::Information, UT_String(), text, UT_String(), UT_String(), UT_String());
}
