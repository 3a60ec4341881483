#pragma once
#include "scene/CLipSyncProgressCallBack.h"

#include <QtCore/QElapsedTimer>

#include <memory>

class AS_SoundClip;
class GUT_ProgressWnd;
class QWidget;

// The progress window of the lip-sync analysis: one bar over all the parts (chunks) the
// analysis announces, 100 steps a part, with a Cancel button that stops it. Owns its modal
// progress window, which does not close itself at the end; lives for one analysis. The
// analysis reports a step for every 10 ms of sound, far more often than the window can be
// redrawn: the bar moves and the window's events run at most every kRefreshMs (and at each
// part's first and last step), which keeps a long analysis from spending its time in the
// event loop.
class CLipSyncProgress : public CLipSyncProgressCallBack {
public:
    static constexpr int kStepsPerPart = 100;
    static constexpr int kRefreshMs = 30;

    // Titled "IDS_LS_LIPSYNC" and labelled "IDS_LS_COMPUTE" (table "LipSyncStrings").
    CLipSyncProgress(int partCount, QWidget* parent);
    ~CLipSyncProgress() override;
    CLipSyncProgress(const CLipSyncProgress&) = delete;
    CLipSyncProgress& operator=(const CLipSyncProgress&) = delete;

    void Start() override;
    void Finish() override;
    // The range becomes 0 .. count x 100.
    void SetPartCount(int count) override;
    // The next part (the first is 0), of stepCount steps.
    void StartPart(int stepCount) override;
    // The value done x 100 / steps + part x 100; false once the user cancelled.
    [[nodiscard]] bool Progress(int done) override;

    [[nodiscard]] GUT_ProgressWnd* GetWindow() const noexcept { return m_window.get(); }
    [[nodiscard]] int GetPartCount() const noexcept { return m_partCount; }
    [[nodiscard]] int GetPartIndex() const noexcept { return m_partIndex; }

private:
    int m_partCount = 0;
    int m_partIndex = -1;
    int m_stepCount = -1;
    std::unique_ptr<GUT_ProgressWnd> m_window;
    QElapsedTimer m_sinceRefresh;  // invalid until the first refresh of a part
};

// The lip-sync analysis of one clip at the frame rate under a progress window parented to the
// given widget (the sound level editor's road); the clip's track holds the result.
void MMX_RunLipSyncForClip(AS_SoundClip& clip, double framesPerSecond, QWidget* parent);
