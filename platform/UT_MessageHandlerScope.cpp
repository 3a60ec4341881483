/*
 * Saves the current handler before replacing it, so nested scopes must end in the reverse order of
 * their making.
 */
#include "platform/UT_MessageHandlerScope.h"

#include "platform/UT_MessageHandler.h"

UT_MessageHandlerScope::UT_MessageHandlerScope(UT_MessageHandler* handler) noexcept
    : m_previous(UT_MessageHandler::GetCurrent()) {
    UT_MessageHandler::SetCurrent(handler);
}

UT_MessageHandlerScope::~UT_MessageHandlerScope() { UT_MessageHandler::SetCurrent(m_previous); }
