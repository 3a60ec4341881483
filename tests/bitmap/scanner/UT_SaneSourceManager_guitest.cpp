/*
 * Drives the SANE source manager through whole scans on SANE's software test devices and checks
 * geometry, pixel values, messages and refusals. Enable sets a preset, opens the source and starts
 * it; Transfer then gathers one image, and EndXfer moves on to the next or ends the batch.
 * Messages from the manager collect in m_messages, and tests that check them run the Qt event loop
 * first. Areas are given in millimetres, so expected pixel sizes are five times those numbers.
 */
#include "bitmap/scanner/UT_SaneSourceManager.h"

#include "tests/bitmap/scanner/SaneTestBackend.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// 127 dots per inch is 5 pixels a millimetre.
constexpr double kResolution = 127.0;

// One transferred image, with its strips joined in order. bytesPerRow comes from the strips, and
// strips counts how many were needed.
struct Image {
    UT_TWAINImageInfo info;
    std::vector<std::uint8_t> bytes;  // rows of bytesPerRow
    std::uint32_t bytesPerRow = 0;
    int strips = 0;
};

// Builds choices for an area starting at the top left corner of the bed. 20 x 30 mm becomes 100 x
// 150 pixels. Tests append further device options to the list that already selects the picture.
UT_ScanChoices choices(const char* mode, int depth, const char* picture, double widthMm, double heightMm) {
    UT_ScanChoices c;
    c.mode = mode;
    c.depth = depth;
    c.resolution = kResolution;
    c.area = UT_ScanArea{0.0, 0.0, widthMm, heightMm};
    c.deviceOptions = {{"test-picture", picture}};
    return c;
}

class UT_SaneSourceManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must run before the manager is opened, since SANE reads its configuration folder only
        // once per process.
        UseSaneTestBackend();
        m_manager.SetMessageSink([this](std::uint16_t message) {
            m_messages.push_back(message);
            return true;
        });
        ASSERT_EQ(m_manager.OpenManager(UT_TWAINIdentity{}, nullptr), kTwrcSuccess);
    }
    // Runs after a failed test too, so a source that a test left open or scanning is followed by a
    // close of the manager.
    void TearDown() override { (void)m_manager.CloseManager(); }

    // Opens test:0 with the preset's choices and enables it without a dialog.
    void Enable(const UT_ScanChoices& c, int requests = 1) {
        // The preset goes in before OpenSource, which gets a blank identity and must fill in the
        // preset's device name itself.
        m_manager.SetPreset(UT_ScanPreset{"test:0", c, requests});
        UT_TWAINIdentity source;
        ASSERT_EQ(m_manager.OpenSource(source), kTwrcSuccess);
        EXPECT_EQ(source.productName, "test:0");
        ASSERT_EQ(m_manager.EnableSource(UT_TWAINUserInterface{true, true, nullptr}), kTwrcSuccess);
    }

    // Reads one image strip by strip through a buffer of bufferBytes.
    Image Transfer(std::uint32_t bufferBytes = 0) {
        Image image;
        UT_TWAINSetupMemXfer setup;
        EXPECT_EQ(m_manager.GetSetupMemXfer(setup), kTwrcSuccess);
        EXPECT_EQ(m_manager.GetImageInfo(image.info), kTwrcSuccess);
        // With no size given, the buffer has the size the manager itself prefers. Tests pass a
        // size to force a particular number of strips.
        std::vector<std::uint8_t> buffer(bufferBytes ? bufferBytes : setup.preferred);
        // The strip that comes with kTwrcXferDone also carries rows, so the body stores it before
        // the loop condition ends the loop.
        for (std::uint16_t rc = kTwrcSuccess; rc == kTwrcSuccess;) {
            UT_TWAINImageMemXfer strip;
            strip.memory = UT_TWAINMemory{kTwmfAppOwns | kTwmfPointer, static_cast<std::uint32_t>(buffer.size()), buffer.data()};
            rc = m_manager.GetImageMemXfer(strip);
            EXPECT_TRUE(rc == kTwrcSuccess || rc == kTwrcXferDone) << rc;
            // EXPECT does not stop the function, so this leaves the loop before the fields of a
            // failed strip are used.
            if (rc != kTwrcSuccess && rc != kTwrcXferDone) break;
            // yOffset counts rows, so this product is the number of bytes that should have arrived
            // already. It catches gaps, overlaps and repeated strips.
            EXPECT_EQ(strip.yOffset * strip.bytesPerRow, image.bytes.size());
            image.bytesPerRow = strip.bytesPerRow;
            // Copies whole rows only and drops unused room at the end of the buffer. The copy is
            // needed because the next strip overwrites the same buffer.
            image.bytes.insert(image.bytes.end(), buffer.begin(), buffer.begin() + strip.rows * strip.bytesPerRow);
            ++image.strips;
        }
        return image;
    }

    // Runs the event loop for 20 ms, so that queued messages reach the sink and an unexpected
    // extra one has time to show up.
    void PumpEvents() {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 20) QCoreApplication::processEvents();
    }

    UT_SaneSourceManager m_manager;
    std::vector<std::uint16_t> m_messages;
};

