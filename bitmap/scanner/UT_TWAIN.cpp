// Scanner acquisition.
//
// Method: the object keeps the acquisition state (2 to 7) and drives the process's source
// manager through it. Acquire enables the source and processes events in a loop behind an
// invisible application-modal window until the source is disabled (state 4). The source's
// messages arrive through FilterEvent, which posts the two slots: xferReady fetches every
// pending image by memory transfer, strip by strip into a pixel map, and hands each to the
// listener; closeRequest disables the source, which ends the loop.
// Limits: a transfer buffer beyond kMaxTransferBuffer, an image layout the strip table does
// not convert, or a strip that claims more than the map or the buffer holds fails the
// transfer: the pending images are reset and the source stays enabled.
#include "bitmap/scanner/UT_TWAIN.h"

#include "bitmap/scanner/UT_SaneSourceManager.h"
#include "bitmap/scanner/UT_ScanHostInterface.h"
#include "bitmap/scanner/UT_TWAINStrip.h"
#include "bitmap/BM_PixelMap.h"
#include "bitmap/UT_TWAINListener.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandler.h"
#include "platform/UT_QtString.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTimer>
#include <QtWidgets/QApplication>

#include <new>
#include <span>
#include <vector>

namespace {

// Identity this program announces to the source manager.
constexpr std::uint16_t kLanguageEnglish = 13;
constexpr std::uint16_t kCountryUsa = 1;
constexpr std::uint16_t kProtocolMajor = 1;
constexpr std::uint16_t kProtocolMinor = 9;
constexpr std::uint32_t kSupportedGroups = kDgControl | kDgImage;
// Largest transfer buffer taken from a source's wish.
constexpr std::uint32_t kMaxTransferBuffer = 64u * 1024u * 1024u;

UT_TWAIN* g_instance = nullptr;

std::unique_ptr<UT_TWAINSourceManager>& sourceManager() {
    static std::unique_ptr<UT_TWAINSourceManager> manager;
    return manager;
}

UT_TWAINIdentity applicationIdentity() {
    UT_TWAINIdentity identity;
    identity.id = 0;
    identity.versionMajor = 1;
    identity.versionMinor = 0;
    identity.language = kLanguageEnglish;
    identity.country = kCountryUsa;
    identity.versionInfo = "1.0";
    identity.protocolMajor = kProtocolMajor;
    identity.protocolMinor = kProtocolMinor;
    identity.supportedGroups = kSupportedGroups;
    identity.manufacturer = "Plumvale Animation inc.";
    identity.productFamily = "Marblequiller";
    identity.productName = "Marblequiller Win";
    return identity;
}

template <class P>
bool copyRows(BM_PixelMap<P>& map, int destinationBits, const UT_TWAINImageInfo& info,
              const UT_TWAINImageMemXfer& strip) {
    UT_CacheablePtrRef<BM_CacheableBitmapBuffer> pin;
    if (!map.LockPixels(pin)) return false;
    const auto destinationRow = static_cast<std::size_t>(map.GetBytesPerRow());
    for (std::uint32_t row = 0; row < strip.rows; ++row) {
        std::uint8_t* destination = map.GetPixelAddress(0, static_cast<std::int32_t>(strip.yOffset + row));
        if (!destination) return false;
        const std::span<const std::uint8_t> source(strip.memory.pointer + static_cast<std::size_t>(row) * strip.bytesPerRow,
                                                   strip.bytesPerRow);
        if (!UT_TWAINConvertRow(destinationBits, info, source, std::span<std::uint8_t>(destination, destinationRow)))
            return true;  // a combination the table leaves untouched
    }
    return true;
}

}  // namespace

UT_TWAIN::UT_TWAIN() : m_parent(QApplication::activeWindow()), m_appIdentity(applicationIdentity()) {
    setObjectName(QStringLiteral("UT_TWAIN"));
    sourceManager()->SetMessageSink([](std::uint16_t message) { return UT_TWAIN::FilterEvent(message); });
}

UT_TWAIN::~UT_TWAIN() {
    if (m_state == 5) (void)DisableSource();
    if (m_state == 4) (void)CloseSource();
    if (m_state == 3) (void)CloseSourceManager();
    sourceManager()->SetMessageSink({});
    g_instance = nullptr;
}

std::unique_ptr<UT_TWAIN> UT_TWAIN::Create() {
    if (g_instance || !LoadSourceManager()) return nullptr;
    std::unique_ptr<UT_TWAIN> created(new UT_TWAIN());  // the constructor is private
    g_instance = created.get();
    return created;
}

UT_TWAIN* UT_TWAIN::Instance() noexcept { return g_instance; }

