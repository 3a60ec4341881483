#pragma once
#include <QtCore/QString>
#include <QtGui/QKeySequence>

#include <cstdint>
#include <map>

// One command's shortcut in a copy of the action table's shortcuts, which the shortcut page
// edits before it applies it: the key sequence and the mode of the action (0 to 3).
struct UI_ShortcutSetting {
    QKeySequence keySequence;
    std::int32_t mode = 0;

    bool operator==(const UI_ShortcutSetting&) const = default;
};

// A copy of the shortcuts, by action id.
using UI_ShortcutSettings = std::map<QString, UI_ShortcutSetting>;
