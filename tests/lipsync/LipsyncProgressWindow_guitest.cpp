/*
 * Runs the blocking computation on the test's own thread and lets a timer, which fires while
 * events are being processed, look for the window's visible button and click it. The clip gets a
 * known track beforehand, so the checks after the run can tell whether cancelling left that track
 * alone.
 */
#include "lipsync/analysis/LipsyncClipRecogniser.h"
#include "sound/dialogs/CLipSyncProgress.h"
#include "tests/lipsync/LipsyncClipSupport.h"

#include "gui/GUT_ProgressWnd.h"

#include "scene/LipsyncComputeClip.h"

#include <QtCore/QTimer>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include <utility>

// The lip-sync analysis of a 40-second clip under its progress window, cancelled by pressing the
// window's Cancel button while the second chunk is recognised.

using namespace lipsync_clip_support;

TEST(LipsyncProgressWindow, PressingCancelDuringTheSecondChunkEndsTheRunAndKeepsTheClip) {
    // The recogniser is set for the whole process, so the old one is kept and put back after the
    // run.
    const LipsyncRecognizer previous = LipsyncSetRecognizer(&LipsyncRecogniseClip);
    AS_SoundClip clip = ClipOf(SoundOf(WaveBytes(Babble(40.0))), 0.0f, 40.0f, 0, 960);
    clip.SetLipSyncTrack({2, 2, 8}, {u"", u"open", u""}, false);

    CLipSyncProgress progress(0, nullptr);
    GUT_ProgressWnd& window = *progress.GetWindow();
    bool pressed = false;
    QTimer presser;
    QObject::connect(&presser, &QTimer::timeout, [&] {
        // The bar advances kStepsPerPart for each part, so a value from 1.1 parts upwards lies a
        // tenth into the second chunk or beyond. The flag limits the test to one click.
        if (pressed || !window.isVisible() || window.value() < 1.1 * CLipSyncProgress::kStepsPerPart) return;
        for (QPushButton* button : window.findChildren<QPushButton*>())
            if (button->isVisible()) {
                button->click();
                pressed = true;
                return;
            }
    });
    presser.start(0);
    LipsyncComputeClip(clip, 24.0, progress);
    presser.stop();
    (void)LipsyncSetRecognizer(previous);

    EXPECT_TRUE(pressed);
    EXPECT_EQ(progress.GetPartCount(), 2) << "40 s: the first 16 s and one whole 16 s beyond";
    // Parts count from 0, so index 1 is the second.
    EXPECT_EQ(progress.GetPartIndex(), 1) << "the run ended in the second chunk";
    EXPECT_FALSE(window.isVisible()) << "finished";
    EXPECT_EQ(clip.GetCodes(), (std::vector<std::uint8_t>{2, 2, 8}));
    EXPECT_EQ(clip.GetNames(), (std::vector<UT_String>{u"", u"open", u""}));
    EXPECT_FALSE(clip.GetCompleteFlag());
}
