/*
 * Turns the analysis's step reports into positions on one bar and hands a user's cancel back as
 * Progress's result. The calls go SetPartCount, then for each part StartPart followed by Progress
 * as its steps are done. Part index and step count persist between calls, so skipping StartPart
 * would draw over the previous part.
 */
#include "sound/dialogs/CLipSyncProgress.h"

#include "gui/GUT_ProgressWnd.h"

#include "scene/LipsyncComputeClip.h"

#include "platform/UT_LocalizedString.h"

#include <cstdint>

namespace {

constexpr char kLipSyncStrings[] = "LipSyncStrings";

}  // namespace

CLipSyncProgress::CLipSyncProgress(int partCount, QWidget* parent)
    : m_window(std::make_unique<GUT_ProgressWnd>(parent)) {
    m_window->SetTitle(UT_GetLocalizedString("IDS_LS_LIPSYNC", kLipSyncStrings));
    m_window->SetText(UT_GetLocalizedString("IDS_LS_COMPUTE", kLipSyncStrings));
    m_window->setAutoReset(false);  // the bar stays full at the end
    SetPartCount(partCount);
}

// Defined here because unique_ptr needs the complete GUT_ProgressWnd to delete it.
CLipSyncProgress::~CLipSyncProgress() = default;

void CLipSyncProgress::Start() { m_window->Start(); }

void CLipSyncProgress::Finish() { m_window->Finish(); }

void CLipSyncProgress::SetPartCount(int count) {
    m_partCount = count;
    m_window->SetRange(0, count * kStepsPerPart, 1);
    m_window->ProcessEvents();
}

void CLipSyncProgress::StartPart(int stepCount) {
    ++m_partIndex;
    m_stepCount = stepCount;
    // Makes the part's first Progress call refresh without waiting for kRefreshMs.
    m_sinceRefresh.invalidate();
}

bool CLipSyncProgress::Progress(int done) {
    const bool partDone = done >= m_stepCount;
    if (partDone || !m_sinceRefresh.isValid() || m_sinceRefresh.hasExpired(kRefreshMs)) {
        // Multiplied in 64 bits to avoid overflow: 250 of 1000 steps in part 1 give 25, and the
        // bar goes to 125.
        const int within = m_stepCount > 0 ? static_cast<int>(static_cast<std::int64_t>(done) * kStepsPerPart / m_stepCount) : 0;
        m_window->SetValue(within + m_partIndex * kStepsPerPart);
        m_window->ProcessEvents();
        m_sinceRefresh.start();
    }
    return !m_window->WasCanceled();
}

void MMX_RunLipSyncForClip(AS_SoundClip& clip, double framesPerSecond, QWidget* parent) {
    CLipSyncProgress progress(0, parent);
    LipsyncComputeClip(clip, framesPerSecond, progress);
}
