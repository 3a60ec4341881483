/*
 * Runs whole acquisitions through UT_TWAIN, first against a fake source that logs its operations
 * and serves prepared images, then against SANE's test backend. A test installs a source manager
 * before it first calls Twain(), since installation is refused while a UT_TWAIN object lives.
 * Acquire() then reports to a RecordingListener, whose events and images are examined afterwards
 * together with the fake's log and the notifications caught by HostRecorder.
 */
#include "bitmap/scanner/UT_TWAIN.h"

#include "bitmap/BM_PixelMap.h"
#include "bitmap/UT_TWAINListener.h"

#include "bitmap/scanner/UT_ScanHostInterface.h"
#include "bitmap/scanner/UT_SaneSourceManager.h"
#include "bitmap/scanner/UT_ScannerOptionsDialog.h"

#include "tests/bitmap/BitmapCacheFixture.h"
#include "tests/bitmap/scanner/FakeTWAINSource.h"
#include "tests/bitmap/scanner/SaneTestBackend.h"

#include <gtest/gtest.h>

#include <QtCore/QTimer>
#include <QtWidgets/QApplication>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QPushButton>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// Records what the acquisition reports, in order, and keeps the images.
class RecordingListener : public UT_TWAINListener {
public:
    explicit RecordingListener(bool grey = false) : m_grey(grey) {}

    void OnAcquireStart() override { events.emplace_back("start"); }
    void OnImage(std::unique_ptr<BM_UncompressedBitmap> image) override {
        events.emplace_back("image");
        // Ownership passes to the listener, so the images can still be examined after Acquire()
        // has returned.
        images.push_back(std::move(image));
    }
    void OnAcquireEnd() override {
        events.emplace_back("end");
        sawModalWindow = QApplication::activeModalWidget() != nullptr;  // still inside the loop
    }
    [[nodiscard]] bool WantsGrey() const override { return m_grey; }

    std::vector<std::string> events;
    std::vector<std::unique_ptr<BM_UncompressedBitmap>> images;
    bool sawModalWindow = false;

private:
    bool m_grey;
};

// Bytes of pixel (x, y) of a map of pixel type P.
template <class P>
std::vector<int> pixelOf(BM_UncompressedBitmap& map, int x, int y) {
    // The cast fails for a map of another pixel type. The empty vector returned then differs from
    // the expected bytes, so a comparison through this helper checks the map's type too.
    auto* typed = dynamic_cast<BM_PixelMap<P>*>(&map);
    if (!typed) return {};
    // The pin stays in scope until the bytes have been copied into the result; the address below
    // is used only while the pixels are locked.
    UT_CacheablePtrRef<BM_CacheableBitmapBuffer> pin;
    if (!typed->LockPixels(pin)) return {};
    const std::uint8_t* at = typed->GetConstPixelAddress(x, y);
    // 24 bits give 3 bytes and 8 bits give 1. A 1-bit map also gives 1, the whole byte that holds
    // the pixel along with its seven neighbours.
    constexpr int count = BM_PixelMap<P>::kBitsPerPixel >= 8 ? BM_PixelMap<P>::kBitsPerPixel / 8 : 1;
    return at ? std::vector<int>(at, at + count) : std::vector<int>{};
}

// An 8-bit grey image of width x height whose every byte is fill.
FakeTWAINSource::Image greyImage(int width, int height, std::uint8_t fill) {
    FakeTWAINSource::Image image;
    image.info.imageWidth = width;
    image.info.imageLength = height;
    image.info.samplesPerPixel = 1;
    image.info.bitsPerPixel = 8;
    // Rows carry no padding here. A caller that changes the depth or the row length must set bytes
    // again to match.
    image.bytesPerRow = static_cast<std::uint32_t>(width);
    image.bytes.assign(static_cast<std::size_t>(width) * height, fill);
    return image;
}

// A scan host that records what the canvas hosts are told.
class HostRecorder final : public UT_ScanHostInterface {
public:
    void NotifyCanvasHosts(bool active) override { notifications.push_back(active); }

    std::vector<bool> notifications;
};

// Puts a HostRecorder in place of the global scan host for the length of a test and owns the
// UT_TWAIN object under test. TearDown destroys that object first, while the recorder and the
// bitmap cache are still in place, and then restores the global, which would otherwise point at a
// member of a destroyed fixture.
class UT_TWAINTest : public BitmapCacheFixture {
protected:
    void SetUp() override {
        BitmapCacheFixture::SetUp();
        m_savedHost = g_ScanHostInterface;
        g_ScanHostInterface = &hosts;
    }
    void TearDown() override {
        m_twain.reset();
        g_ScanHostInterface = m_savedHost;
        BitmapCacheFixture::TearDown();
    }

