#pragma once
#include <functional>
#include <string>
#include <vector>

// Everything the whole run needs before the first archive is read or window built: the
// persistent types of every library, the random generator's seed, and the process-wide
// objects (current cell, scene-planning selection, pen styles, identity colour transform,
// font properties, live timers, sound-player mutex, memory budget, skins). main and the test
// set-up call WqStartup first; a second call does nothing. The objects are released in the
// reverse order of their construction by WqShutdown, which runs at exit when nobody ran it
// before. Single-threaded.
void WqStartup();
void WqShutdown();

// The names of the start-up steps, in the order they ran (empty before WqStartup).
[[nodiscard]] std::vector<std::string> WqGetStartupSteps();
// Receives the name of each step as WqShutdown releases it (null: no log).
void WqSetReleaseLog(std::function<void(const std::string&)> log);

// The toolkit's settings that must precede the application object: contexts shared among
// the OpenGL views, and the views' surface format (defaults with 8-bit alpha and stencil).
void WqPrepareOpenGL();
