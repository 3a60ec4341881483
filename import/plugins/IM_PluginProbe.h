#pragma once
#include "import/plugins/sdk/SDK_ImporterPlugin.h"

#include "platform/UT_String.h"

#include <chrono>
#include <cstdint>
#include <string>

// Trying an importer plug-in in a child process before the program loads it: a plug-in whose
// start-up function crashes, aborts, exits or never returns takes only the child with it. The
// verdicts are remembered by file, size and modification time, so that each library is tried
// once until it changes.
struct IM_PluginVerdict {
    enum class Kind : std::int32_t {
        Loads,        // the library loaded and its start-up function returned
        NotALibrary,  // no shared library the system loads (text: the loader's reason)
        NoEntry,      // a library without "SDKImporterInit"
        Crashed,      // the start-up function ended the process by a signal (detail: the signal)
        Exited,       // the start-up function ended the process (detail: the exit status)
        Hung,         // the start-up function did not return in time
        NotTried,     // the child process could not be made (text: why)
    };
    Kind kind = Kind::NotTried;
    std::int32_t detail = 0;
    std::string text;

    [[nodiscard]] bool Loads() const noexcept { return kind == Kind::Loads; }
    // Why the plug-in is refused, for the user; empty when it loads.
    [[nodiscard]] UT_String Describe() const;
};

// The time a start-up function may take in the child before the plug-in counts as hung.
inline constexpr std::chrono::milliseconds kIM_PluginProbeTimeout{10000};

// Loads the library at path in a child process of this one and calls its start-up function
// there with the framework (the child's copy of it), then ends the child. Nothing of the
// library is loaded in this process.
[[nodiscard]] IM_PluginVerdict IM_ProbePlugin(const std::string& path, SDK_Framework& framework,
                                              std::chrono::milliseconds timeout = kIM_PluginProbeTimeout);

// The verdicts of earlier runs, in an INI file.
class IM_PluginVerdicts {
public:
    explicit IM_PluginVerdicts(UT_String file) : m_file(std::move(file)) {}

    // The verdict remembered for the library as it is now (same size and modification time);
    // false when there is none.
    [[nodiscard]] bool Find(const std::string& path, IM_PluginVerdict& verdict) const;
    void Remember(const std::string& path, const IM_PluginVerdict& verdict) const;

private:
    UT_String m_file;  // empty: nothing is remembered
};
