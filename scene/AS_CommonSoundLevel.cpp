/*
 * Supplies an empty MarkSaved override, so calling it changes no state.
 */
#include "scene/AS_CommonSoundLevel.h"

void AS_CommonSoundLevel::MarkSaved(int /*flag*/) {}
