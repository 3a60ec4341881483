// The resets of the modules whose process-wide state is still empty: the decoder, the front
// end's settings, the label module and name table, the model-definition reader, the network
// and speech input. The shell and signal processing keep theirs in their own files.
#include "lipsync/LipsyncModuleResets.h"

void ResetDecoder() {}
void ResetFrontEndSettings() {}
void ResetLabelModule() {}
void ResetModelReader() {}
void InitNetwork() {}
void ResetSpeechIO() {}
