#include "platform/PL_SimpleThread.h"

// Waits before the members that Run reads go away.
PL_SimpleThread::~PL_SimpleThread() { wait(); }

int PL_SimpleThread::Run() { return m_function ? m_function(m_user) : 0; }
