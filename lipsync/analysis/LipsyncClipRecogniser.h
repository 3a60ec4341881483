#pragma once

class AS_SoundClip;
class CLipSyncProgressCallBack;

// The lip-sync analysis of one clip, as the scene's clip loop calls it for a clip it has reset
// (LipsyncComputeClips): reads the clip's whole looped window as 16-bit mono at 8000 Hz in
// chunks of 16 seconds, recognises each chunk in a run of the recogniser of its own memory, and
// writes one mouth-shape code per animation frame from the clip's start frame. Chunk k's codes
// start at its own first frame, trunc(k x 16 s x fps); frames that no label covers (between
// chunks, or in a chunk where nothing reached the end of the network) take "X". Codes past the
// clip's last frame are dropped by the clip. False when the user cancelled: nothing is written.
// A sound that cannot be read and a failure of the recogniser leave the clip reset (complete,
// empty) and answer true, so that the analysis goes on with the next clip. GUI thread only; one
// analysis at a time.
[[nodiscard]] bool LipsyncRecogniseClip(AS_SoundClip& clip, double framesPerSecond, CLipSyncProgressCallBack& callback);

// Puts LipsyncRecogniseClip in place as the scene's recogniser (at start-up).
void LipsyncInstallRecogniser();
