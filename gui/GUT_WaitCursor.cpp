#include "gui/GUT_WaitCursor.h"

#include <QtGui/QCursor>
#include <QtGui/QGuiApplication>

namespace {

// Without a GUI application (a tool run, a test of the model) there is no cursor to change.
bool HasCursor() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

}  // namespace

GUT_WaitCursor::GUT_WaitCursor() { Resume(); }

GUT_WaitCursor::~GUT_WaitCursor() { Restore(); }

void GUT_WaitCursor::Restore() {
    if (!m_active) return;
    if (m_pushed) QGuiApplication::restoreOverrideCursor();
    m_active = false;
    m_pushed = false;
}

void GUT_WaitCursor::Resume() {
    if (m_active) return;
    m_pushed = HasCursor();
    if (m_pushed) QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    m_active = true;
}
