#pragma once
#include <functional>
#include <vector>

class AS_SoundClip;
class CLipSyncProgressCallBack;

// The lip-sync analysis reads a clip's looped window in chunks of this many seconds and
// recognises each chunk on its own; each chunk starts a part of the progress callback.
inline constexpr double kLipsyncChunkSeconds = 16.0;

// The lip-sync analysis of sound clips, in list order: each clip with a buffer is reset
// (complete, empty) and handed to the installed recogniser, which fills its track; a clip
// without a buffer gets an empty, incomplete track. A cancel puts the cancelled clip's track,
// names and complete flag back as they were and leaves the later clips untouched. The callback
// gets SetPartCount (the sum of LipsyncCountParts), Start, the recogniser's parts and steps, and
// Finish, also after a cancel; an empty list calls nothing. The callback must not be null.
void LipsyncComputeClips(const std::vector<AS_SoundClip*>& clips, double framesPerSecond,
                         CLipSyncProgressCallBack& callback);
void LipsyncComputeClip(AS_SoundClip& clip, double framesPerSecond, CLipSyncProgressCallBack& callback);

// The parts the progress of the analysis announces for the clip: 1, and 1 more for each whole
// 16 seconds of its looped window beyond the first 16 (16.5 s gives 1, 33 s gives 2 although
// 33 s is read in three chunks, each of which still starts a part); 0 without a buffer.
[[nodiscard]] int LipsyncCountParts(const AS_SoundClip& clip);

// The recogniser that fills a clip's track after the analysis reset it (complete, empty),
// called for each clip with a buffer; false when the user cancelled. It reports its own
// failures and leaves the clip reset. The lip-sync layer installs the real one at start-up;
// without one the tracks stay empty. Returns the recogniser it replaces.
using LipsyncRecognizer = std::function<bool(AS_SoundClip&, double, CLipSyncProgressCallBack&)>;
LipsyncRecognizer LipsyncSetRecognizer(LipsyncRecognizer recognizer);
