#pragma once
#include "platform/PL_Thread.h"

// A worker thread that runs one C function on a user pointer. Both belong to the caller; the
// pointer must stay valid until the thread has ended.
class PL_SimpleThread : public PL_Thread {
public:
    using Function = int (*)(void* user);

    PL_SimpleThread(Function function, void* user) noexcept : m_function(function), m_user(user) {}
    ~PL_SimpleThread() override;

    // The function's result for the user pointer; 0 without a function.
    int Run() override;

private:
    Function m_function = nullptr;
    void* m_user = nullptr;
};
