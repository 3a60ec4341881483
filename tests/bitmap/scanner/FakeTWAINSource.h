/*
 * Plays a scanner driver from memory so that transfer code can be tested without hardware. A test
 * fills the queue and the public settings, then the code under test enables the source, waits for
 * the posted message, and for each image calls GetImageInfo, reads strips until kTwrcXferDone and
 * calls EndXfer. The front image is the current one, and m_nextRow tracks how far it has been
 * read. Successful GetImageInfo and strip calls add nothing to the log.
 */
#pragma once
#include "bitmap/scanner/UT_TWAINSourceManager.h"

#include <QtCore/QObject>
#include <QtCore/QTimer>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

// A scripted source manager: it holds a queue of images, announces them when enabled (or
// asks to be closed when it has none), hands each out in strips of stripRows rows, and asks
// to be closed once the queue is empty or reset. Every call is logged by name.
class FakeTWAINSource : public UT_TWAINSourceManager {
public:
    // bytes must hold at least imageLength rows of bytesPerRow, because the strip copy reads them
    // without a check.
    struct Image {
        UT_TWAINImageInfo info;
        std::uint32_t bytesPerRow = 0;
        std::vector<std::uint8_t> bytes;  // rows of bytesPerRow
        // Added to the rows of the last strip the source reports (a lying driver).
        std::uint32_t extraRowsClaimed = 0;
    };

    std::vector<Image> images;
    // Must be at least 1: with 0 the read position would never advance.
    std::uint32_t stripRows = 2;
    std::uint32_t preferred = 4096;
    bool failImageInfo = false;
    std::vector<std::string> log;
    UT_TWAINIdentity openedSource;

    std::uint16_t OpenManager(const UT_TWAINIdentity&, QWidget*) override { return Log("OpenManager"); }
    std::uint16_t CloseManager() override { return Log("CloseManager"); }
    std::uint16_t UserSelect(UT_TWAINIdentity& source) override {
        source = UT_TWAINIdentity{};
        source.productName = "fake:1";
        return Log("UserSelect");
    }
    std::uint16_t OpenSource(UT_TWAINIdentity& source) override {
        // Copied before the default name is filled in, so a test can see that the caller passed an
        // empty name.
        openedSource = source;
        if (source.productName.empty()) source.productName = "fake:0";
        return Log("OpenSource");
    }
    std::uint16_t CloseSource() override { return Log("CloseSource"); }
    std::uint16_t EnableSource(const UT_TWAINUserInterface&) override {
        Post(images.empty() ? kMsgCloseDSReq : kMsgXferReady);
        return Log("EnableSource");
    }
    std::uint16_t DisableSource(const UT_TWAINUserInterface&) override { return Log("DisableSource"); }
    std::uint16_t GetSetupMemXfer(UT_TWAINSetupMemXfer& setup) override {
        setup = UT_TWAINSetupMemXfer{1, preferred, preferred};
        return images.empty() ? kTwrcFailure : kTwrcSuccess;
    }
    std::uint16_t GetImageInfo(UT_TWAINImageInfo& info) override {
        if (images.empty() || failImageInfo) return Log("GetImageInfo failed", kTwrcFailure);
        info = images.front().info;
        // Only this call rewinds to the first row, so it must come before the strips of each
        // image.
        m_nextRow = 0;
        return kTwrcSuccess;
    }
    std::uint16_t GetImageMemXfer(UT_TWAINImageMemXfer& strip) override {
        if (images.empty() || !strip.memory.pointer) return kTwrcFailure;
        const Image& image = images.front();
        const std::uint32_t height = static_cast<std::uint32_t>(image.info.imageLength);
        // The last strip may be shorter. Five rows with stripRows 2 arrive as 2, 2 and 1, the
        // third with kTwrcXferDone.
        const std::uint32_t rows = std::min(stripRows, height - m_nextRow);
        const std::size_t bytes = static_cast<std::size_t>(rows) * image.bytesPerRow;
        // Fails before the position moves, so a retry with a larger buffer gets the same rows.
        if (bytes > strip.memory.length) return kTwrcFailure;
        std::memcpy(strip.memory.pointer, image.bytes.data() + static_cast<std::size_t>(m_nextRow) * image.bytesPerRow, bytes);
        strip.bytesPerRow = image.bytesPerRow;
        strip.columns = static_cast<std::uint32_t>(image.info.imageWidth);
        strip.rows = rows;
        strip.xOffset = 0;
        strip.yOffset = m_nextRow;
        strip.bytesWritten = static_cast<std::uint32_t>(bytes);
        m_nextRow += rows;
        const bool last = m_nextRow >= height;
        // Raised after bytesWritten is set, so only the row count is inflated. One real row with
        // three extra claims 4 rows but one row of bytes.
        if (last) strip.rows += image.extraRowsClaimed;
        return last ? kTwrcXferDone : kTwrcSuccess;
    }
    std::uint16_t EndXfer(UT_TWAINPendingXfers& pending) override {
        if (!images.empty()) images.erase(images.begin());
        pending.count = static_cast<std::int16_t>(images.size());
        if (images.empty()) Post(kMsgCloseDSReq);
        return Log("EndXfer");
    }
    std::uint16_t ResetXfers(UT_TWAINPendingXfers& pending) override {
        images.clear();
        pending.count = 0;
        Post(kMsgCloseDSReq);
        return Log("ResetXfers");
    }

private:
    std::uint16_t Log(const char* what, std::uint16_t rc = kTwrcSuccess) {
        log.emplace_back(what);
        return rc;
    }
    void Post(std::uint16_t message) {
        // The zero timer delivers the message from the event loop, after the current call has
        // returned. With m_context as receiver, Qt drops the callback once this object is
        // destroyed, so the captured this is not used afterwards.
        QTimer::singleShot(0, m_context.get(), [this, message] { SendMessage(message); });
    }

    std::unique_ptr<QObject> m_context = std::make_unique<QObject>();
    std::uint32_t m_nextRow = 0;
};
