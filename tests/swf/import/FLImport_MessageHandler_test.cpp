/*
 * Checks that the import's message handler gathers texts while it is current and passes them on,
 * as one warning, when it is destroyed. The outer scope installs a recorder, the inner one the
 * collector. The inner scope ends before the collector does.
 */
#include "swf/import/FLImport_MessageHandler.h"

#include "platform/UT_MessageHandlerScope.h"

#include "tests/support/MessageRecorder.h"

#include <gtest/gtest.h>

#include <optional>

namespace flimport_message_handler_test {

TEST(FLImport_MessageHandler, CollectsEachTextOnceAndShowsThemAsOneWarningThroughThePreviousHandler) {
    MessageRecorder shown;
    UT_MessageHandlerScope outer(&shown);
    {
        // An optional lets the test choose the moment of destruction: reset() below runs the
        // destructor after the inner scope has ended but while the outer one still stands.
        std::optional<FLImport_MessageHandler> collector(std::in_place);
        {
            UT_MessageHandlerScope inner(&*collector);
            EXPECT_EQ(UT_ShowError(u"first"), 1);
            EXPECT_EQ(UT_ShowWarning(u"second"), 1);
            EXPECT_EQ(UT_ShowWarning(u"first"), 1);
            // A question is answered 0 and not collected.
            EXPECT_EQ(UT_ShowMessage(UT_MessageKind::Warning, {}, u"Go on?", u"Yes", u"No"), 0);
            const bool checked = [] {
                bool box = true;
                (void)UT_MessageHandler::GetCurrent()->ShowMessageWithCheckBox(UT_MessageKind::Information, u"third",
                                                                               box);
                return box;
            }();
            // The box went in as true, so false shows that the handler cleared it.
            EXPECT_FALSE(checked);
        }
        EXPECT_EQ(collector->GetMessages(), (std::vector<UT_String>{u"first", u"second", u"third"}));
        EXPECT_TRUE(shown.texts.empty());
        collector.reset();
    }
    ASSERT_EQ(shown.texts.size(), 1u);
    EXPECT_EQ(shown.texts[0], u"first\nsecond\nthird\n");
    EXPECT_EQ(shown.kinds[0], UT_MessageKind::Warning);
}

TEST(FLImport_MessageHandler, ShowsNothingWhenNothingWasCollected) {
    MessageRecorder shown;
    UT_MessageHandlerScope outer(&shown);
    { FLImport_MessageHandler collector; }
    EXPECT_TRUE(shown.texts.empty());
}

}  // namespace flimport_message_handler_test
