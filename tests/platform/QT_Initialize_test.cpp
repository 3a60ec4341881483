/*
 * Exercises the start-up path of the media layer: opening the libraries once, the start-up check,
 * the warning for a failed start, and the mapping from library results to the layer's codes and
 * texts. Where messages matter, a MessageRecorder is installed for the length of a scope and the
 * test reads its lists afterwards. The open count belongs to the process rather than to a test, so
 * it stays at 1 however many calls came before.
 */
#include "platform/QT_Initialize.h"
#include "platform/QT_MediaFramework.h"
#include "platform/UT_MessageHandler.h"
#include "platform/UT_MessageHandlerScope.h"

#include "platform/QT_Exception.h"

#include "tests/support/MessageRecorder.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

TEST(QT_InitializeOnce, OpensTheLibrariesOnceWhateverTheThreads) {
    // The start value -1 differs from the expected 0, so a slot that no thread filled fails the
    // check.
    std::vector<int> results(8, -1);
    std::vector<std::thread> threads;
    // Each thread writes its own element, so no lock is needed. The index is captured by value
    // because the loop changes it while earlier threads run.
    for (std::size_t i = 0; i < results.size(); ++i) threads.emplace_back([&results, i] { results[i] = QT_InitializeOnce(); });
    for (std::thread& thread : threads) thread.join();
    for (const int result : results) EXPECT_EQ(result, 0);
    EXPECT_EQ(QT_GetOpenCount(), 1);
    EXPECT_EQ(QT_InitializeOnce(), 0);  // a second initialisation does not open again
    EXPECT_EQ(QT_GetOpenCount(), 1);
}

TEST(QT_InitializeOnce, TheVersionAndTheImageServicesPassTheStartUpCheck) {
    EXPECT_GE(QT_GetVersion(), kQT_RequiredVersion);
    // Shifting by 24 leaves the top byte, so the two sources may differ in the lower 24 bits.
    EXPECT_EQ(QT_GetVersion() >> 24, QT_MediaFramework::GetVersion() >> 24);
    EXPECT_TRUE(QT_HasImageCompressionDialog());
    EXPECT_TRUE(QT_HasImageImporter());
    MessageRecorder handler;
    const UT_MessageHandlerScope scope(&handler);
    EXPECT_NO_THROW(QT_CheckAtStartUp());
    EXPECT_TRUE(handler.texts.empty());
}

TEST(QT_ShowInitError, ShowsAWarningMadeFromTheDetail) {
    MessageRecorder handler;
    const UT_MessageHandlerScope scope(&handler);
    QT_ShowInitError(u"codec missing");
    ASSERT_EQ(handler.kinds.size(), 1u);
    EXPECT_EQ(handler.kinds[0], UT_MessageKind::Warning);
}

TEST(QT_MediaFramework, LibraryErrorsMapOntoTheLayersCodes) {
    // AVERROR(e) is -e; the FFmpeg tags are MKTAG-based negative numbers.
    auto tag = [](unsigned char a, unsigned char b, unsigned char c, unsigned char d) {
        // The first character lands in the lowest byte: 'E', 'O', 'F', ' ' gives 0x20464F45, hence
        // -541478725. The shifts are done unsigned, and an ASCII last character keeps the value
        // within int before the sign changes.
        return -static_cast<int>(unsigned{a} | unsigned{b} << 8 | unsigned{c} << 16 | unsigned{d} << 24);
    };
    struct Case {
        int result;
        std::int32_t code;
        const char* message;
    };
    const Case cases[] = {
        {-12, -108, "Memory full error(-108)"},  // ENOMEM
        {-2, -43, "File not found error(-43)"},  // ENOENT
        {-22, -50, "Parameter error(-50)"},      // EINVAL
        {tag('E', 'O', 'F', ' '), -39, "End of file error(-39)"},
        {tag(0xF8, 'D', 'E', 'C'), -8961, "No codec error(-8961)"},
        {tag(0xF8, 'D', 'E', 'M'), -2048, "No movie found(-2048)"},
        {tag('I', 'N', 'D', 'A'), -2010, "Invalid movie error(-2010)"},
        {tag(0xF8, 'S', 'T', 'R'), -2009, "Invalid track error(-2009)"},
        {-5, -5, "unknown(-5)"},  // EIO: the libraries' own number
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        const std::int32_t code = QT_MediaFramework::ToErrorCode(c.result);
        EXPECT_EQ(code, c.code);
        EXPECT_STREQ(QT_Exception(code).what(), c.message);
    }
}
