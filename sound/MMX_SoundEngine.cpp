/*
 * Opens one sound output for the first user and drops it with the last, counting users under the
 * engine's mutex. AddUser goes through InitDevice, which asks the current opener for a device and
 * answers a failure with a message, a retry or a lasting switch-off. That switch is a single flag
 * for the whole process, kept outside the mutex, and EnableSound turns it on again.
 */
#include "sound/MMX_SoundEngine.h"

#include "sound/MMX_SoundDevice.h"

#include "platform/PL_Mutex.h"
#include "platform/UT_FormatString.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandler.h"

#include <array>
#include <atomic>
#include <utility>

namespace {

constexpr const char* kSoundTable = "MMX_Strings";
constexpr int kRetryButton = 1;

std::atomic<bool>& soundEnabled() {
    static std::atomic<bool> enabled{true};
    return enabled;
}

std::int32_t openDefaultDevice(std::unique_ptr<MMX_SoundDevice>& device) {
    device = MMX_OpenDefaultSoundDevice();
    // Without a default output the silent device takes over, its cursors driven by the steady
    // clock, so this opener reports kOk either way.
    if (!device) device = std::make_unique<MMX_NullSoundDevice>(std::make_shared<MMX_SteadySoundClock>());
    return MMX_SoundEngine::kOk;
}

// Holds the engine's mutex for a scope, so that every return path, early ones included, releases
// it.
class EngineLock {
public:
    explicit EngineLock(PL_Mutex& mutex) : m_mutex(mutex) { m_mutex.Lock(); }
    ~EngineLock() { m_mutex.Unlock(); }
    EngineLock(const EngineLock&) = delete;
    EngineLock& operator=(const EngineLock&) = delete;

private:
    PL_Mutex& m_mutex;
};

}  // namespace

MMX_SoundEngine::MMX_SoundEngine() : m_mutex(std::make_unique<PL_Mutex>()), m_opener(openDefaultDevice) {}

MMX_SoundEngine::~MMX_SoundEngine() = default;

MMX_SoundEngine& MMX_SoundEngine::Instance() {
    static MMX_SoundEngine* engine = new MMX_SoundEngine();  // lives until exit: players may outlive statics
    return *engine;
}

std::int32_t MMX_SoundEngine::AddUser() {
    const EngineLock lock(*m_mutex);
    // A failed opening leaves the count at 0: the caller has not become a user, and the next
    // AddUser tries to open again.
    if (m_users == 0) {
        const std::int32_t result = InitDevice();
        if (result != 0) return result;
    }
    ++m_users;
    return 0;
}

void MMX_SoundEngine::RemoveUser() {
    const EngineLock lock(*m_mutex);
    // A call with no users left keeps the count at 0 instead of taking it below.
    if (m_users > 0) --m_users;
    if (m_users == 0) m_device.reset();
}

std::int32_t MMX_SoundEngine::InitDevice() {
    // AddUser already holds the mutex when it gets here, so this second lock relies on PL_Mutex
    // admitting its owner again.
    const EngineLock lock(*m_mutex);
    if (!soundEnabled().load()) return kFailed;
    for (;;) {
        std::unique_ptr<MMX_SoundDevice> device;
        const std::int32_t result = m_opener ? m_opener(device) : kErrorNoDriver;
        if (result == kOk && device) {
            m_device = std::move(device);
            return 0;
        }
        // An opener that reports kOk but hands over no device counts as a missing driver, the same
        // as having no opener.
        const std::int32_t failure = result == kOk ? kErrorNoDriver : result;
        // An output in use elsewhere may come free, so this failure alone offers a retry, which
        // runs the opener again. Any other answer gives kAborted and leaves sound enabled.
        if (failure == kErrorAllocated) {
            if (UT_ShowMessage(UT_MessageKind::Warning, {}, MMX_DSErrorText(failure), u"Retry", u"Abort") ==
                kRetryButton)
                continue;
            return kAborted;
        }
        (void)UT_ShowMessage(UT_MessageKind::Critical, {},
                             UT_FormatWString(UT_GetLocalizedString("IDS_MMX_SOUND_INITIALIZATION_FAILED", kSoundTable),
                                              MMX_DSErrorText(failure)));
        // From here on InitDevice returns kFailed at once, with neither an opener call nor another
        // message, until EnableSound.
        soundEnabled().store(false);
        return kFailed;
    }
}

MMX_SoundEngine::DeviceOpener MMX_SoundEngine::SetDeviceOpener(DeviceOpener opener) {
    const EngineLock lock(*m_mutex);
    // Hands back the previous opener so the caller can restore it. A device already open stays;
    // the new opener serves the next InitDevice.
    return std::exchange(m_opener, std::move(opener));
}

bool MMX_SoundEngine::IsSoundEnabled() noexcept { return soundEnabled().load(); }

void MMX_SoundEngine::EnableSound() noexcept { soundEnabled().store(true); }

UT_String MMX_DSErrorText(std::int32_t result) {
    struct Entry {
        std::uint32_t result;
        const char* key;
    };
    static constexpr std::array<Entry, 17> kTexts{{
        {0x00000000U, "IDS_MMX_DS_OK"},
        {0x80004001U, "IDS_MMX_DSERR_UNSUPPORTED"},
        {0x80004002U, "IDS_MMX_DSERR_NOINTERFACE"},
        {0x80004005U, "IDS_MMX_DSERR_GENERIC"},
        {0x80040110U, "IDS_MMX_DSERR_NOAGGREGATION"},
        {0x8007000EU, "IDS_MMX_DSERR_OUTOFMEMORY"},
        {0x80070057U, "IDS_MMX_DSERR_INVALIDPARAM"},
        {0x8878000AU, "IDS_MMX_DSERR_ALLOCATED"},
        {0x8878001EU, "IDS_MMX_DSERR_CONTROLUNAVAIL"},
        {0x88780032U, "IDS_MMX_DSERR_INVALIDCALL"},
        {0x88780046U, "IDS_MMX_DSERR_PRIOLEVELNEEDED"},
        {0x88780064U, "IDS_MMX_DSERR_BADFORMAT"},
        {0x88780078U, "IDS_MMX_DSERR_NODRIVER"},
        {0x88780082U, "IDS_MMX_DSERR_ALREADYINITIALIZED"},
        {0x88780096U, "IDS_MMX_DSERR_BUFFERLOST"},
        {0x887800A0U, "IDS_MMX_DSERR_OTHERAPPHASPRIO"},
        {0x887800AAU, "IDS_MMX_DSERR_UNINITIALIZED"},
    }};
    // Compared as unsigned because the failure codes have their top bit set and arrive negative:
    // -2147467259 matches 0x80004005. A code not in the table gets the unknown-error text.
    for (const Entry& entry : kTexts)
        if (entry.result == static_cast<std::uint32_t>(result)) return UT_GetLocalizedString(entry.key, kSoundTable);
    return UT_GetLocalizedString("IDS_MMX_UNKNOW_ERROR", kSoundTable);
}

// Takes the player's own small codes, not the device results above; 0 means no error and gives an
// empty text.
UT_String MMX_SoundPlayerErrorText(std::int32_t code) {
    switch (code) {
    case 0: return {};
    case 1: return UT_GetLocalizedString("IDS_MMXR_FAIL", kSoundTable);
    case 2: return UT_GetLocalizedString("IDS_MMXR_ABORT", kSoundTable);
    case 3: return UT_GetLocalizedString("IDS_MMXR_UNABLETOINITIALIZEBUFFER", kSoundTable);
    default: return UT_GetLocalizedString("IDS_MMX_UNKNOW_ERROR", kSoundTable);
    }
}
