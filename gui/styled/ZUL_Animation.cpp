/*
 * Extends QMovie with loop-end detection by comparing each frame number with the one before it.
 * Both constructors go through SetUp, which connects frameChanged to that detection; AttachTo
 * wires the resulting signals to an element and Detach removes them.
 */
#include "gui/styled/ZUL_Animation.h"

namespace {
// One flag for every animation of the process: a frame change that arrives while a loop-end
// signal is being handled (a handler that starts another movie) is neither handled nor recorded.
bool g_frameChangeOpen = true;
}  // namespace

ZUL_Animation::ZUL_Animation(QObject* parent, const QString& fileName, bool cacheAll, bool replaceAfterEveryLoop,
                             int speedPercent)
    : QMovie(fileName, QByteArray(), parent), m_replaceAfterEveryLoop(replaceAfterEveryLoop) {
    SetUp(cacheAll, speedPercent);
}

ZUL_Animation::ZUL_Animation(QIODevice* device, const QByteArray& format, QObject* parent, bool cacheAll,
                             bool replaceAfterEveryLoop, int speedPercent)
    : QMovie(device, format, parent), m_replaceAfterEveryLoop(replaceAfterEveryLoop) {
    SetUp(cacheAll, speedPercent);
}

void ZUL_Animation::SetUp(bool cacheAll, int speedPercent) {
    connect(this, &QMovie::frameChanged, this, &ZUL_Animation::OnFrameChanged);
    setCacheMode(cacheAll ? QMovie::CacheAll : QMovie::CacheNone);
    setSpeed(speedPercent);
}

void ZUL_Animation::OnFrameChanged(int frame) {
    if (!g_frameChangeOpen) return;
    g_frameChangeOpen = false;
    const int count = frameCount();
    // With five frames, a loop ends when frame 0 follows frame 4. The test for 0 matters because
    // an unknown frame count together with the initial -1 would otherwise look like a loop end.
    if (count != 0 && m_lastFrame + 1 == count && frame == 0) {
        if (count == 1) setPaused(true);
        emit LoopFinished();
        if (m_replaceAfterEveryLoop || m_replaceAtLoopEnd) emit NeedsReplacement();
    }
    m_lastFrame = frame;
    g_frameChangeOpen = true;
}

void ZUL_Animation::AttachTo(QObject* element) {
    m_lastFrame = -1;
    if (element == nullptr) return;
    // Connected by name because the element is known only as a QObject. A movie that finishes for
    // good also asks for replacement.
    connect(this, SIGNAL(LoopFinished()), element, SLOT(OnCurrentMovieLoopFinished()));
    connect(this, SIGNAL(NeedsReplacement()), element, SLOT(OnCurrentMovieNeedsReplacement()));
    connect(this, SIGNAL(finished()), element, SLOT(OnCurrentMovieNeedsReplacement()));
}

void ZUL_Animation::Detach() {
    // Drops all receivers of these signals but keeps the frameChanged connection, so the movie can
    // be attached again.
    disconnect(this, &ZUL_Animation::LoopFinished, nullptr, nullptr);
    disconnect(this, &ZUL_Animation::NeedsReplacement, nullptr, nullptr);
    disconnect(this, &QMovie::finished, nullptr, nullptr);
    stop();
    m_lastFrame = -1;
}

void ZUL_Animation::ReplaceAtLoopEnd() {
    m_replaceAtLoopEnd = true;
    // A paused one-frame movie counts as not running, and no further loop end would come to
    // trigger the request.
    if (!IsRunning()) emit NeedsReplacement();
}

bool ZUL_Animation::IsRunning() const { return isValid() && state() == QMovie::Running; }
