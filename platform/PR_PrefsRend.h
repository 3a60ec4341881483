#pragma once
#include <cstdint>
#include <memory>

// Whether onion skin is on and how many drawings it shows before and after the current one,
// kept in the preferences store's group "General". One object per run, made on first use.
// GUI thread only.
class PR_PrefsRend {
public:
    virtual ~PR_PrefsRend() = default;
    PR_PrefsRend(const PR_PrefsRend&) = delete;
    PR_PrefsRend& operator=(const PR_PrefsRend&) = delete;

    [[nodiscard]] static PR_PrefsRend& Instance();
    // Forgets the object: the next Instance starts from the configuration's values again.
    static void ResetInstance();

    void Load();
    void Save() const;

    [[nodiscard]] bool IsOnionSkinEnabled() const { return m_onionSkinEnabled != 0; }
    void SetOnionSkinEnabled(bool enabled) { m_onionSkinEnabled = enabled ? 1 : 0; }
    // The counts kept, except that an edition with configuration flag 12 set always uses its
    // numbers 5 and 6.
    [[nodiscard]] std::int32_t GetFramesBefore() const;
    [[nodiscard]] std::int32_t GetFramesAfter() const;
    void SetFramesBefore(std::int32_t count) { m_framesBefore = count; }
    void SetFramesAfter(std::int32_t count) { m_framesAfter = count; }

private:
    PR_PrefsRend();

    std::int32_t m_onionSkinEnabled = 1;
    std::int32_t m_framesBefore = 1;
    std::int32_t m_framesAfter = 0;
};
