/*
 * Hands out one process-wide manager, falling back on a function-local plain one while none is
 * installed.
 */
#include "scene/SP_SelectionManager.h"

namespace {
SP_SelectionManager* g_installedManager = nullptr;
}  // namespace

SP_SelectionManager::~SP_SelectionManager() {
    // Destroying a manager that is not the installed one must leave the installation alone.
    if (g_installedManager == this) g_installedManager = nullptr;
}

SP_SelectionManager& SP_SelectionManager::GetGlobal() {
    static SP_SelectionManager plain;
    return g_installedManager != nullptr ? *g_installedManager : plain;
}

void SP_SelectionManager::Install(SP_SelectionManager* manager) noexcept {
    g_installedManager = manager;
}

void SP_SelectionManager::Clear() {}

void SP_SelectionManager::SetAnimationSet(CAnimationSetObj* project) {
    m_project = project;
}

void SP_SelectionManager::Update(const AS_DopeSheetUpdateData&) {}
