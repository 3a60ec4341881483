#include "platform/QT_PortSaver.h"

namespace {

thread_local QT_GWorld* t_currentWorld = nullptr;

}  // namespace

QT_GWorld* QT_GetCurrentWorld() noexcept { return t_currentWorld; }

void QT_SetCurrentWorld(QT_GWorld* world) noexcept { t_currentWorld = world; }

QT_PortSaver::QT_PortSaver(QT_GWorld* world) noexcept : m_saved(t_currentWorld) {
    if (world) t_currentWorld = world;
}

QT_PortSaver::~QT_PortSaver() { Restore(); }

void QT_PortSaver::Restore() noexcept {
    if (m_restored) return;
    t_currentWorld = m_saved;
    m_restored = true;
}
