/*
 * Checks the text that FL_BuildUnsupportedReport makes from a list of kind numbers. The first test
 * passes the numbers in directly and expects an empty string when each of them is silent,
 * otherwise the header and then one line per reported kind in the order given. The second gets its
 * numbers from an imported movie's feature set.
 */
#include "swf/import/FL_UnsupportedReport.h"

#include "swf/flaMovie.h"
#include "swf/flaRead.h"

#include "platform/PL_FileSpec.h"
#include "platform/UT_LocalizedString.h"
#include "platform/UT_StringUtils.h"

#include <gtest/gtest.h>

#include <string>

namespace fl_unsupported_report_test {

// Expected text is looked up by key in the same string table, so the tests check which messages
// are chosen and not their wording.
[[nodiscard]] UT_String line(const char* key) { return UT_GetLocalizedString(key, "FL_Strings") + u'\n'; }

TEST(FL_UnsupportedReport, LinesFollowTheHeaderInOrderAndSilentKindsAddNone) {
    const UT_String header = line("IDS_FL_IMPORT_UNSUPPORTED");
    struct Case {
        std::vector<std::int32_t> kinds;
        UT_String report;
    };
    const Case cases[] = {
        {{}, u""},
        {{7}, u""},  // only silent kinds: nothing to tell
        {{6, 8, 28, 99, -1}, u""},
        {{3, 2}, header + line("IDS_FL_BUTTON_UNSUP") + line("IDS_FL_ACTION_UNSUP")},
        {{7, 18, 28, 27}, header + line("IDS_FL_FILEATTRIBUTES_UNSUP") + line("IDS_FL_DEFINEMORPHSHAPE2_UNSUP")},
        {{0, 1, 4, 5, 9}, header + line("IDS_FL_FONT_UNSUP") + line("IDS_FL_SHAPE_UNSUP") + line("IDS_FL_MASK_UNSUP") +
                              line("IDS_FL_LOSSLESS_UNSUP") + line("IDS_FL_EXPORTASSETS_UNSUP")},
    };
    for (const Case& c : cases) EXPECT_EQ(FL_BuildUnsupportedReport(c.kinds), c.report) << c.kinds.size();
}

TEST(FL_UnsupportedReport, ButtonsOfSeveralKindsAndRepeatedActionsGiveOneLineEach) {
    // FileAttributes twice, DefineButton2, DoAction twice, DefineButton.
    flaMovie movie;
    ASSERT_TRUE(movie.ImportFile(PL_FileSpec(UT_WStringFromCString(std::string(PV_TEST_DATA_DIR) +
                                                                   "/freehep-buttons.swf")),
                                 nullptr));
    // Six tags give three lines: both button tags share one message, and a repeated tag adds
    // nothing.
    EXPECT_EQ(FL_BuildUnsupportedReport(movie.GetFeatureSet()),
              line("IDS_FL_IMPORT_UNSUPPORTED") + line("IDS_FL_FILEATTRIBUTES_UNSUP") + line("IDS_FL_BUTTON_UNSUP") +
                  line("IDS_FL_ACTION_UNSUP"));
}

}  // namespace fl_unsupported_report_test
