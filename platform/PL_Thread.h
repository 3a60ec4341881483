#pragma once
#include <QtCore/QThread>

// A worker thread whose work is Run. The caller owns the object; destroying it waits for Run
// to return. An exception leaving Run is caught on the worker thread and logged, never
// propagated.
class PL_Thread : public QThread {
public:
    PL_Thread();
    ~PL_Thread() override;
    PL_Thread(const PL_Thread&) = delete;
    PL_Thread& operator=(const PL_Thread&) = delete;

    // Starts the thread at the priority of the starting thread.
    virtual void Start();
    // The work, on the worker thread; the thread ends when it returns.
    virtual int Run() = 0;

protected:
    void run() override;
};
