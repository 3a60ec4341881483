#pragma once
#include "platform/UT_String.h"

#include <cstdint>
#include <functional>
#include <memory>

class MMX_SoundDevice;
class PL_Mutex;

// The process's sound output, shared by every player: opened when the first player is made,
// closed when the last one goes. A busy output asks the user to retry or abort; any other
// failure to open it is reported once, and sound then stays off for the rest of the process.
// Made on first use; players are made on the GUI thread, which also shows the messages.
class MMX_SoundEngine {
public:
    // Result codes of opening an output, as the messages name them.
    static constexpr std::int32_t kOk = 0;
    static constexpr std::int32_t kErrorAllocated = static_cast<std::int32_t>(0x8878000AU);  // used by another program
    static constexpr std::int32_t kErrorNoDriver = static_cast<std::int32_t>(0x88780078U);
    static constexpr std::int32_t kErrorGeneric = static_cast<std::int32_t>(0x80004005U);
    // Results of AddUser besides 0.
    static constexpr std::int32_t kFailed = 1;   // sound is off
    static constexpr std::int32_t kAborted = 2;  // the user gave up on a busy output

    // Opens an output into device: 0 or the result code of the failure.
    using DeviceOpener = std::function<std::int32_t(std::unique_ptr<MMX_SoundDevice>& device)>;

    MMX_SoundEngine(const MMX_SoundEngine&) = delete;
    MMX_SoundEngine& operator=(const MMX_SoundEngine&) = delete;
    virtual ~MMX_SoundEngine();

    [[nodiscard]] static MMX_SoundEngine& Instance();

    // Opens the output for the first user: 0, or kFailed / kAborted without counting the user.
    [[nodiscard]] std::int32_t AddUser();
    // Closes the output when the last user leaves.
    void RemoveUser();
    [[nodiscard]] std::int32_t InitDevice();
    // The open output; null while closed. Valid while the caller is a user.
    [[nodiscard]] MMX_SoundDevice* GetDevice() const noexcept { return m_device.get(); }
    [[nodiscard]] std::int32_t GetUserCount() const noexcept { return m_users; }

    // How outputs are opened (the default opens Qt's default output, or the silent null output
    // on a machine without one); the opener it replaces. Tests install the null output.
    DeviceOpener SetDeviceOpener(DeviceOpener opener);
    [[nodiscard]] static bool IsSoundEnabled() noexcept;
    // Turns sound on again after a failure (tests).
    static void EnableSound() noexcept;

private:
    MMX_SoundEngine();

    std::unique_ptr<PL_Mutex> m_mutex;
    DeviceOpener m_opener;
    std::unique_ptr<MMX_SoundDevice> m_device;
    std::int32_t m_users = 0;
};

// The localised text of an output's result code ("IDS_MMX_UNKNOW_ERROR" for an unknown one).
[[nodiscard]] UT_String MMX_DSErrorText(std::int32_t result);
// The localised text of a player's error code: 0 empty, 1 failure, 2 aborted, 3 no buffer.
[[nodiscard]] UT_String MMX_SoundPlayerErrorText(std::int32_t code);
