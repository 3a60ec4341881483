/*
 * Maps object names to command targets and tracks the live references to them. AddTarget ties an
 * entry to its object's lifetime through the destroyed signal, which ends in RemoveTarget; lookups
 * return the pointer without caching it.
 */
#include "gui/command/GUT_ActionTargetList.h"

#include "gui/command/GUT_ActionTarget.h"

GUT_ActionTargetList* GUT_ActionTargetList::Instance() {
    static GUT_ActionTargetList* const list = new GUT_ActionTargetList;  // kept until the process ends
    return list;
}

void GUT_ActionTargetList::AddTarget(QObject* object) {
    if (object == nullptr) return;
    m_targets[object->objectName().toUtf8()] = object;
    // The unique connection keeps a second AddTarget of the same object from connecting twice.
    connect(object, &QObject::destroyed, this, &GUT_ActionTargetList::TargetDestroyed, Qt::UniqueConnection);
}

void GUT_ActionTargetList::RemoveTarget(QObject* object) {
    if (object == nullptr) return;
    // The name is read now, so it must still be the one the object was registered under.
    m_targets.erase(object->objectName().toUtf8());
    for (GUT_ActionTarget* reference : m_references) {
        if (reference->m_target == object) reference->m_target = nullptr;
    }
}

QObject* GUT_ActionTargetList::FindTarget(const QByteArray& name) const {
    const auto found = m_targets.find(name);
    return found != m_targets.end() ? found->second.data() : nullptr;
}

void GUT_ActionTargetList::TargetDestroyed(QObject* object) {
    RemoveTarget(object);
}

void GUT_ActionTargetList::AddReference(GUT_ActionTarget* reference) {
    m_references.insert(reference);
}

void GUT_ActionTargetList::RemoveReference(GUT_ActionTarget* reference) {
    m_references.erase(reference);
}
