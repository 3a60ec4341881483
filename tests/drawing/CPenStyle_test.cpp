/*
 * Checks pens at three levels: the bytes and values of one CPenStyle, the operations of a
 * CPenStyleList, and the way GR_PenStyleManager keeps its two pens, its copy of the current pen
 * and the stored preferences in step. Streams are built by hand with ByteWriter and loaded at a
 * chosen version, so old layouts can be tested without old files. The manager tests talk through
 * the shared observable: RecordingObserver listens to it and also plays the editor that announces
 * a change. The current pen is reached through a static call, so each test or block uses one
 * manager at a time and initialises it first.
 */
#include "drawing/CPenStyle.h"
#include "drawing/GR_PenStyleManager.h"

#include "DrawingTestSupport.h"

#include "persistence/DB_Exception.h"
#include "platform/PR_Preferences.h"
#include "platform/UT_FormatString.h"
#include "platform/UT_LocalizedString.h"
#include "tests/support/ArchiveRoundTrip.h"
#include "tests/platform/PrefsTestWorld.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

Bytes StorePen(CPenStyle& pen) {
    DB_MemFile file;
    DB_Archive archive(&file, true);
    pen.Store(archive);
    return BytesOf(file);
}

// Writer and reader share one memory file. The version is set before Load because the layout that
// is read depends on it, and an exception from Load passes through to the caller.
void LoadFrom(CPersistentObjBase& object, const Bytes& bytes, std::int32_t version) {
    DB_MemFile file;
    DB_Archive writer(&file, true);
    writer.WriteBytes(bytes.data(), bytes.size());
    DB_Archive reader(&file, true);
    reader.SetVersion(version);
    object.Load(reader);
}

// Records what the observable sends.
class RecordingObserver : public GR_PenStyleObserverInterface {
public:
    // Registered for exactly its own lifetime. A copy would skip this constructor yet still
    // unregister in its destructor, hence no copying.
    RecordingObserver() { GR_PenStyleObservable::Instance().AddObserver(this); }
    RecordingObserver(const RecordingObserver&) = delete;
    RecordingObserver& operator=(const RecordingObserver&) = delete;
    ~RecordingObserver() override { GR_PenStyleObservable::Instance().RemoveObserver(this); }
    void OnPenStyleChanged(const OB_PenStyleUpdateData& data) override { codes.push_back(data.code); }
    // Announces a change with this observer as the sender. In the tests below 0 follows an edit of
    // values, 2 a colour change and 5 a new name, while 3 is what the manager sends when the
    // current pen switches. The sender does not get its own message back, so codes holds only what
    // others sent.
    void Send(std::int32_t code) {
        OB_PenStyleUpdateData data;
        data.code = code;
        GR_PenStyleObservable::Instance().NotifyObservers(this, data);
    }
    std::vector<std::int32_t> codes;
};

TEST(GR_PenStyleManager, TheEraserPenIsCurrentFromTheEraserSwitchUntilTheBrushSwitch) {
    GR_PenStyleManager manager;
    RecordingObserver editor;
    manager.UseEraserStyle();  // before initialisation no pen is current: nothing to switch
    EXPECT_TRUE(editor.codes.empty());
    manager.Initialize();
    // Drops the code that Initialize sends, so that the checks below count switches only.
    editor.codes.clear();

    manager.UseBrushStyle();  // the brush pen is current already
    EXPECT_TRUE(editor.codes.empty());
    manager.UseEraserStyle();
    EXPECT_EQ(GR_PenStyleManager::GetCurrentPenStyle(), &manager.GetSecondPen());
    EXPECT_FALSE(manager.IsFirstPenCurrent());
    EXPECT_EQ(editor.codes, std::vector<std::int32_t>{3});
    // Switching to the pen that is already current sends nothing, so the count stays at 1.
    manager.UseEraserStyle();
    EXPECT_EQ(editor.codes.size(), 1U);
    manager.UseBrushStyle();
    EXPECT_EQ(GR_PenStyleManager::GetCurrentPenStyle(), &manager.GetFirstPen());
    EXPECT_EQ(editor.codes, (std::vector<std::int32_t>{3, 3}));
}

}  // namespace

