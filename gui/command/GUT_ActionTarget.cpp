/*
 * Holds a command's target by name and caches the object after the first lookup. Constructors and
 * destructor enter and remove the reference's own address in GUT_ActionTargetList, which can then
 * clear the cached pointer when a target leaves.
 */
#include "gui/command/GUT_ActionTarget.h"

#include "gui/command/GUT_ActionTargetList.h"

#include <QtCore/QCoreApplication>

namespace {
constexpr const char* kApplicationName = "qApp";
}

GUT_ActionTarget::GUT_ActionTarget(const QByteArray& name) : m_name(name) {
    GUT_ActionTargetList::Instance()->AddReference(this);
}

GUT_ActionTarget::GUT_ActionTarget(QObject* target)
    : m_target(target), m_name(target != nullptr ? target->objectName().toUtf8() : QByteArray()) {
    GUT_ActionTargetList::Instance()->AddReference(this);
}

GUT_ActionTarget::GUT_ActionTarget(const GUT_ActionTarget& other) : m_target(other.m_target), m_name(other.m_name) {
    // The list stores addresses, so a copy must register itself; assignment keeps its address and
    // needs no new entry.
    GUT_ActionTargetList::Instance()->AddReference(this);
}

GUT_ActionTarget& GUT_ActionTarget::operator=(const GUT_ActionTarget& other) {
    m_target = other.m_target;
    m_name = other.m_name;
    return *this;
}

GUT_ActionTarget::~GUT_ActionTarget() {
    GUT_ActionTargetList::Instance()->RemoveReference(this);
}

bool GUT_ActionTarget::Resolve() {
    if (m_target != nullptr || m_name.isEmpty()) return true;
    if (m_name == kApplicationName) {
        m_target = QCoreApplication::instance();
        return m_target != nullptr;
    }
    m_target = GUT_ActionTargetList::Instance()->FindTarget(m_name);
    // A failed lookup caches nothing, so a later call finds a target registered since.
    return m_target != nullptr;
}
