#pragma once
#include "gui/command/GUT_Action.h"

#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtGui/QKeySequence>

#include <cstdint>

// What the action table keeps for one action id: the mode (the context its shortcut acts
// in), the localised category and description, the key sequence the definition file gave,
// and the action, which the table does not own (a deleted action reads as null).
struct UI_ActionTableEntry {
    std::int32_t mode = 0;
    QString category;
    QString description;
    QKeySequence defaultKeySequence;
    QPointer<GUT_Action> action;
};