TEST(CPenStyle, ANewPenStoresItsDefaults) {
    CPenStyle pen;
    // The record holds minimum size, maximum size, mode value, colour id with the low word first,
    // the name's length in 16-bit units, those units, and the smoothing as an int32.
    EXPECT_EQ(StorePen(pen), ByteWriter()
                                 .I32(3)
                                 .I32(12)
                                 .I32(0)
                                 .Id(0xffffffffu, 0xffffffffu)
                                 .I32(3)
                                 .U16(u'P')
                                 .U16(u'e')
                                 .U16(u'n')
                                 .I32(2)
                                 .Get());
    EXPECT_TRUE(pen.GetPressureApplies());
    // With pressure on the size in use is the minimum, here 3 and not 12.
    EXPECT_EQ(pen.GetSizeInUse(), 3);
}

TEST(CPenStyle, OlderPensKeepTheSmoothingAfterANulInTheName) {
    // The length 6 counts four letters, the NUL and one more unit that holds the smoothing.
    // Loading at version 51 cuts the name at the NUL and takes the 4 behind it.
    const Bytes old = ByteWriter()
                          .I32(2)
                          .I32(9)
                          .I32(1)
                          .Id(5, 0)
                          .I32(6)
                          .U16(u'S')
                          .U16(u'o')
                          .U16(u'f')
                          .U16(u't')
                          .U16(0)
                          .U16(4)
                          .Get();
    CPenStyle pen;
    LoadFrom(pen, old, 51);
    EXPECT_EQ(pen.GetName(), u"Soft");
    EXPECT_EQ(pen.GetSmoothing(), 4);
    EXPECT_EQ(pen.GetMinimumSize(), 2);
    EXPECT_EQ(pen.GetMaximumSize(), 9);
    EXPECT_EQ(pen.GetModeValue(), 1);
    // The constructor takes the high word first, the stream the low word: Id(5, 0) there is
    // UT_UniqueId(0, 5) here.
    EXPECT_EQ(pen.GetLineColorId(), UT_UniqueId(0, 5));
    // From version 52 the int32 that follows replaces it.
    CPenStyle newer;
    LoadFrom(newer, ByteWriter().Append(old).I32(7).Get(), 52);
    EXPECT_EQ(newer.GetName(), u"Soft");
    EXPECT_EQ(newer.GetSmoothing(), 7);
}

TEST(CPenStyle, TheLineStyleFollowsTheMaximumSize) {
    CPenStyle pen;
    pen.SetLineColorId(UT_UniqueId(9));
    struct Case {
        std::int32_t maximum;
        std::uint8_t kind;
        float thickness;
    };
    // A maximum of 0 gives kind 3 with thickness 1, not a line of no width; a maximum of 7 gives
    // kind 4 with thickness 7.
    for (const Case& c : {Case{0, 3, 1.0f}, Case{7, 4, 7.0f}}) {
        pen.SetSizes(1, c.maximum);
        EXPECT_EQ(pen.ToLineStyle(), GR_LineStyle(c.kind, UT_UniqueId(9), c.thickness)) << c.maximum;
        EXPECT_EQ(pen.ToLineStyle().GetKind(), c.kind);
    }
}

TEST(CPenStyleList, DefaultPensAreTheFiveOfTheTableNamedByTheFormat) {
    CPenStyleList list;
    list.AddDefaultPens();
    ASSERT_EQ(list.GetCount(), 5);
    // Each row is minimum, maximum and smoothing.
    const std::int32_t expected[5][3] = {{5, 20, 2}, {1, 5, 2}, {3, 12, 2}, {10, 10, 2}, {10, 25, 2}};
    const UT_String format = UT_GetLocalizedString("IDS_GR_PEN_NAME_FORMAT", "GR_Strings");
    // If the lookup gave back the key, the names below could still agree with each other, so this
    // makes sure a real text was found.
    EXPECT_NE(format, u"IDS_GR_PEN_NAME_FORMAT");
    for (int i = 0; i < 5; ++i) {
        const CPenStyle& pen = *list.GetAt(i);
        EXPECT_EQ(pen.GetMinimumSize(), expected[i][0]);
        EXPECT_EQ(pen.GetMaximumSize(), expected[i][1]);
        EXPECT_EQ(pen.GetSmoothing(), expected[i][2]);
        // Names count from 1: the pen at index 0 gets number 1.
        EXPECT_EQ(pen.GetName(), UT_FormatWString(format, i + 1));
    }
    EXPECT_TRUE(list.HasPenNamed(list.GetAt(2)->GetName()));
    EXPECT_FALSE(list.HasPenNamed(u"none"));
}

