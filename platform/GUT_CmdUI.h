#pragma once
#include "platform/UT_String.h"

// The record an enabler slot fills for one command: its text (empty leaves the item's text
// as it is), whether it is enabled and its check states. Created on the stack by whoever
// asks; enablers never keep it. Lives below the user interface so that documents and
// models can implement enablers; the user interface uses this same record.
struct GUT_CmdUI {
    void Enable(bool value) noexcept { enabled = value; }
    // check = value; menuCheck = value and inMenu; returns menuCheck.
    bool SetCheck(bool value, bool inMenu) noexcept {
        check = value;
        menuCheck = value && inMenu;
        return menuCheck;
    }

    UT_String text;
    bool enabled = false;
    bool check = false;      // toolbar and tool buttons
    bool menuCheck = false;  // menu items
};
