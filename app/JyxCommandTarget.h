#pragma once
#include <QtCore/QObject>

// A collaborator of the application that takes its own commands: named, and registered under
// that name as a command target, so that the actions naming it (target="...") reach its slots
// directly rather than through the application. It leaves the list when it goes.
class JyxCommandTarget : public QObject {
    Q_OBJECT
public:
    explicit JyxCommandTarget(const char* name);
    ~JyxCommandTarget() override;
    JyxCommandTarget(const JyxCommandTarget&) = delete;
    JyxCommandTarget& operator=(const JyxCommandTarget&) = delete;
};