    FakeTWAINSource& InstallFake() {
        auto fake = std::make_unique<FakeTWAINSource>();
        // Taken before ownership moves away. Tests read the log through it even after Destroy(),
        // so the installed manager has to outlive the UT_TWAIN object.
        FakeTWAINSource& ref = *fake;
        EXPECT_TRUE(UT_TWAIN::InstallSourceManager(std::move(fake)));
        return ref;
    }
    // Without choices the user's dialogs are shown.
    void InstallSane(std::optional<UT_ScanChoices> choices, int scanRequests = 1) {
        UseSaneTestBackend();
        auto sane = std::make_unique<UT_SaneSourceManager>();
        // scanRequests is how often the preset asks for a scan before closing; 0 closes without
        // scanning.
        if (choices) sane->SetPreset(UT_ScanPreset{"test:0", *choices, scanRequests});
        // A failed ASSERT leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(UT_TWAIN::InstallSourceManager(std::move(sane)));
    }
    // Deletes the object, which closes the source and the manager.
    void Destroy() { m_twain.reset(); }
    UT_TWAIN& Twain() {
        // Created on first use, so after Destroy() the next call makes a new object that works
        // with the manager installed by then.
        if (!m_twain) m_twain = UT_TWAIN::Create();
        return *m_twain;
    }

    HostRecorder hosts;
    std::vector<bool>& hostNotifications = hosts.notifications;
    UT_ScanHostInterface* m_savedHost = nullptr;

private:
    std::unique_ptr<UT_TWAIN> m_twain;
};

UT_ScanChoices saneChoices(const char* mode, int depth, const char* picture) {
    UT_ScanChoices c;
    c.mode = mode;
    c.depth = depth;
    // 127 / 25.4 is exactly 5, so sizes need no rounding and a 10 mm square of the test picture is
    // 50 pixels wide.
    c.resolution = 127.0;                       // 5 pixels a millimetre
    c.area = UT_ScanArea{0.0, 0.0, 20.0, 30.0};  // 100 x 150 pixels
    c.deviceOptions = {{"test-picture", picture}};
    return c;
}

TEST_F(UT_TWAINTest, OneObjectAtATimeAndNoNewManagerWhileItLives) {
    InstallFake();
    UT_TWAIN& twain = Twain();
    EXPECT_EQ(UT_TWAIN::Instance(), &twain);
    EXPECT_EQ(UT_TWAIN::Create(), nullptr);  // one at a time
    // The states met in these tests are 2 for a new object, 3 with the manager open and 4 with a
    // source open.
    EXPECT_EQ(twain.GetState(), 2);
    EXPECT_EQ(twain.GetApplicationIdentity().productName, "Marblequiller Win");
    EXPECT_EQ(twain.GetApplicationIdentity().protocolMinor, 9);
    EXPECT_FALSE(UT_TWAIN::InstallSourceManager(std::make_unique<FakeTWAINSource>()));
}

TEST_F(UT_TWAINTest, AcquireWithoutSelectionOpensTheDefaultSourceAndTheDestructorClosesAll) {
    FakeTWAINSource& fake = InstallFake();
    RecordingListener listener;
    EXPECT_EQ(Twain().Acquire(&listener), 0);
    EXPECT_EQ(fake.openedSource.productName, "");  // the manager's default source
    // Acquire() opened the manager and the source on its own. Afterwards the source is disabled
    // but left open, so the two closing entries in the log below come from the destructor.
    EXPECT_EQ(Twain().GetState(), 4);
    EXPECT_TRUE(listener.sawModalWindow);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    Destroy();
    EXPECT_EQ(fake.log, (std::vector<std::string>{"OpenManager", "OpenSource", "EnableSource", "DisableSource",
                                                  "CloseSource", "CloseManager"}));
}

TEST_F(UT_TWAINTest, ACloseRequestWithoutImagesOnlyEndsTheAcquisition) {
    InstallFake();
    RecordingListener listener;
    EXPECT_EQ(Twain().Acquire(&listener), 0);
    EXPECT_EQ(listener.events, (std::vector<std::string>{"start", "end"}));
    // The canvas hosts are told to go inactive for the acquisition and active again after it, even
    // when no image came.
    EXPECT_EQ(hostNotifications, (std::vector<bool>{false, true}));
}