bool UT_TWAIN::LoadSourceManager() {
    if (!sourceManager()) sourceManager() = std::make_unique<UT_SaneSourceManager>();
    return true;
}

bool UT_TWAIN::InstallSourceManager(std::unique_ptr<UT_TWAINSourceManager> manager) {
    if (g_instance || !manager) return false;
    sourceManager() = std::move(manager);
    return true;
}

int UT_TWAIN::OpenSourceManager() {
    if (m_state != 2) return -1;
    const std::uint16_t rc = sourceManager()->OpenManager(m_appIdentity, m_parent.data());
    if (rc == kTwrcSuccess) m_state = 3;
    return rc;
}

int UT_TWAIN::CloseSourceManager() {
    if (m_state != 3) return -1;
    const std::uint16_t rc = sourceManager()->CloseManager();
    if (rc == kTwrcSuccess) m_state = 2;
    return rc;
}

int UT_TWAIN::SelectSource() {
    if (m_state < 2) return -1;
    if (m_state == 2) {
        const int rc = OpenSourceManager();
        if (rc != kTwrcSuccess) return rc;
    }
    UT_TWAINIdentity chosen;
    const std::uint16_t rc = sourceManager()->UserSelect(chosen);
    if (rc == kTwrcSuccess) m_sourceIdentity = chosen;
    return rc;
}

int UT_TWAIN::OpenSource() {
    if (m_state == 2 && OpenSourceManager() != kTwrcSuccess) return -1;
    if (m_state != 3) return -1;
    const std::uint16_t rc = sourceManager()->OpenSource(m_sourceIdentity);
    if (rc == kTwrcSuccess) m_state = 4;
    return rc;
}

int UT_TWAIN::CloseSource() {
    if (m_state != 4) return -1;
    const std::uint16_t rc = sourceManager()->CloseSource();
    if (rc == kTwrcSuccess) m_state = 3;
    return rc;
}

int UT_TWAIN::DisableSource() {
    if (m_state != 5) return -1;
    const std::uint16_t rc = sourceManager()->DisableSource(UT_TWAINUserInterface{});
    if (rc == kTwrcSuccess) m_state = 4;
    return rc;
}

int UT_TWAIN::Acquire(UT_TWAINListener* listener) {
    if (m_state < 4 && OpenSource() != kTwrcSuccess) return -1;
    if (m_state != 4) return -1;
    m_listener = listener;
    const std::uint16_t rc = sourceManager()->EnableSource(UT_TWAINUserInterface{true, true, m_parent.data()});
    if (rc == kTwrcSuccess) {
        g_ScanHostInterface->NotifyCanvasHosts(false);
        m_state = 5;
        if (m_listener) m_listener->OnAcquireStart();
        // Keeps input away from the application's windows while the source is enabled.
        auto blocker = std::make_unique<QWidget>();
        blocker->setAttribute(Qt::WA_DontShowOnScreen);
        blocker->setWindowModality(Qt::ApplicationModal);
        blocker->show();
        // Every state change comes from a posted slot, so waiting for the next event
        // cannot miss the end.
        while (m_state > 4) QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        blocker->hide();
        g_ScanHostInterface->NotifyCanvasHosts(true);
    }
    m_listener = nullptr;
    return rc;
}

bool UT_TWAIN::FilterEvent(std::uint16_t sourceMessage) {
    if (!g_instance || g_instance->m_state < 5) return false;
    if (sourceMessage == kMsgXferReady) {
        QTimer::singleShot(0, g_instance, &UT_TWAIN::xferReady);
        return true;
    }
    if (sourceMessage == kMsgCloseDSReq) {
        QTimer::singleShot(0, g_instance, &UT_TWAIN::closeRequest);
        return true;
    }
    return false;
}

void UT_TWAIN::closeRequest() {
    (void)DisableSource();
    if (!m_listener) return;
    UT_TWAINListener* listener = m_listener;
    m_listener = nullptr;
    try {
        listener->OnAcquireEnd();
    } catch (const std::exception& e) {
        UT_ShowError(UT_WStringFromQString(QString::fromUtf8(e.what())));
    }
}

void UT_TWAIN::xferReady() {
    if (m_state != 5) return;
    m_state = 6;
    try {
        while (m_state == 6) TransferOne();
    } catch (const std::exception& e) {
        // A listener that failed on an image: the images still pending are dropped.
        UT_TWAINPendingXfers reset;
        (void)sourceManager()->ResetXfers(reset);
        m_state = 5;
        UT_ShowError(UT_WStringFromQString(QString::fromUtf8(e.what())));
    }
}

