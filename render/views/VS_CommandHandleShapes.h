#pragma once

// Installs the overlay shapes as the scene commands' handle shapes (DC_InstallHandleShapes);
// one process-wide instance, installed again on every call.
void VS_InstallCommandHandleShapes();
