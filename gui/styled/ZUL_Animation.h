#pragma once
#include <QtGui/QMovie>

// Movie that reports the end of each loop (the frame after the last one is frame 0) and asks to
// be replaced: after every loop when made so, or from the first loop end after
// ReplaceAtLoopEnd. A one-frame movie pauses at its first loop end. Attached to at most one
// animated element at a time, by that element.
class ZUL_Animation : public QMovie {
    Q_OBJECT
public:
    // speedPercent: 100 plays at the file's own pace.
    ZUL_Animation(QObject* parent, const QString& fileName, bool cacheAll, bool replaceAfterEveryLoop,
                  int speedPercent);
    ZUL_Animation(QIODevice* device, const QByteArray& format, QObject* parent, bool cacheAll,
                  bool replaceAfterEveryLoop, int speedPercent);

    // element must have the slots OnCurrentMovieLoopFinished() and OnCurrentMovieNeedsReplacement().
    void AttachTo(QObject* element);
    void Detach();
    // Asks for replacement at this and every later loop end; at once when the movie is not running.
    void ReplaceAtLoopEnd();
    [[nodiscard]] bool IsRunning() const;

signals:
    void LoopFinished();
    void NeedsReplacement();

public slots:
    void OnFrameChanged(int frame);

private:
    void SetUp(bool cacheAll, int speedPercent);

    bool m_replaceAfterEveryLoop = false;
    int m_lastFrame = -1;  // -1: no frame seen since construction, attaching or detaching
    bool m_replaceAtLoopEnd = false;
};