std::unique_ptr<BM_UncompressedBitmap> UT_TWAIN::MakeMap(const UT_TWAINImageInfo& info) const {
    const bool wantsGrey = m_listener && m_listener->WantsGrey();
    const std::optional<int> bits = UT_TWAINDestinationBits(info.samplesPerPixel, info.bitsPerPixel, wantsGrey);
    if (!bits || info.imageWidth <= 0 || info.imageLength <= 0) return nullptr;
    try {
        if (*bits == 1) return std::make_unique<BM_PixelMap<BM_Pixel1>>(info.imageWidth, info.imageLength);
        if (*bits == 8) return std::make_unique<BM_PixelMap<BM_PixelGray8>>(info.imageWidth, info.imageLength);
        return std::make_unique<BM_PixelMap<BM_PixelRgb24>>(info.imageWidth, info.imageLength);
    } catch (const std::bad_alloc&) {
        UT_ShowError(UT_GetLocalizedString("IDS_OUT_OF_MEM_SCAN", "UT_Strings"));
    } catch (const std::length_error&) {
        UT_ShowError(UT_GetLocalizedString("IDS_OUT_OF_MEM_SCAN", "UT_Strings"));
    }
    return nullptr;
}

void UT_TWAIN::TransferOne() {
    UT_TWAINSourceManager& manager = *sourceManager();
    UT_TWAINSetupMemXfer setup;
    UT_TWAINImageInfo info;
    if (manager.GetSetupMemXfer(setup) != kTwrcSuccess || manager.GetImageInfo(info) != kTwrcSuccess) {
        m_state = 5;
        (void)DisableSource();
        return;
    }
    std::unique_ptr<BM_UncompressedBitmap> map = MakeMap(info);
    bool transferred = false;
    if (map) {
        m_state = 7;
        std::vector<std::uint8_t> buffer;
        std::uint16_t rc = kTwrcFailure;
        if (setup.preferred > 0 && setup.preferred <= kMaxTransferBuffer) {
            try {
                buffer.resize(setup.preferred);
                rc = kTwrcSuccess;
            } catch (const std::bad_alloc&) {
                rc = kTwrcFailure;  // the transfer fails; the source stays enabled
            }
        }
        // Every strip but the last brings at least one row, so a source that goes on
        // longer than the image has rows is not making progress.
        std::int64_t stripsLeft = static_cast<std::int64_t>(info.imageLength) + 1;
        while (rc == kTwrcSuccess) {
            UT_TWAINImageMemXfer strip;
            strip.memory = UT_TWAINMemory{kTwmfAppOwns | kTwmfPointer, setup.preferred, buffer.data()};
            rc = manager.GetImageMemXfer(strip);
            if (rc != kTwrcSuccess && rc != kTwrcXferDone) break;
            // The strip is read from our buffer, whatever memory the source reports.
            strip.memory = UT_TWAINMemory{kTwmfAppOwns | kTwmfPointer, setup.preferred, buffer.data()};
            if (!CopyStrip(info, strip, *map, buffer.size()))
                rc = kTwrcFailure;  // the source claims more than it was given room for
            else if (--stripsLeft < 0 || (rc == kTwrcSuccess && strip.rows == 0))
                rc = kTwrcFailure;
        }
        transferred = rc == kTwrcXferDone;
        m_state = 6;
    }
    UT_TWAINPendingXfers pending;
    const std::uint16_t endRc = manager.EndXfer(pending);
    if (transferred) {
        if (endRc == kTwrcSuccess && m_listener) m_listener->OnImage(std::move(map));
        if (pending.count == 0) m_state = 5;
    } else {
        UT_TWAINPendingXfers reset;
        (void)manager.ResetXfers(reset);
        m_state = 5;
    }
}

bool UT_TWAIN::CopyStrip(const UT_TWAINImageInfo& info, const UT_TWAINImageMemXfer& strip, BM_UncompressedBitmap& map,
                         std::uint64_t bytes) {
    if (strip.rows == 0) return true;
    if (!strip.memory.pointer || bytes > strip.memory.length) return false;
    if (!UT_TWAINStripFits(info, strip, map.GetWidth(), map.GetHeight(), bytes)) return false;
    if (auto* bits = dynamic_cast<BM_PixelMap<BM_Pixel1>*>(&map)) return copyRows(*bits, 1, info, strip);
    if (auto* grey = dynamic_cast<BM_PixelMap<BM_PixelGray8>*>(&map)) return copyRows(*grey, 8, info, strip);
    if (auto* rgb = dynamic_cast<BM_PixelMap<BM_PixelRgb24>*>(&map)) return copyRows(*rgb, 24, info, strip);
    return false;
}
