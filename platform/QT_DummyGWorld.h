#pragma once
#include "platform/QT_GWorld.h"

// A one-pixel world that stands in as the current world where one must be (the movie
// playback windows): current and locked from construction to destruction, which makes the
// previous world current again.
class QT_DummyGWorld : public QT_GWorld {
public:
    QT_DummyGWorld();
    ~QT_DummyGWorld() override;
};
