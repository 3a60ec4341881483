#include "platform/QT_DummyGWorld.h"

QT_DummyGWorld::QT_DummyGWorld() : QT_GWorld(QT_Rect{0, 0, 1, 1}, 0, 0) { static_cast<void>(Lock()); }

QT_DummyGWorld::~QT_DummyGWorld() { Unlock(); }
