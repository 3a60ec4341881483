// The resets of the modules whose process-wide state is still empty: the decoder and the
// model-definition reader. The other modules keep theirs in
// their own files.
#include "lipsync/LipsyncModuleResets.h"

void ResetDecoder() {}
void ResetModelReader() {}