TEST(CPenStyleList, InsertCopyTakesTheSizeInUseAsMinimum) {
    CPenStyleList list;
    CPenStyle pen;
    pen.SetSizes(2, 9);
    pen.SetName(u"Ink");
    pen.SetModeValue(5);
    // Both copies go in at index 0, so after the loop the one made without pressure (sizes 9 to 9)
    // is first and the one made with it (2 to 9) second.
    for (bool pressure : {true, false}) {
        pen.SetPressureApplies(pressure);
        const CPenStyle* copy = list.InsertCopy(pen, 0);
        EXPECT_EQ(copy->GetMinimumSize(), pressure ? 2 : 9);
        EXPECT_EQ(copy->GetMaximumSize(), 9);
        EXPECT_EQ(copy->GetName(), u"Ink");
        EXPECT_EQ(copy->GetModeValue(), 0);
        EXPECT_EQ(list.GetAt(0), copy);
    }
    // The copies do not take the mode value: only with equal modes does the last copy match.
    EXPECT_EQ(list.Find(pen), list.end());
    pen.SetModeValue(0);
    EXPECT_EQ(list.Find(pen), list.begin());
    list.RemoveAt(0);
    // Index 7 is past the end of the one pen left: the call changes nothing.
    list.RemoveAt(7);
    EXPECT_EQ(list.GetCount(), 1);
}

