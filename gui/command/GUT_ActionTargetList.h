#pragma once
#include <QtCore/QByteArray>
#include <QtCore/QObject>
#include <QtCore/QPointer>

#include <map>
#include <set>

class GUT_ActionTarget;

// The named command targets, by object name (8-bit, ordered byte by byte), and every live
// GUT_ActionTarget, so that a target leaving the list is cleared from all of them. One
// instance, made on first use and kept until the process ends. GUI thread only.
class GUT_ActionTargetList : public QObject {
    Q_OBJECT
public:
    [[nodiscard]] static GUT_ActionTargetList* Instance();

    // Registers the object under its object name, replacing any object registered under that
    // name; the object leaves the list when it is destroyed. Null does nothing.
    void AddTarget(QObject* object);
    // Erases the entry under the object's name and clears the references that hold the object
    // (their names stay, so they look the name up again).
    void RemoveTarget(QObject* object);
    // The object registered under the name, or null.
    [[nodiscard]] QObject* FindTarget(const QByteArray& name) const;

public slots:
    void TargetDestroyed(QObject* object);

private:
    friend class GUT_ActionTarget;
    GUT_ActionTargetList() = default;

    void AddReference(GUT_ActionTarget* reference);
    void RemoveReference(GUT_ActionTarget* reference);

    std::map<QByteArray, QPointer<QObject>> m_targets;
    std::set<GUT_ActionTarget*> m_references;  // not owned: each reference registers itself
};