// Address of a pixel in the joined rows. For one-bit images bytesPerPixel is 1 and x counts bytes
// of eight pixels, so x = 8 means pixels 64 to 71.
const std::uint8_t* pixel(const Image& image, int x, int y, int bytesPerPixel) {
    return image.bytes.data() + static_cast<std::size_t>(y) * image.bytesPerRow + static_cast<std::size_t>(x) * bytesPerPixel;
}

TEST_F(UT_SaneSourceManagerTest, ListsTheTestDevices) {
    const std::vector<UT_ScannerDevice> devices = m_manager.ListDevices();
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(devices[0].name, "test:0");
    EXPECT_EQ(devices[1].name, "test:1");
}

TEST_F(UT_SaneSourceManagerTest, APresetSelectsItsDeviceAndAnUnknownOneFails) {
    UT_TWAINIdentity source;
    m_manager.SetPreset(UT_ScanPreset{"test:1", {}, 1});
    ASSERT_EQ(m_manager.UserSelect(source), kTwrcSuccess);
    EXPECT_EQ(source.productName, "test:1");
    // The device name is checked when the source is selected, so a preset naming an absent device
    // fails there, before anything is opened.
    m_manager.SetPreset(UT_ScanPreset{"nothing:7", {}, 1});
    EXPECT_EQ(m_manager.UserSelect(source), kTwrcFailure);
}

TEST_F(UT_SaneSourceManagerTest, AGreyGridArrivesInStripsOfWholeRows) {
    Enable(choices("Gray", 8, "Grid", 20, 30));
    // The 50 spare bytes are half a row and must stay unused, since a strip holds whole rows only.
    const Image image = Transfer(4 * 100 + 50);  // room for four rows of 100 bytes
    EXPECT_EQ(image.info.imageWidth, 100);
    EXPECT_EQ(image.info.imageLength, 150);
    EXPECT_EQ(image.info.samplesPerPixel, 1);
    EXPECT_EQ(image.info.bitsPerPixel, 8);
    // 37 strips of four rows make 148, and one more brings the last two.
    EXPECT_EQ(image.strips, 38);  // 150 rows, four at a time
    ASSERT_EQ(image.bytes.size(), 150u * image.bytesPerRow);
    // The grid's squares are 10 mm: white at the top left, black beside and below it.
    EXPECT_EQ(*pixel(image, 10, 10, 1), 255);
    // A 10 mm square is 50 pixels wide. Coordinate 10 therefore lies in the first square and 70 in
    // the second, both well away from the edges.
    EXPECT_EQ(*pixel(image, 70, 10, 1), 0);
    EXPECT_EQ(*pixel(image, 10, 70, 1), 0);
    EXPECT_EQ(*pixel(image, 70, 70, 1), 255);
}

