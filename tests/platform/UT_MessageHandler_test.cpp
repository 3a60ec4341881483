/*
 * Checks the path from a message request to the handler that shows it, and the memory of messages
 * the user has silenced. A recording handler is made current by a scope object, keeps what it was
 * asked to show and returns a fixed button. The fixture redirects program folder, string tables,
 * configuration and preferences store to a temporary folder and undoes this afterwards, since
 * these settings are shared by the whole process. Tests that touch neither tables nor preferences
 * do without the fixture.
 */
#include "platform/UT_Config.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_MessageHandler.h"
#include "platform/UT_MessageHandlerScope.h"
#include "platform/UT_Registry.h"
#include "platform/UT_ResourceFolders.h"
#include "tests/support/TestFolder.h"
#include "tests/support/TestConfig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const UT_String kRegistryKey = u"Software\\Test Maker\\Test Product 1.0\\";

class TestConfig : public TestProductConfig {
public:
    UT_String GetRegistryKey() const override { return kRegistryKey; }
};

// Records what it was asked to show and answers with a fixed button.
class RecordingHandler : public UT_MessageHandler {
public:
    struct Shown {
        UT_MessageKind kind;
        UT_String title, text, first, second, third;
    };

    int ShowMessage(UT_MessageKind kind, const UT_String& title, const UT_String& text, const UT_String& first,
                    const UT_String& second, const UT_String& third) override {
        shown.push_back({kind, title, text, first, second, third});
        return answer;
    }
    int ShowMessageWithCheckBox(UT_MessageKind kind, const UT_String& text, bool& checked) override {
        // The base version goes through ShowMessage(), so the message is recorded there. The box
        // is set afterwards because the base version clears it.
        const int result = UT_MessageHandler::ShowMessageWithCheckBox(kind, text, checked);
        checked = tickBox;
        return result;
    }

    std::vector<Shown> shown;
    // Differs from the 0 that is returned when no handler is current, so a test can tell that the
    // handler answered.
    int answer = 3;
    bool tickBox = false;
};

// A program folder with string tables, a configuration and a private preferences store.
class UT_MessageHandlerTest : public ::testing::Test {
protected:
    UT_MessageHandlerTest() {
        m_folder.WriteFile("Resources/Localizable.strings",
                           "\"Yes\" = \"Oui\";\n\"No\" = \"Non\";\n\"Later\" = \"Plus tard\";\n");
        m_folder.WriteFile("Resources/DS_Strings.strings", "\"IDS_REMOVE_SOUND\" = \"Remove the sound?\";\n");
        UT_SetApplicationFolder(UT_String(m_folder.Path().u16string()));
        // The caches are dropped after the folder changes; otherwise lookups could still use
        // tables read for an earlier test.
        UT_ResetResourceFolderCaches();
        UT_ResetStringTableCaches();
        // Keeps the silencing entries out of the real user's preferences.
        UT_RegSetStoreFolder(UT_RegRoot::CurrentUser, m_folder.Path() / "config");
        UT_Config::SetInstance(new TestConfig);
    }
    // Runs before m_folder is destroyed, so the shared settings stop pointing into the folder
    // while it still exists.
    ~UT_MessageHandlerTest() override {
        UT_Config::SetInstance(nullptr);
        UT_RegSetStoreFolder(UT_RegRoot::CurrentUser, {});
        UT_SetApplicationFolder(UT_String());
        UT_ResetResourceFolderCaches();
        UT_ResetStringTableCaches();
    }

    TestFolder m_folder;
};

// An array and not a pointer, so its type keeps the full length including the part behind the
// embedded NUL. The first part is also the name under which the message is silenced.
constexpr char kPackedKey[] = "IDS_REMOVE_SOUND\0DS_Strings";

TEST_F(UT_MessageHandlerTest, StandardLabelsAreLocalisedOthersPassUnchanged) {
    RecordingHandler handler;
    const UT_MessageHandlerScope scope(&handler);
    // "Later" has a translation in the table, yet it arrives unchanged: only the standard button
    // labels are looked up.
    EXPECT_EQ(UT_ShowMessage(UT_MessageKind::Warning, u"Title", u"Text", u"Yes", u"No", u"Later"), 3);
    ASSERT_EQ(handler.shown.size(), 1u);
    const auto& shown = handler.shown[0];
    EXPECT_EQ(shown.kind, UT_MessageKind::Warning);
    EXPECT_EQ(shown.title, u"Title");
    EXPECT_EQ(shown.text, u"Text");
    EXPECT_EQ(shown.first, u"Oui");
    EXPECT_EQ(shown.second, u"Non");
    EXPECT_EQ(shown.third, u"Later");
}

