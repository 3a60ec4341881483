#pragma once
#include <QtCore/QEvent>
#include <QtGui/QKeyEvent>

// Keys an open in-place editor keeps from shortcuts and default buttons.
inline bool isReturnOrEnter(const QKeyEvent* event) {
    return event != nullptr && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter);
}

// A shortcut override for Return while an editor is open: accepted, so the key goes to the
// editor and no shortcut takes it.
inline bool takesReturnOverride(QEvent* event, bool renaming) {
    if (!renaming || event->type() != QEvent::ShortcutOverride) return false;
    if (static_cast<QKeyEvent*>(event)->key() != Qt::Key_Return) return false;
    event->accept();
    return true;
}