TEST_F(UT_SaneSourceManagerTest, ColourAndThreePassColourGiveTheSameInterleavedPattern) {
    std::vector<std::uint8_t> bytes[2];
    for (int threePass = 0; threePass < 2; ++threePass) {
        UT_ScanChoices c = choices("Color", 8, "Color pattern", 8, 6);
        // In three-pass mode the device sends red, green and blue as separate frames, so the
        // manager has to gather all three before it can hand out interleaved pixels.
        if (threePass) c.deviceOptions.emplace_back("three-pass", "yes");
        Enable(c);
        const Image image = Transfer();
        EXPECT_EQ(image.info.samplesPerPixel, 3);
        EXPECT_EQ(image.info.bitsPerPixel, 24);
        ASSERT_EQ(image.info.imageWidth, 40);
        // Bands of red, green and blue below a grey line of 85.
        const std::uint8_t* grey = pixel(image, 0, 0, 3);
        // The sampled rows 6, 16 and 26 are 10 rows, or 2 mm, apart and fall in one band each. The
        // image is 30 rows high.
        const std::uint8_t* red = pixel(image, 6, 6, 3);
        const std::uint8_t* green = pixel(image, 6, 16, 3);
        const std::uint8_t* blue = pixel(image, 6, 26, 3);
        EXPECT_EQ(std::vector<int>(grey, grey + 3), (std::vector<int>{85, 85, 85})) << threePass;
        EXPECT_EQ(std::vector<int>(red, red + 3), (std::vector<int>{254, 0, 0})) << threePass;
        EXPECT_EQ(std::vector<int>(green, green + 3), (std::vector<int>{0, 254, 0})) << threePass;
        EXPECT_EQ(std::vector<int>(blue, blue + 3), (std::vector<int>{0, 0, 254})) << threePass;
        bytes[threePass] = image.bytes;
        UT_TWAINPendingXfers pending;
        EXPECT_EQ(m_manager.EndXfer(pending), kTwrcSuccess);
        EXPECT_EQ(pending.count, 0);
        // The source is closed so that the second round can open it again with its own options.
        ASSERT_EQ(m_manager.CloseSource(), kTwrcSuccess);
    }
    // Compares every byte of both images, which also covers the pixels between the samples above.
    EXPECT_EQ(bytes[0], bytes[1]);
}

TEST_F(UT_SaneSourceManagerTest, LineArtArrivesWithSetBitsForWhite) {
    Enable(choices("Gray", 1, "Grid", 20, 30));
    const Image image = Transfer();
    EXPECT_EQ(image.info.bitsPerPixel, 1);
    EXPECT_EQ(image.info.pixelType, kTwptBw);
    // SANE sends one-bit images with set bits for black, so 0xFF for white shows that the manager
    // has inverted them. Byte 8 lies in the second, black square, which starts at pixel 50.
    EXPECT_EQ(*pixel(image, 0, 5, 1), 0xFF);   // pixels 0..7 white
    EXPECT_EQ(*pixel(image, 8, 5, 1), 0x00);   // pixels 64..71 black
}

TEST_F(UT_SaneSourceManagerTest, SixteenBitSamplesStayInHostOrder) {
    Enable(choices("Gray", 16, "Grid", 20, 30));
    const Image image = Transfer();
    EXPECT_EQ(image.info.bitsPerPixel, 16);
    // The starting values are the opposite of what is expected, so they cannot satisfy the checks
    // by themselves.
    std::uint16_t white = 0, black = 1;
    // memcpy reads the sample in host order without requiring the byte pointer to be aligned for
    // 16-bit access.
    std::memcpy(&white, pixel(image, 10, 10, 2), 2);
    std::memcpy(&black, pixel(image, 70, 10, 2), 2);
    EXPECT_EQ(white, 0xFFFF);
    EXPECT_EQ(black, 0);
}

TEST_F(UT_SaneSourceManagerTest, PagesRepeatTheScanAndThePresetThenAsksToClose) {
    UT_ScanChoices c = choices("Gray", 8, "Solid white", 2, 2);
    c.pageCount = 3;
    Enable(c);
    PumpEvents();
    // One ready message covers all three pages: the caller continues on the pending count, not on
    // further messages.
    ASSERT_EQ(m_messages, (std::vector<std::uint16_t>{kMsgXferReady}));
    std::vector<int> pendingCounts;
    for (int i = 0; i < 3; ++i) {
        const Image image = Transfer();
        EXPECT_EQ(image.info.imageWidth, 10);
        UT_TWAINPendingXfers pending;
        EXPECT_EQ(m_manager.EndXfer(pending), kTwrcSuccess);
        pendingCounts.push_back(pending.count);
    }
    // The count excludes the page just ended, so it falls from 2 to 0. The request to close
    // follows the last page.
    EXPECT_EQ(pendingCounts, (std::vector<int>{2, 1, 0}));
    PumpEvents();
    EXPECT_EQ(m_messages, (std::vector<std::uint16_t>{kMsgXferReady, kMsgCloseDSReq}));
}

