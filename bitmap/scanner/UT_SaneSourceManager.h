#pragma once
#include "bitmap/scanner/UT_ScanChoices.h"
#include "bitmap/scanner/UT_TWAINSourceManager.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QObject;
class UT_ScannerOptionsDialog;

// The scanner source manager over SANE. Opening the manager initialises SANE, a source is
// a SANE device, the selection is our own dialog over the device list, and the source's user
// interface is our own options dialog (mode, resolution, area, pages) whose Scan button
// announces a transfer and whose Close button asks to close the source. Each image is read
// whole when the transfer starts (three-pass frames are interleaved into RGB, line art is
// turned to set-bit-is-white) and then handed out strip by strip; after an image, the
// device is started again for the next document until the page count is reached or the
// feeder reports it is empty. With a preset, no dialog is shown: the preset's device and
// choices are used and its scan requests are sent one after the other.
// Owned by the acquisition's process-wide slot; GUI thread only.
class UT_SaneSourceManager : public UT_TWAINSourceManager {
public:
    UT_SaneSourceManager();
    ~UT_SaneSourceManager() override;
    UT_SaneSourceManager(const UT_SaneSourceManager&) = delete;
    UT_SaneSourceManager& operator=(const UT_SaneSourceManager&) = delete;

    // Preset choices in place of the dialogs; none brings the dialogs back.
    void SetPreset(std::optional<UT_ScanPreset> preset);

    // The devices SANE finds; empty while the manager is not open.
    [[nodiscard]] std::vector<UT_ScannerDevice> ListDevices() const;
    // The open source's settings; none without an open source.
    [[nodiscard]] std::optional<UT_ScanOptionsInfo> GetOptionsInfo() const;
    // Sets the open source's options; false (with the options as far as they got) when the
    // source lacks or refuses one.
    [[nodiscard]] bool ApplyChoices(const UT_ScanChoices& choices);

    [[nodiscard]] std::uint16_t OpenManager(const UT_TWAINIdentity& application, QWidget* parent) override;
    [[nodiscard]] std::uint16_t CloseManager() override;
    [[nodiscard]] std::uint16_t UserSelect(UT_TWAINIdentity& source) override;
    [[nodiscard]] std::uint16_t OpenSource(UT_TWAINIdentity& source) override;
    [[nodiscard]] std::uint16_t CloseSource() override;
    [[nodiscard]] std::uint16_t EnableSource(const UT_TWAINUserInterface& ui) override;
    [[nodiscard]] std::uint16_t DisableSource(const UT_TWAINUserInterface& ui) override;
    [[nodiscard]] std::uint16_t GetSetupMemXfer(UT_TWAINSetupMemXfer& setup) override;
    [[nodiscard]] std::uint16_t GetImageInfo(UT_TWAINImageInfo& info) override;
    [[nodiscard]] std::uint16_t GetImageMemXfer(UT_TWAINImageMemXfer& strip) override;
    [[nodiscard]] std::uint16_t EndXfer(UT_TWAINPendingXfers& pending) override;
    [[nodiscard]] std::uint16_t ResetXfers(UT_TWAINPendingXfers& pending) override;

private:
    struct Frame;

    [[nodiscard]] bool EnsureFrame();
    void EndScan();
    void ScanRequestDone();
    void PostMessage(std::uint16_t message);

    std::unique_ptr<QObject> m_timerContext;  // posted messages die with it
    std::unique_ptr<UT_ScannerOptionsDialog> m_optionsDialog;
    std::unique_ptr<Frame> m_frame;  // the image being handed out
    std::optional<UT_ScanPreset> m_preset;
    QWidget* m_parent = nullptr;  // not owned
    void* m_handle = nullptr;     // the open device (a SANE handle)
    std::string m_deviceName;
    bool m_initialised = false;
    bool m_enabled = false;
    bool m_started = false;  // a document has been started and not yet read
    int m_pageCount = 1;
    int m_imagesThisRequest = 0;
    int m_requestsLeft = 0;  // preset scan requests still to send
};
