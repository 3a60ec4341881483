#pragma once

// Registers the persistent classes of the scene model (so far the composition orders,
// 4 "AS_SPCompositionOrder" and 5 "AS_DSCompositionOrder"). Called by main and by tests
// before the first archive is read; calling it again changes nothing.
void AS_RegisterSceneTypes();
