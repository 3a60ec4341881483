#pragma once
#include <QtCore/QByteArray>
#include <QtCore/QPointer>

class QObject;

// Reference from an action or a menu item to the one object that must handle its command,
// by name. An empty name means no named target: the command follows the focus route. The
// object is looked up on first use and cached; it is forgotten when it is destroyed or leaves
// GUT_ActionTargetList, after which the name is looked up again. Every live reference is known
// to the target list. GUI thread only.
class GUT_ActionTarget {
public:
    explicit GUT_ActionTarget(const QByteArray& name = {});
    // target = the object, name = its object name (empty for null).
    explicit GUT_ActionTarget(QObject* target);
    GUT_ActionTarget(const GUT_ActionTarget& other);
    // Copies the target and the name.
    GUT_ActionTarget& operator=(const GUT_ActionTarget& other);
    ~GUT_ActionTarget();

    // True when the reference has its object or needs none (empty name); "qApp" names the
    // application; otherwise the name is looked up in the target list, false when it is not
    // registered.
    [[nodiscard]] bool Resolve();

    // The resolved object; null before a successful Resolve.
    [[nodiscard]] QObject* GetTarget() const noexcept { return m_target.data(); }
    // What the route takes as the named target: the resolved object, or null when the
    // reference has no name (the command then follows the focus route).
    [[nodiscard]] QObject* GetNamedTarget() const noexcept { return m_name.isEmpty() ? nullptr : m_target.data(); }
    [[nodiscard]] const QByteArray& GetName() const noexcept { return m_name; }

private:
    friend class GUT_ActionTargetList;

    QPointer<QObject> m_target;
    QByteArray m_name;
};
