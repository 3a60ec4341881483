/*
 * Checks how a guarded body reports failure, what the configuration answers, and how a warning
 * reaches the current message handler. WqRunGuarded gets lambdas that throw or return, with
 * standard error captured around the throwing ones. ConfigTest puts a WqConfig in place as the
 * shared UT_Config instance for the length of one test. The message test makes a recording handler
 * current for a single block, then sends a second message once that block has ended.
 */
#include "app/WqConfig.h"
#include "app/WqMain.h"

#include "platform/ShowWarningMessage.h"
#include "platform/UT_MessageHandler.h"
#include "platform/UT_MessageHandlerScope.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

TEST(WqRunGuarded, AStandardExceptionIsWrittenToTheDiagnosticsAndGivesMinusOne) {
    testing::internal::CaptureStderr();
    // The return type is spelled out because a lambda that only throws would otherwise deduce
    // void.
    const int result = WqRunGuarded([]() -> int { throw std::runtime_error("no quicktime"); });
    // Fetching the text also ends the capture, so it happens once and after the body has run. The
    // line break is added by the guard; the exception's own text has none.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "no quicktime\n");
    EXPECT_EQ(result, -1);
}

TEST(WqRunGuarded, AnotherExceptionGivesMinusOneSilently) {
    testing::internal::CaptureStderr();
    // An int has no what(), so there is no text to write, yet the result is the same -1.
    const int result = WqRunGuarded([]() -> int { throw 42; });
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(result, -1);
}

TEST(WqRunGuarded, TheBodysResultIsReturned) {
    EXPECT_EQ(WqRunGuarded([] { return 0; }), 0);
    EXPECT_EQ(WqRunGuarded([] { return 3; }), 3);
}

class ConfigTest : public ::testing::Test {
protected:
    // The instance is shared by the whole process, so the destructor clears it again; Config() may
    // be dereferenced only between the two.
    ConfigTest() { UT_Config::SetInstance(new WqConfig()); }
    ~ConfigTest() override { UT_Config::SetInstance(nullptr); }
    static const UT_Config& Config() { return *UT_Config::Instance(); }
};

TEST_F(ConfigTest, TheEditionsEntriesReplaceTheFamilyDefaults) {
    EXPECT_TRUE(Config().GetFlag(35));
    // An id that no table sets reads true, so false here shows that 55 has an entry of its own.
    EXPECT_FALSE(Config().GetFlag(55));
    EXPECT_TRUE(Config().GetFlag(42));
    const struct {
        std::int32_t id;
        std::int32_t value;
    } kNumbers[] = {{13, 12}, {14, 640}, {15, 480}, {17, 58}, {18, 90}, {6, 0}, {2, 100000}, {7, 4}};
    for (const auto& n : kNumbers) EXPECT_EQ(Config().GetInt(n.id), n.value) << "number " << n.id;
    const struct {
        std::int32_t id;
        const char16_t* value;
    } kStrings[] = {{4, u"zvd"},
                    {2, u"zvp"},
                    {3, u"*.zvp"},
                    {10, u"Kestrava Ormidge"},
                    {13, u"Kestrava Ormidge"},
                    {14, u"2.0"},
                    {19, u"application/kestrava.dd"},
                    {20, u"Kestrava Ormidge - Libraries 2.0"},
                    {22, u"help/full/help.html"},
                    {11, u"AppIconPng.png"}};
    for (const auto& s : kStrings) EXPECT_EQ(Config().GetString(s.id), s.value) << "string " << s.id;
    const UT_String key = Config().GetString(8);
    EXPECT_TRUE(key.starts_with(u"Software\\") && key.ends_with(u"\\"));
    EXPECT_FALSE(Config().GetString(9).empty());
}

TEST_F(ConfigTest, AnIdSetByNeitherTableReadsTrueZeroOrEmpty) {
    EXPECT_TRUE(Config().GetFlag(500));
    EXPECT_EQ(Config().GetInt(500), 0);
    EXPECT_EQ(Config().GetString(500), u"");
    // Ids in use may have gaps: 20 and 22 hold texts while 21 between them reads empty.
    EXPECT_EQ(Config().GetString(21), u"");
}

// Records what it is asked to show.
class RecordingHandler : public UT_MessageHandler {
public:
    struct Shown {
        UT_MessageKind kind;
        UT_String title, text, first, second, third;
    };
    std::vector<Shown> shown;

    int ShowMessage(UT_MessageKind kind, const UT_String& title, const UT_String& text, const UT_String& first,
                    const UT_String& second, const UT_String& third) override {
        shown.push_back({kind, title, text, first, second, third});
        return 1;
    }
};

TEST(ShowWarningMessage, ShowsAnInformationWithTheDefaultTitleAndButton) {
    RecordingHandler handler;
    {
        const UT_MessageHandlerScope scope(&handler);
        ShowWarningMessage(u"Export finished.");
    }
    // Stops the test when nothing was recorded, since front() on an empty vector is undefined.
    ASSERT_EQ(handler.shown.size(), 1U);
    const RecordingHandler::Shown& shown = handler.shown.front();
    EXPECT_EQ(shown.kind, UT_MessageKind::Information);
    EXPECT_EQ(shown.title, u"");
    EXPECT_EQ(shown.text, u"Export finished.");
    // The joined text is empty only if each of the three button texts is.
    EXPECT_EQ(shown.first + shown.second + shown.third, u"");

    ShowWarningMessage(u"nobody listens");  // no handler current: returns at once
    EXPECT_EQ(handler.shown.size(), 1U);
}

}  // namespace
