// The resets of the modules whose process-wide state is still empty: the decoder, the label
// module and name table, the model-definition reader and the network. The shell, signal
// processing, speech input and the front end's settings keep theirs in their own files.
#include "lipsync/LipsyncModuleResets.h"

void ResetDecoder() {}
void ResetLabelModule() {}
void ResetModelReader() {}
void InitNetwork() {}
