/*
 * Classifies one stored key code by comparing it with Qt::Key values.
 */
#include "platform/PL_KeyCode.h"

#include <QtCore/Qt>

// Qt numbers Shift, Control, Meta and Alt consecutively, 0x01000020 to 0x01000023, so one range
// test covers them; Caps Lock (0x01000024) falls outside.
bool PL_KeyCode::IsModifierKey() const noexcept { return m_code >= Qt::Key_Shift && m_code <= Qt::Key_Alt; }
bool PL_KeyCode::IsLeftArrow() const noexcept { return m_code == Qt::Key_Left; }
bool PL_KeyCode::IsUpArrow() const noexcept { return m_code == Qt::Key_Up; }
bool PL_KeyCode::IsRightArrow() const noexcept { return m_code == Qt::Key_Right; }
bool PL_KeyCode::IsDownArrow() const noexcept { return m_code == Qt::Key_Down; }
bool PL_KeyCode::IsEscape() const noexcept { return m_code == Qt::Key_Escape; }
bool PL_KeyCode::IsDeleteKey() const noexcept { return m_code == Qt::Key_Backspace || m_code == Qt::Key_Delete; }
