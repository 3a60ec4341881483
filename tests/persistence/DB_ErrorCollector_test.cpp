#include "persistence/CPersistentObjBase.h"
#include "persistence/DB_ErrorCollector.h"
#include "persistence/DB_Exception.h"
#include "persistence/DB_FileWrappers.h"

#include "platform/PL_FileSpec.h"
#include "platform/UT_MessageHandler.h"
#include "platform/UT_MessageHandlerScope.h"
#include "platform/UT_StringUtils.h"

#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records the texts it is asked to show.
class RecordingHandler : public UT_MessageHandler {
public:
    int ShowMessage(UT_MessageKind kind, const UT_String& title, const UT_String& text, const UT_String&,
                    const UT_String&, const UT_String&) override {
        kinds.push_back(kind);
        titles.push_back(title);
        texts.push_back(text);
        return 0;
    }
    std::vector<UT_MessageKind> kinds;
    std::vector<UT_String> titles;
    std::vector<UT_String> texts;
};

std::vector<UT_String> Errors(int count) {
    std::vector<UT_String> errors;
    for (int i = 1; i <= count; ++i) errors.push_back(u"error " + UT_WStringFromCString(std::to_string(i)));
    return errors;
}

UT_String Lines(const std::vector<UT_String>& errors, std::size_t count) {
    UT_String text;
    for (std::size_t i = 0; i < count; ++i) text += errors[i] + u"\n";
    return text;
}

class DB_ErrorCollectorTest : public ::testing::Test {
protected:
    RecordingHandler m_handler;
    UT_MessageHandlerScope m_scope{&m_handler};
};

TEST_F(DB_ErrorCollectorTest, TenErrorsAreListedAndMoreAreSummedUp) {
    const std::vector<UT_String> eleven = Errors(11);
    const UT_String more = DB_GetString("IDS_DB_MORE_ERRORS");
    EXPECT_EQ(DB_ErrorCollector::BuildMessage(u"Header", eleven), u"Header\n\n" + Lines(eleven, 10) + more + u"\n");
    const std::vector<UT_String> ten = Errors(10);
    EXPECT_EQ(DB_ErrorCollector::BuildMessage(u"Header", ten), u"Header\n\n" + Lines(ten, 10));
    EXPECT_EQ(DB_ErrorCollector::BuildMessage(UT_String(), Errors(1)), u"error 1\n");
}

TEST_F(DB_ErrorCollectorTest, TheLastHandleOfAClaimedCollectorShowsItsErrorsOnce) {
    {
        SharedHandle<DB_ErrorCollector> outer = DB_GetCurrentErrorCollector();
        outer->SetHeader(u"Saving failed");
        {
            SharedHandle<DB_ErrorCollector> inner = DB_GetCurrentErrorCollector();
            EXPECT_EQ(inner.Get(), outer.Get());
            inner->SetHeader(u"Another header");  // claimed already: nothing changes
            inner->AddError(u"first");
            inner->AddException(DB_Exception(UT_String(u"second")));
        }
        EXPECT_TRUE(m_handler.texts.empty());
        EXPECT_EQ(outer->GetHeader(), u"Saving failed");
    }
    ASSERT_EQ(m_handler.texts.size(), 1u);
    EXPECT_EQ(m_handler.texts[0], u"Saving failed\n\nfirst\nsecond\n");
    EXPECT_EQ(m_handler.kinds[0], UT_MessageKind::Critical);
    EXPECT_TRUE(m_handler.titles[0].empty());

    // The next request starts a fresh, empty collector.
    SharedHandle<DB_ErrorCollector> fresh = DB_GetCurrentErrorCollector();
    EXPECT_TRUE(fresh->IsEmpty());
    EXPECT_FALSE(fresh->IsClaimed());
}

TEST_F(DB_ErrorCollectorTest, ACollectorNobodyClaimedShowsNothing) {
    {
        SharedHandle<DB_ErrorCollector> collector = DB_GetCurrentErrorCollector();
        collector->AddError(u"lost");
    }
    {
        SharedHandle<DB_ErrorCollector> claimed = DB_GetCurrentErrorCollector();
        claimed->SetHeader(u"Nothing went wrong");
    }
    EXPECT_TRUE(m_handler.texts.empty());
}

TEST_F(DB_ErrorCollectorTest, FailedObjectFilesAndRenamesAreCollectedAndThrownOn) {
    TestFolder folder;
    const PL_FileSpec missing(UT_WStringFromCString((folder.Path() / "missing.kwy").string()));
    SharedHandle<DB_ErrorCollector> collector = DB_GetCurrentErrorCollector();
    struct Nothing : CPersistentObjBase {
        void Load(DB_Archive&) override {}
        void Store(DB_Archive&) override {}
    } object;
    EXPECT_THROW(DB_LoadObjectFile(missing, object, nullptr), DB_Exception);
    EXPECT_FALSE(DB_RenameFile(missing, PL_FileSpec(UT_WStringFromCString((folder.Path() / "b.kwy").string()))));
    EXPECT_EQ(collector->GetErrors().size(), 2u);
    EXPECT_FALSE(DB_FileExists(missing));
    EXPECT_TRUE(DB_DeleteFile(missing));  // nothing there: nothing to fail
}

}  // namespace
