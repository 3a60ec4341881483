#pragma once

// The resets of the recogniser's modules that keep process-wide state; the memory manager runs
// them at the end of every run, so that the next run starts from the state of the first.
void ResetDecoder();
void ResetFrontEndSettings();
void ResetLabelModule();
void ResetModelReader();
void InitNetwork();
void ResetShell();
void ResetSigProc();
void ResetSpeechIO();