TEST(UT_MessageHandler, StandardButtonLabelsCompareExactly) {
    for (const char16_t* label : {u"Yes", u"No", u"OK", u"Cancel", u"Abort", u"Retry"})
        EXPECT_TRUE(UT_IsStandardButtonLabel(label));
    // Case counts, and so does a trailing blank.
    for (const char16_t* label : {u"yes", u"Ok", u"Later", u"", u"Yes "}) EXPECT_FALSE(UT_IsStandardButtonLabel(label));
}

TEST(UT_MessageHandler, WithoutACurrentHandlerNothingIsShown) {
    // The test depends on no earlier test having left a handler installed.
    ASSERT_EQ(UT_MessageHandler::GetCurrent(), nullptr);
    EXPECT_EQ(UT_ShowMessage(UT_MessageKind::Critical, u"", u"Text", u"Yes"), 0);
    EXPECT_EQ(UT_ShowWarning(u"Text"), 0);
    EXPECT_EQ(UT_ShowError(u"Text"), 0);
    // The result is 0 here, unlike the 2 that the base class answers when a handler exists.
    EXPECT_EQ(UT_AskSaveChanges(nullptr, u"scene", u""), 0);
}

TEST(UT_MessageHandler, NestedScopesPutThePreviousHandlerBack) {
    // Two recorders, so that each message can be traced to the handler that was current when it
    // was sent.
    RecordingHandler a, b;
    {
        const UT_MessageHandlerScope outer(&a);
        EXPECT_EQ(UT_MessageHandler::GetCurrent(), &a);
        {
            const UT_MessageHandlerScope inner(&b);
            EXPECT_EQ(UT_MessageHandler::GetCurrent(), &b);
            UT_ShowError(u"inner");
        }
        EXPECT_EQ(UT_MessageHandler::GetCurrent(), &a);
        UT_ShowWarning(u"outer");
    }
    EXPECT_EQ(UT_MessageHandler::GetCurrent(), nullptr);
    ASSERT_EQ(b.shown.size(), 1u);
    EXPECT_EQ(b.shown[0].kind, UT_MessageKind::Critical);
    EXPECT_EQ(b.shown[0].title, u"");
    ASSERT_EQ(a.shown.size(), 1u);
    EXPECT_EQ(a.shown[0].kind, UT_MessageKind::Warning);
    EXPECT_EQ(a.shown[0].text, u"outer");
}

TEST(UT_MessageHandler, BaseAnswersDiscardAndShowsTheCheckBoxTextPlainly) {
    RecordingHandler handler;
    EXPECT_EQ(handler.UT_MessageHandler::AskSaveChanges(nullptr, u"scene", u""), 2);
    // Starts as true so that the clearing by the base version can be seen.
    bool checked = true;
    // The qualified call bypasses the override, which would set the box from tickBox. The 3 still
    // comes from RecordingHandler, because the base version calls the virtual ShowMessage().
    EXPECT_EQ(handler.UT_MessageHandler::ShowMessageWithCheckBox(UT_MessageKind::Information, u"Text", checked), 3);
    EXPECT_FALSE(checked);
    ASSERT_EQ(handler.shown.size(), 1u);
    EXPECT_EQ(handler.shown[0].title, u"");
    EXPECT_EQ(handler.shown[0].first, u"");
}

