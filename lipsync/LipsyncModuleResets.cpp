// The reset of the decoder, whose process-wide state is still empty. The other modules keep
// theirs in their own files.
#include "lipsync/LipsyncModuleResets.h"

void ResetDecoder() {}