TEST_F(UT_TWAINTest, ThreePendingImagesArriveInOrderInOneTransfer) {
    FakeTWAINSource& fake = InstallFake();
    fake.images = {greyImage(5, 3, 10), greyImage(5, 3, 20), greyImage(5, 3, 30)};
    RecordingListener listener;
    EXPECT_EQ(Twain().Acquire(&listener), 0);
    EXPECT_EQ(listener.events, (std::vector<std::string>{"start", "image", "image", "image", "end"}));
    ASSERT_EQ(listener.images.size(), 3u);
    // The fills 10, 20 and 30 reveal the order. (4, 2) is the last pixel of a 5 x 3 image, so the
    // final row must have arrived too.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(pixelOf<BM_PixelGray8>(*listener.images[i], 4, 2), std::vector<int>{10 * (i + 1)});
}

TEST_F(UT_TWAINTest, SelectSourceChoosesTheSourceThatOpens) {
    FakeTWAINSource& fake = InstallFake();
    EXPECT_EQ(Twain().SelectSource(), 0);
    EXPECT_EQ(Twain().GetState(), 3);
    EXPECT_EQ(Twain().OpenSource(), 0);
    EXPECT_EQ(fake.openedSource.productName, "fake:1");
    EXPECT_EQ(Twain().GetSourceIdentity().productName, "fake:1");
}

TEST_F(UT_TWAINTest, OperationsOutOfStateAnswerMinusOneAndChangeNothing) {
    FakeTWAINSource& fake = InstallFake();
    EXPECT_EQ(Twain().CloseSourceManager(), -1);
    EXPECT_EQ(Twain().CloseSource(), -1);
    ASSERT_EQ(Twain().OpenSource(), 0);
    ASSERT_EQ(Twain().GetState(), 4);
    EXPECT_EQ(Twain().DisableSource(), -1);
    EXPECT_EQ(Twain().OpenSourceManager(), -1);
    EXPECT_EQ(Twain().GetState(), 4);
    // The refused calls appear nowhere in the log: they are turned down before they reach the
    // manager.
    EXPECT_EQ(fake.log, (std::vector<std::string>{"OpenManager", "OpenSource"}));
    EXPECT_FALSE(UT_TWAIN::FilterEvent(kMsgXferReady));  // no enabled source
}

TEST_F(UT_TWAINTest, FourSamplesGiveNoMapAndTheTransferIsReset) {
    FakeTWAINSource& fake = InstallFake();
    FakeTWAINSource::Image rgba = greyImage(4, 2, 7);
    rgba.info.samplesPerPixel = 4;
    rgba.info.bitsPerPixel = 32;
    rgba.bytesPerRow = 16;
    rgba.bytes.assign(32, 7);
    // Four samples have no destination map with or without the grey wish, so both rounds must end
    // alike.
    for (bool grey : {false, true}) {
        RecordingListener listener(grey);
        // A usable image waits behind the unusable one. No image event may follow, which shows
        // that the reset drops everything pending.
        fake.images = {rgba, greyImage(4, 2, 9)};
        EXPECT_EQ(Twain().Acquire(&listener), 0);
        EXPECT_EQ(listener.events, (std::vector<std::string>{"start", "end"})) << grey;
        // Acquire() leaves the source open; closing it makes the next round start by opening one
        // again.
        EXPECT_EQ(Twain().CloseSource(), 0);
    }
    EXPECT_NE(std::find(fake.log.begin(), fake.log.end(), "ResetXfers"), fake.log.end());
}

TEST_F(UT_TWAINTest, AStripClaimingMoreThanTheImageIsRefusedAndNothingIsDelivered) {
    FakeTWAINSource& fake = InstallFake();
    FakeTWAINSource::Image liar = greyImage(6, 4, 50);
    liar.extraRowsClaimed = 3;  // the last strip says five rows at row 2 of four
    FakeTWAINSource::Image narrow = greyImage(6, 4, 60);
    narrow.bytesPerRow = 5;  // rows shorter than the width
    // Four rows of 5 bytes are 20, so the buffer matches its own row length and only the
    // comparison with the width can refuse it.
    narrow.bytes.assign(20, 60);
    for (const FakeTWAINSource::Image& bad : {liar, narrow}) {
        fake.images = {bad};
        RecordingListener listener;
        EXPECT_EQ(Twain().Acquire(&listener), 0);
        EXPECT_EQ(listener.events, (std::vector<std::string>{"start", "end"}));
        EXPECT_EQ(fake.log.back(), "DisableSource");
        // The order matters: pending transfers are reset first, and the source is disabled after
        // that.
        EXPECT_EQ(fake.log[fake.log.size() - 2], "ResetXfers");
        ASSERT_EQ(Twain().CloseSource(), 0);
    }
}