TEST_F(UT_SaneSourceManagerTest, AFeederScanEndsWhenTheFeederIsEmpty) {
    UT_ScanChoices c = choices("Gray", 8, "Solid white", 2, 2);
    // A page count of 0 sets no limit, so the scan goes on until the feeder reports that it is
    // empty.
    c.pageCount = 0;
    c.deviceOptions.emplace_back("source", "Automatic Document Feeder");
    Enable(c);
    int images = 0;
    // pending starts at -1 so that the first pass runs. The limit of 20 ends the loop if the count
    // never reaches 0, and the check for ten images then fails.
    for (UT_TWAINPendingXfers pending{-1}; pending.count != 0 && images < 20; ++images) {
        (void)Transfer();
        ASSERT_EQ(m_manager.EndXfer(pending), kTwrcSuccess);
    }
    EXPECT_EQ(images, 10);  // the test feeder holds ten sheets
}

TEST_F(UT_SaneSourceManagerTest, RefusedChoicesFailTheEnable) {
    // The device offers only Gray and Color. OpenSource still succeeds, because the choices are
    // applied when the source is enabled.
    m_manager.SetPreset(UT_ScanPreset{"test:0", choices("Sepia", 8, "Grid", 2, 2), 1});
    UT_TWAINIdentity source;
    ASSERT_EQ(m_manager.OpenSource(source), kTwrcSuccess);
    EXPECT_EQ(m_manager.EnableSource(UT_TWAINUserInterface{true, true, nullptr}), kTwrcFailure);
    // The source stays open after the failed enable, so choices can be applied to it directly,
    // each call carrying a single bad value.
    EXPECT_FALSE(m_manager.ApplyChoices(choices("Gray", 8, "No such picture", 2, 2)));
    EXPECT_FALSE(m_manager.ApplyChoices(choices("Gray", 8, "Grid", 0, 2)));  // an empty area
    UT_ScanChoices unknown = choices("Gray", 8, "Grid", 2, 2);
    unknown.deviceOptions.emplace_back("no-such-option", "1");
    EXPECT_FALSE(m_manager.ApplyChoices(unknown));
}

TEST_F(UT_SaneSourceManagerTest, AStripNeedsRoomForARowAndAPointer) {
    Enable(choices("Gray", 8, "Solid white", 20, 2));
    UT_TWAINImageInfo info;
    // The image is started first, so that the two failures below come from the strip's memory and
    // not from a missing scan.
    ASSERT_EQ(m_manager.GetImageInfo(info), kTwrcSuccess);
    std::vector<std::uint8_t> buffer(50);  // rows are 100 bytes
    UT_TWAINImageMemXfer strip;
    strip.memory = UT_TWAINMemory{kTwmfAppOwns | kTwmfPointer, 50, buffer.data()};
    EXPECT_EQ(m_manager.GetImageMemXfer(strip), kTwrcFailure);
    strip.memory = UT_TWAINMemory{kTwmfAppOwns | kTwmfPointer, 50, nullptr};
    EXPECT_EQ(m_manager.GetImageMemXfer(strip), kTwrcFailure);
}

TEST_F(UT_SaneSourceManagerTest, OptionsInfoShowsTheDevicesModesAndArea) {
    Enable(choices("Color", 8, "Grid", 20, 30));
    const std::optional<UT_ScanOptionsInfo> info = m_manager.GetOptionsInfo();
    ASSERT_TRUE(info);
    EXPECT_EQ(info->modes, (std::vector<std::string>{"Gray", "Color"}));
    // The current values are what Enable applied. Whole numbers such as 127, 20 and 30 are exact
    // in SANE's fixed-point format, so they come back unchanged.
    EXPECT_EQ(info->current.mode, "Color");
    EXPECT_DOUBLE_EQ(info->current.resolution, kResolution);
    ASSERT_TRUE(info->current.area);
    EXPECT_DOUBLE_EQ(info->current.area->width, 20.0);
    EXPECT_DOUBLE_EQ(info->current.area->height, 30.0);
    ASSERT_TRUE(info->areaX);
    // The limit is the width of the device's bed in millimetres, independent of the 20 mm area
    // chosen above.
    EXPECT_DOUBLE_EQ(info->areaX->max, 200.0);
}

}  // namespace