TEST_F(UT_MessageHandlerTest, DisablingSilencesThatKeyOnlyUntilReset) {
    EXPECT_TRUE(UT_IsMessageEnabled(u"IDS_A"));
    UT_DisableMessage(u"IDS_A");
    EXPECT_FALSE(UT_IsMessageEnabled(u"IDS_A"));
    EXPECT_TRUE(UT_IsMessageEnabled(u"IDS_B"));
    // A silenced message is stored as 1 in the section AnnoyingMessage, with its key as the entry
    // name. The default 0 stands for an absent entry.
    EXPECT_EQ(UT_RegReadInt(UT_RegRoot::CurrentUser, kRegistryKey, u"AnnoyingMessage", u"IDS_A", 0), 1);

    // Same entry name in a different section: the reset must clear AnnoyingMessage and leave this
    // 5 alone.
    ASSERT_TRUE(UT_RegWriteInt(UT_RegRoot::CurrentUser, kRegistryKey, u"Other", u"IDS_A", 5));
    UT_ResetDisabledMessages();
    EXPECT_TRUE(UT_IsMessageEnabled(u"IDS_A"));
    EXPECT_EQ(UT_RegReadInt(UT_RegRoot::CurrentUser, kRegistryKey, u"Other", u"IDS_A", 0), 5);
}

TEST_F(UT_MessageHandlerTest, SilenceableMessageIsShownUntilTheBoxIsTicked) {
    RecordingHandler handler;
    const UT_MessageHandlerScope scope(&handler);
    UT_ShowSilenceableMessage(kPackedKey);
    ASSERT_EQ(handler.shown.size(), 1u);
    EXPECT_EQ(handler.shown[0].kind, UT_MessageKind::Information);
    EXPECT_EQ(handler.shown[0].text, u"Remove the sound?");
    // The box was left unticked, so showing the message does not silence it.
    EXPECT_TRUE(UT_IsMessageEnabled(u"IDS_REMOVE_SOUND"));

    handler.tickBox = true;
    UT_ShowSilenceableMessage(kPackedKey);
    // The box takes effect after the message it belongs to: the second call is still shown, the
    // third leaves the count at 2.
    EXPECT_EQ(handler.shown.size(), 2u);
    EXPECT_FALSE(UT_IsMessageEnabled(u"IDS_REMOVE_SOUND"));
    UT_ShowSilenceableMessage(kPackedKey);
    EXPECT_EQ(handler.shown.size(), 2u);
}

TEST_F(UT_MessageHandlerTest, ANoticeIsShownOncePerRunUntilReset) {
    // Which notices were already shown is remembered for the run and not by the fixture, so the
    // test clears it here and again at its end.
    UT_ResetDisabledMessages();
    // Not shown without a handler: it still comes once one is current.
    UT_ShowSilenceableNotice(kPackedKey);
    RecordingHandler handler;
    const UT_MessageHandlerScope scope(&handler);
    UT_ShowSilenceableNotice(kPackedKey);
    UT_ShowSilenceableNotice(kPackedKey);
    // Three requests, one message: the first had no handler and did not use up the notice, the
    // second was shown, the third was suppressed.
    ASSERT_EQ(handler.shown.size(), 1u);
    EXPECT_EQ(handler.shown[0].kind, UT_MessageKind::Information);
    EXPECT_EQ(handler.shown[0].text, u"Remove the sound?");
    // Being shown once is separate from being silenced; the key stays enabled.
    EXPECT_TRUE(UT_IsMessageEnabled(u"IDS_REMOVE_SOUND"));
    // The plain silenceable message of the same key still shows every time.
    UT_ShowSilenceableMessage(kPackedKey);
    EXPECT_EQ(handler.shown.size(), 2u);

    // Showing every message again shows the notice once more; ticked, it is silenced for good.
    UT_ResetDisabledMessages();
    handler.tickBox = true;
    UT_ShowSilenceableNotice(kPackedKey);
    // The three are the first notice, the plain message and the notice repeated after the reset.
    EXPECT_EQ(handler.shown.size(), 3u);
    EXPECT_FALSE(UT_IsMessageEnabled(u"IDS_REMOVE_SOUND"));
    UT_ShowSilenceableMessage(kPackedKey);
    EXPECT_EQ(handler.shown.size(), 3u);
    UT_ResetDisabledMessages();
}

TEST_F(UT_MessageHandlerTest, SilenceableMessageWithoutAHandlerShowsNothingAndSilencesNothing) {
    // With nobody to show it, the box cannot have been ticked, so no entry may be written.
    UT_ShowSilenceableMessage(kPackedKey);
    EXPECT_TRUE(UT_IsMessageEnabled(u"IDS_REMOVE_SOUND"));
}

}  // namespace