TEST_F(UT_TWAINTest, AFailedImageInformationDisablesTheSource) {
    FakeTWAINSource& fake = InstallFake();
    fake.images = {greyImage(2, 2, 1)};
    fake.failImageInfo = true;
    RecordingListener listener;
    EXPECT_EQ(Twain().Acquire(&listener), 0);
    // A failure this early gives the listener a start with no end after it, unlike a refused
    // strip, which still reports the end.
    EXPECT_EQ(listener.events, (std::vector<std::string>{"start"}));
    EXPECT_EQ(Twain().GetState(), 4);
    EXPECT_EQ(fake.log.back(), "DisableSource");
}

TEST_F(UT_TWAINTest, SaneGreyAndColourFramesArriveAtTheRequestedSizeWithTheBackendsPattern) {
    InstallSane(saneChoices("Gray", 8, "Grid"));
    RecordingListener grey;
    ASSERT_EQ(Twain().Acquire(&grey), 0);
    ASSERT_EQ(grey.events, (std::vector<std::string>{"start", "image", "end"}));
    BM_UncompressedBitmap& g = *grey.images[0];
    EXPECT_EQ(g.GetWidth(), 100);
    EXPECT_EQ(g.GetHeight(), 150);
    EXPECT_EQ(g.GetBitsPerPixel(), 8);
    EXPECT_EQ(pixelOf<BM_PixelGray8>(g, 10, 10), std::vector<int>{255});  // grid of 10 mm squares
    // Squares are 50 pixels wide: x = 70 lies in the second square, one step from the white first
    // one and therefore black. The same holds for y = 70 below.
    EXPECT_EQ(pixelOf<BM_PixelGray8>(g, 70, 10), std::vector<int>{0});
    EXPECT_EQ(pixelOf<BM_PixelGray8>(g, 10, 70), std::vector<int>{0});

    // The object must go first, or installing the next manager would be refused.
    Destroy();
    InstallSane(saneChoices("Color", 8, "Color pattern"));
    RecordingListener colour;
    ASSERT_EQ(Twain().Acquire(&colour), 0);
    ASSERT_EQ(colour.images.size(), 1u);
    BM_UncompressedBitmap& c = *colour.images[0];
    EXPECT_EQ(c.GetWidth(), 100);
    EXPECT_EQ(c.GetHeight(), 150);
    EXPECT_EQ(c.GetBitsPerPixel(), 24);
    EXPECT_EQ(pixelOf<BM_PixelRgb24>(c, 6, 6), (std::vector<int>{254, 0, 0}));  // red, green and blue bands
    // The three samples share x and lie ten rows apart, each in another band, so exchanged
    // channels would show.
    EXPECT_EQ(pixelOf<BM_PixelRgb24>(c, 6, 16), (std::vector<int>{0, 254, 0}));
    EXPECT_EQ(pixelOf<BM_PixelRgb24>(c, 6, 26), (std::vector<int>{0, 0, 254}));
}

TEST_F(UT_TWAINTest, SaneCloseWithoutScanningCallsOnlyTheEnd) {
    InstallSane(saneChoices("Gray", 8, "Grid"), 0);
    RecordingListener listener;
    ASSERT_EQ(Twain().Acquire(&listener), 0);
    EXPECT_EQ(listener.events, (std::vector<std::string>{"start", "end"}));
    EXPECT_EQ(Twain().GetSourceIdentity().productName, "test:0");
}

TEST_F(UT_TWAINTest, SaneThreePendingPagesArriveInOrder) {
    UT_ScanChoices choices = saneChoices("Gray", 8, "Solid white");
    choices.pageCount = 3;
    InstallSane(choices);
    RecordingListener listener;
    ASSERT_EQ(Twain().Acquire(&listener), 0);
    EXPECT_EQ(listener.events, (std::vector<std::string>{"start", "image", "image", "image", "end"}));
    // (99, 149) is the last pixel of a 100 x 150 page, so a page that was cut short would not be
    // white there.
    for (const auto& image : listener.images) EXPECT_EQ(pixelOf<BM_PixelGray8>(*image, 99, 149), std::vector<int>{255});
}

