/*
 * Ties membership of the action target list to the object's lifetime, naming the object before it
 * is added.
 */
#include "app/JyxCommandTarget.h"

#include "gui/command/GUT_ActionTargetList.h"

JyxCommandTarget::JyxCommandTarget(const char* name) {
    setObjectName(QString::fromLatin1(name));
    GUT_ActionTargetList::Instance()->AddTarget(this);
}

JyxCommandTarget::~JyxCommandTarget() { GUT_ActionTargetList::Instance()->RemoveTarget(this); }