TEST(CPenStyleList, AListRoundTripsAndADamagedCountLosesNothing) {
    RegisterDrawingTestTypes();
    CPenStyleList list;
    list.AddDefaultPens();
    list.SetNameAt(1, u"Fine");
    const std::unique_ptr<CPenStyleList> copy = RoundTrip(list);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->GetCount(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(copy->GetAt(i)->MatchesInUse(*list.GetAt(i))) << i;

    // A count of pens the stream cannot hold: an error, and the pens held stay as they were.
    CPenStyleList held;
    held.InsertNew(1, 2, 3, u"kept", 0);
    // The first stream claims 1000 pens but has only four bytes after the count; the second has a
    // negative count. Load must refuse both before it touches the pens already held.
    EXPECT_THROW(LoadFrom(held, ByteWriter().I32(1000).I32(3).Get(), DB_Archive::kCurrentVersion), DB_Exception);
    EXPECT_THROW(LoadFrom(held, ByteWriter().I32(-1).Get(), DB_Archive::kCurrentVersion), DB_Exception);
    ASSERT_EQ(held.GetCount(), 1);
    EXPECT_EQ(held.GetAt(0)->GetName(), u"kept");
}

TEST(GR_PenStyleManager, PensOfOneNameFollowTheCurrentPen) {
    GR_PenStyleManager manager;
    RecordingObserver editor;
    manager.Initialize();
    EXPECT_EQ(editor.codes, std::vector<std::int32_t>{0});
    CPenStyle* current = GR_PenStyleManager::GetCurrentPenStyle();
    ASSERT_EQ(current, &manager.GetFirstPen());
    // The equal names are what make the second pen follow the first.
    EXPECT_EQ(manager.GetFirstPen().GetName(), manager.GetSecondPen().GetName());

    // An edit and a new name reach the other pen.
    current->SetSizes(4, 16);
    editor.Send(0);
    EXPECT_EQ(manager.GetSecondPen().GetMaximumSize(), 16);
    current->SetName(u"Brush");
    // The names differ between SetName and this message, yet the link holds: code 5 carries the
    // new name over to the other pen.
    editor.Send(5);
    EXPECT_EQ(manager.GetSecondPen().GetName(), u"Brush");
    EXPECT_EQ(manager.GetCurrentCopy().GetName(), u"Brush");

    // Selecting the current pen sends nothing.
    editor.codes.clear();
    manager.SelectFirstPen();
    EXPECT_TRUE(editor.codes.empty());

    // The current pen takes another pen's values: the second no longer follows.
    CPenStyle other;
    other.SetName(u"Other");
    other.SetSizes(1, 2);
    *current = other;
    // Here the name changed too but is announced as an ordinary edit, code 0. The manager then
    // finds two different names and ends the link, so the second pen keeps "Brush" and the 16 from
    // the earlier edit, while the current copy still tracks the current pen.
    editor.Send(0);
    EXPECT_FALSE(manager.DoesSecondFollow());
    EXPECT_EQ(manager.GetSecondPen().GetName(), u"Brush");
    EXPECT_EQ(manager.GetSecondPen().GetMaximumSize(), 16);
    EXPECT_EQ(manager.GetCurrentCopy().GetName(), u"Other");

    manager.SelectSecondPen();
    EXPECT_EQ(editor.codes, std::vector<std::int32_t>{3});
    EXPECT_EQ(GR_PenStyleManager::GetCurrentPenStyle(), &manager.GetSecondPen());
    // A colour change reaches both pens.
    GR_PenStyleManager::GetCurrentPenStyle()->SetLineColorId(UT_UniqueId(42));
    // Colour does not depend on the link: the second pen is current and no longer follows, and
    // still the first gets its colour.
    editor.Send(2);
    EXPECT_EQ(manager.GetFirstPen().GetLineColorId(), UT_UniqueId(42));
}

// The pen the user last drew with comes back at the next start, from a private settings store;
// values out of range are brought into it, and an empty store changes nothing.
TEST(GR_PenStyleManager, TheCurrentPenComesBackFromThePreferences) {
    // Outlives all the blocks below, so what one manager stores the next can restore.
    const PrefsTestWorld world;
    {
        GR_PenStyleManager fresh;
        fresh.Initialize();
        fresh.RestoreCurrentPen();
        EXPECT_EQ(fresh.GetFirstPen().GetMaximumSize(), 12) << "nothing stored, nothing changed";
    }
    {
        GR_PenStyleManager first;
        first.Initialize();
        CPenStyle* pen = GR_PenStyleManager::GetCurrentPenStyle();
        pen->SetSizes(5, 37);
        pen->SetSmoothing(6);
        pen->SetName(u"Wide");
        // No message was sent for these edits; storing takes the values from the current pen
        // itself.
        first.StoreCurrentPen();
    }
    {
        GR_PenStyleManager second;
        second.Initialize();
        // Created after Initialize, so the single 0 expected below comes from the restore alone.
        RecordingObserver editor;
        second.RestoreCurrentPen();
        const CPenStyle* pen = GR_PenStyleManager::GetCurrentPenStyle();
        EXPECT_EQ(pen->GetName(), u"Wide");
        EXPECT_EQ(pen->GetMinimumSize(), 5);
        EXPECT_EQ(pen->GetMaximumSize(), 37);
        EXPECT_EQ(pen->GetSmoothing(), 6);
        EXPECT_EQ(second.GetSecondPen().GetMaximumSize(), 37) << "the other pen follows";
        EXPECT_EQ(second.GetCurrentCopy().GetMaximumSize(), 37);
        EXPECT_EQ(editor.codes, std::vector<std::int32_t>{0});
    }
    (void)PR_Preferences::WriteInt(u"DrawingTools", u"PenMaximumSize", 900000);
    (void)PR_Preferences::WriteInt(u"DrawingTools", u"PenSmoothing", -4);
    {
        GR_PenStyleManager damaged;
        damaged.Initialize();
        damaged.RestoreCurrentPen();
        // The stored 900000 is cut to the upper limit 1000, and the smoothing of -4 is raised to
        // 0.
        EXPECT_EQ(damaged.GetFirstPen().GetMaximumSize(), 1000);
        EXPECT_EQ(damaged.GetFirstPen().GetSmoothing(), 0);
    }
}
