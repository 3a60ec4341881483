#pragma once
#include <array>
#include <cstdint>
#include <string>

class QWidget;

// The records and codes exchanged between the acquisition (UT_TWAIN) and a scanner source
// manager (UT_TWAINSourceManager), after the image-acquisition standard's control and image
// groups: identities, user interface, memory-transfer set-up, image information, one
// memory transfer and the pending transfers.

// Return codes of the source manager's operations.
constexpr std::uint16_t kTwrcSuccess = 0;
constexpr std::uint16_t kTwrcFailure = 1;
constexpr std::uint16_t kTwrcCheckStatus = 2;
constexpr std::uint16_t kTwrcCancel = 3;
constexpr std::uint16_t kTwrcDSEvent = 4;
constexpr std::uint16_t kTwrcNotDSEvent = 5;
constexpr std::uint16_t kTwrcXferDone = 6;
constexpr std::uint16_t kTwrcEndOfList = 7;

// Messages a source sends to the application.
constexpr std::uint16_t kMsgNull = 0;
constexpr std::uint16_t kMsgXferReady = 0x101;
constexpr std::uint16_t kMsgCloseDSReq = 0x102;

// "Any value" in the fields of a memory transfer the application hands in.
constexpr std::uint16_t kTwonDontCare16 = 0xFFFF;
constexpr std::uint32_t kTwonDontCare32 = 0xFFFFFFFF;

// Memory flags of a transfer buffer: the application owns it and passes a plain pointer.
constexpr std::uint32_t kTwmfAppOwns = 0x1;
constexpr std::uint32_t kTwmfPointer = 0x8;

// Control and image data groups.
constexpr std::uint32_t kDgControl = 0x1;
constexpr std::uint32_t kDgImage = 0x2;

// Pixel types of the image information.
constexpr std::int16_t kTwptBw = 0;
constexpr std::int16_t kTwptGray = 1;
constexpr std::int16_t kTwptRgb = 2;

// Who an application or a source is. A source identity whose product name is empty stands
// for the manager's default source.
struct UT_TWAINIdentity {
    std::uint32_t id = 0;
    std::uint16_t versionMajor = 0;
    std::uint16_t versionMinor = 0;
    std::uint16_t language = 0;
    std::uint16_t country = 0;
    std::string versionInfo;
    std::uint16_t protocolMajor = 0;
    std::uint16_t protocolMinor = 0;
    std::uint32_t supportedGroups = 0;
    std::string manufacturer;
    std::string productFamily;
    std::string productName;

    bool operator==(const UT_TWAINIdentity&) const = default;
};

// How a source is enabled: with or without its own user interface, modal or not, over
// which window (none: no parent).
struct UT_TWAINUserInterface {
    bool showUI = false;
    bool modalUI = false;
    QWidget* parent = nullptr;  // not owned
};

// Buffer sizes a source accepts for memory transfers, in bytes.
struct UT_TWAINSetupMemXfer {
    std::uint32_t minBufSize = 0;
    std::uint32_t maxBufSize = 0;
    std::uint32_t preferred = 0;
};

// The image a transfer will deliver.
struct UT_TWAINImageInfo {
    float xResolution = 0.0f;  // dots per inch
    float yResolution = 0.0f;
    std::int32_t imageWidth = 0;   // pixels
    std::int32_t imageLength = 0;  // rows
    std::int16_t samplesPerPixel = 0;
    std::array<std::int16_t, 8> bitsPerSample{};
    std::int16_t bitsPerPixel = 0;
    bool planar = false;
    std::int16_t pixelType = kTwptGray;
    std::uint16_t compression = 0;
};

// Memory handed to a source for one strip.
struct UT_TWAINMemory {
    std::uint32_t flags = 0;
    std::uint32_t length = 0;         // bytes at pointer
    std::uint8_t* pointer = nullptr;  // not owned
};

// One strip of a memory transfer: rows of bytesPerRow bytes, the first of them at row
// yOffset of the image. Samples wider than 8 bits are in the host's byte order.
struct UT_TWAINImageMemXfer {
    std::uint16_t compression = kTwonDontCare16;
    std::uint32_t bytesPerRow = kTwonDontCare32;
    std::uint32_t columns = kTwonDontCare32;
    std::uint32_t rows = kTwonDontCare32;
    std::uint32_t xOffset = kTwonDontCare32;
    std::uint32_t yOffset = kTwonDontCare32;
    std::uint32_t bytesWritten = kTwonDontCare32;
    UT_TWAINMemory memory;
};

// Transfers still waiting at a source: -1 when it cannot tell how many.
struct UT_TWAINPendingXfers {
    std::int16_t count = 0;
};
