#pragma once

// Registers the colour model's persistent types with the archive (once per run; later calls
// change nothing).
void CM_RegisterColorTypes();
