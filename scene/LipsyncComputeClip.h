#pragma once
#include <functional>
#include <vector>

class AS_SoundClip;
class CLipSyncProgressCallBack;

// The lip-sync analysis of sound clips: each clip with a buffer gets its track reset as
// complete and one mouth code per analysed frame; a clip without a buffer gets an empty,
// incomplete track. Until the recogniser joins, the analysis finds no mouth shape, so the
// tracks stay empty. The callback must not be null.
void LipsyncComputeClips(const std::vector<AS_SoundClip*>& clips, double framesPerSecond,
                         CLipSyncProgressCallBack& callback);
void LipsyncComputeClip(AS_SoundClip& clip, double framesPerSecond, CLipSyncProgressCallBack& callback);

// The recogniser that fills a clip's track after the analysis reset it (complete, empty),
// called for each clip with a buffer. The lip-sync layer installs the real one; an empty
// recogniser finds nothing. Returns the recogniser it replaces.
using LipsyncRecognizer = std::function<void(AS_SoundClip&, double, CLipSyncProgressCallBack&)>;
LipsyncRecognizer LipsyncSetRecognizer(LipsyncRecognizer recognizer);
