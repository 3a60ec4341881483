#include "platform/PL_Thread.h"

#include <QtCore/QDebug>

#include <exception>

PL_Thread::PL_Thread() : QThread(nullptr) {}

// Destroying a running QThread ends the process; waiting here lets the owner simply delete it.
// A derived class whose Run uses its own members waits in its own destructor as well.
PL_Thread::~PL_Thread() { wait(); }

void PL_Thread::Start() { start(QThread::InheritPriority); }

void PL_Thread::run() {
    try {
        Run();
    } catch (const std::exception& error) {
        qWarning() << "Worker thread ended by an exception:" << error.what();
    } catch (...) {
        qWarning() << "Worker thread ended by an unknown exception";
    }
}