TEST_F(UT_TWAINTest, SaneLineArtSixteenBitAndGreyWishesGiveTheTablesMaps) {
    struct Case {
        const char* mode;
        int depth;
        bool wantsGrey;
        int bitsPerPixel;
        std::vector<int> whiteSquare;  // the pixel bytes at (10, 10)
    };
    // The sampled square is white in every case, which leaves the map's depth as the thing that
    // varies. 16-bit samples are cut to 8, so 48-bit colour becomes 24, and the grey wish brings
    // both line art and colour to 8.
    const Case cases[] = {
        {"Gray", 1, false, 1, {0xFF}},  // 1-bit map: pixels 8..15 white
        {"Gray", 1, true, 8, {255}},
        {"Gray", 16, false, 8, {255}},
        {"Color", 16, false, 24, {255, 255, 255}},
        {"Color", 8, true, 8, {255}},
    };
    for (const Case& c : cases) {
        // In the first round no object exists yet, and resetting an empty pointer does nothing.
        Destroy();
        InstallSane(saneChoices(c.mode, c.depth, "Grid"));
        RecordingListener listener(c.wantsGrey);
        ASSERT_EQ(Twain().Acquire(&listener), 0);
        ASSERT_EQ(listener.images.size(), 1u) << c.mode << c.depth;
        BM_UncompressedBitmap& image = *listener.images[0];
        EXPECT_EQ(image.GetBitsPerPixel(), c.bitsPerPixel) << c.mode << c.depth;
        std::vector<int> white;
        // Pixel 8 starts the second byte. Pixels 8 to 15 all lie in the first square of 50, so the
        // byte is 0xFF throughout.
        if (c.bitsPerPixel == 1) white = pixelOf<BM_Pixel1>(image, 8, 10);
        if (c.bitsPerPixel == 8) white = pixelOf<BM_PixelGray8>(image, 10, 10);
        if (c.bitsPerPixel == 24) white = pixelOf<BM_PixelRgb24>(image, 10, 10);
        EXPECT_EQ(white, c.whiteSquare) << c.mode << c.depth;
    }
}

TEST_F(UT_TWAINTest, TheOptionsDialogTakesInputAboveTheModalWindowAndDrivesTheScan) {
    // No preset is given, so the source shows its real options dialog and something has to operate
    // it.
    InstallSane(std::nullopt);
    RecordingListener listener;
    bool dialogWasOnTop = false;
    bool scanned = false;
    // Plays the user: presses Scan once, and Close when the image has arrived.
    QTimer user;
    // Acquire() does not return until the acquisition is over, so the user's part has to run from
    // a timer that its event loop serves. A tick that finds no visible dialog does nothing and
    // leaves the work to the next one.
    QObject::connect(&user, &QTimer::timeout, [&] {
        UT_ScannerOptionsDialog* dialog = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = dynamic_cast<UT_ScannerOptionsDialog*>(w); d && d->isVisible()) dialog = d;
        if (!dialog) return;
        if (!scanned) {
            dialogWasOnTop = QApplication::activeModalWidget() == dialog;
            dialog->GetResolutionBox()->setValue(25.0);
            // Set before the click, so that a tick served while the click is still being handled
            // cannot press Scan a second time.
            scanned = true;
            dialog->GetScanButton()->click();
        } else if (!listener.images.empty()) {
            dialog->GetCloseButton()->click();
        }
    });
    user.start(10);
    ASSERT_EQ(Twain().Acquire(&listener), 0);
    user.stop();
    EXPECT_TRUE(dialogWasOnTop);
    EXPECT_EQ(listener.events, (std::vector<std::string>{"start", "image", "end"}));
    ASSERT_EQ(listener.images.size(), 1u);
    // The device's own area of 80 x 100 mm at the chosen 25 dpi, solid black.
    EXPECT_EQ(listener.images[0]->GetWidth(), 78);
    // 80 x 25 / 25.4 is 78.7 and 100 x 25 / 25.4 is 98.4; both are cut down to whole pixels.
    EXPECT_EQ(listener.images[0]->GetHeight(), 98);
    EXPECT_EQ(pixelOf<BM_PixelGray8>(*listener.images[0], 40, 40), std::vector<int>{0});
}

}  // namespace
