// The timeline's window layer without a display: windows own their implementations, the
// auto-repeat intervals, the picture table, the colour arithmetic and coordinate clamping.
#include "timeline/TL_Bitmap.h"
#include "timeline/TL_PaintContext.h"
#include "timeline/TL_Window.h"
#include "timeline/TL_WindowsQT.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// An implementation that counts its deletions.
class CountedImplementation : public TL_WindowImplementation {
public:
    // The counter belongs to the test and is reached through a pointer, so it must be declared
    // before whatever holds the implementation.
    explicit CountedImplementation(int& deleted) : m_deleted(&deleted) {}
    ~CountedImplementation() override { ++*m_deleted; }

private:
    int* m_deleted;
};

// The same counting for pictures. Width and height differ, so a mix-up of the two would show.
class CountedBitmap : public TL_BitmapImplementation {
public:
    explicit CountedBitmap(int& deleted) : m_deleted(&deleted) {}
    ~CountedBitmap() override { ++*m_deleted; }
    [[nodiscard]] std::int32_t GetWidth() const override { return 7; }
    [[nodiscard]] std::int32_t GetHeight() const override { return 5; }

private:
    int* m_deleted;
};

TEST(TL_Window, AWindowDeletesItsImplementationWhenReplacedAndWhenDestroyed) {
    int deleted = 0;
    {
        TL_SplitterWindow window;
        window.SetImplementation(std::make_unique<CountedImplementation>(deleted));
        TL_WindowImplementation* first = window.GetImplementation();
        window.SetImplementation(std::make_unique<CountedImplementation>(deleted));
        EXPECT_EQ(deleted, 1);
        // The second implementation is allocated while the first still exists, so the addresses
        // must differ. The old pointer is only compared, never followed.
        EXPECT_NE(window.GetImplementation(), first);
        // A null implementation deletes the one held and leaves the window with none, so the next
        // one set replaces nothing.
        window.SetImplementation(nullptr);
        EXPECT_EQ(deleted, 2);
        window.SetImplementation(std::make_unique<CountedImplementation>(deleted));
    }
    // The third deletion comes from the window's own destructor at the end of the inner block.
    EXPECT_EQ(deleted, 3);
}

TEST(TL_Window, SettingTheSameImplementationAgainKeepsIt) {
    int deleted = 0;
    TL_DockWindow window;
    window.SetImplementation(std::make_unique<CountedImplementation>(deleted));
    TL_WindowImplementation* held = window.GetImplementation();
    // For a moment both the window and this temporary pointer own the same object. The call has to
    // recognise the pointer it already holds; deleting the old one first would leave the window
    // with a dead implementation.
    window.SetImplementation(std::unique_ptr<TL_WindowImplementation>(held));
    EXPECT_EQ(deleted, 0);
    EXPECT_EQ(window.GetImplementation(), held);
}

class OwnedBasicWindow : public TL_BasicWindow {
public:
    void OnDragFinished(std::int32_t /*actions*/) override {}
};

TEST(TL_Window, ABasicWindowBecomesItsImplementationsOwner) {
    OwnedBasicWindow window;
    auto implementation = std::make_unique<TL_BasicWindowQT>();
    // Taken before the move, since the unique pointer is null afterwards.
    TL_BasicWindowQT* raw = implementation.get();
    window.SetImplementation(std::move(implementation));
    EXPECT_EQ(raw->GetOwner(), &window);
    EXPECT_EQ(window.GetBasicImplementation(), raw);
    EXPECT_EQ(window.GetWidth(), 0);  // no widget yet
}

TEST(TL_Window, AutoRepeatSpeedsUpFrom400To10Milliseconds) {
    // The first step halves 400 to 200. Then 25 is taken off down to 75, 10 down to 15, and 1 down
    // to 10, where the interval stays; the repeated 10s at the end check that it does.
    const std::vector<std::int32_t> expected{200, 175, 150, 125, 100, 75, 65, 55, 45, 35, 25, 15, 14, 13, 12, 11, 10, 10, 10};
    std::vector<std::int32_t> ticks;
    std::int32_t interval = 400;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Each result is the next input, as in a running timer, so one wrong step would shift all
        // that follow.
        interval = TL_QTWindowWidget::NextRepeatInterval(interval);
        ticks.push_back(interval);
    }
    EXPECT_EQ(ticks, expected);
    EXPECT_EQ(TL_QTWindowWidget::NextRepeatInterval(0), 10);  // never below the fastest
}

TEST(TL_Bitmap, APictureKeepsItsImplementationUntilAnotherReplacesIt) {
    int deleted = 0;
    {
        TL_Bitmap picture;
        // Without an implementation a picture measures 0 instead of failing.
        EXPECT_EQ(picture.GetWidth(), 0);
        picture.SetImplementation(std::make_unique<CountedBitmap>(deleted));
        EXPECT_EQ(picture.GetWidth(), 7);
        EXPECT_EQ(picture.GetHeight(), 5);
        picture.SetImplementation(std::make_unique<CountedBitmap>(deleted));
        EXPECT_EQ(deleted, 1);
    }
    // One deletion came from the replacement and the second from the picture going out of scope.
    EXPECT_EQ(deleted, 2);
}

TEST(TL_Bitmap, ThePictureTableSharesFilesBetweenTints) {
    using Loading = TL_BitmapQT::Loading;
    using Id = TL_PictureId;
    // Compares the file names by content, not by address. Both pictures must have a file, because
    // strcmp cannot take the null that ids without a picture give.
    const auto same_file = [](Id a, Id b) {
        return std::strcmp(TL_BitmapQT::GetSource(a).file, TL_BitmapQT::GetSource(b).file) == 0;
    };
    EXPECT_TRUE(same_file(Id::kSoloOffDark, Id::kSoloOff));
    EXPECT_TRUE(same_file(Id::kDeleteDark, Id::kDelete));
    // The dark variants have no files of their own: the same file is used and only the tint number
    // sets them apart, here 2 against 1.
    EXPECT_EQ(TL_BitmapQT::GetSource(Id::kSoloOffDark).tint, 2);
    EXPECT_EQ(TL_BitmapQT::GetSource(Id::kDeleteDark).tint, 2);
    EXPECT_EQ(TL_BitmapQT::GetSource(Id::kSoloOff).tint, 1);
    EXPECT_EQ(TL_BitmapQT::GetSource(Id::kDelete).tint, 1);
    EXPECT_TRUE(same_file(Id::kPegKeyRowSelected, Id::kPegKeyHighlighted));
    EXPECT_TRUE(same_file(Id::kPegKeyRowSelected, Id::kPegKeyRowNotSelected));
    EXPECT_EQ(TL_BitmapQT::GetSource(Id::kPegKeyRowSelected).tint, 1);
    EXPECT_EQ(TL_BitmapQT::GetSource(Id::kPegKeyHighlighted).tint, 0);
    EXPECT_EQ(TL_BitmapQT::GetSource(Id::kPegKeyRowNotSelected).tint, 2);
    EXPECT_EQ(TL_BitmapQT::GetSource(Id::kRadioDown).loading, Loading::Masked);
    EXPECT_STREQ(TL_BitmapQT::GetSource(Id::kRadioDown).mask, "timeline/radio_down_mask.bmp");
    EXPECT_EQ(TL_BitmapQT::GetSource(Id::kPegElement).loading, Loading::Plain);
    int pictures = 0;
    // The loop goes one past the table at both ends on purpose: -1 and kIdCount must be answered
    // too, and count as no picture.
    for (std::int32_t number = -1; number <= TL_BitmapQT::kIdCount; ++number)
        if (TL_BitmapQT::GetSource(static_cast<Id>(number)).loading != Loading::None) ++pictures;
    EXPECT_EQ(pictures, 32);
    // Numbers inside the table can also be without a picture, and their file is null.
    EXPECT_EQ(TL_BitmapQT::GetSource(static_cast<Id>(1)).file, nullptr);
    EXPECT_EQ(TL_BitmapQT::GetSource(static_cast<Id>(58)).file, nullptr);
}

TEST(TL_PaintContext, ColoursKeepRedInTheLowByte) {
    // Red fills bits 0 to 7, green 8 to 15 and blue 16 to 23, so 0x12, 0x34, 0x56 read in reverse
    // order in the number.
    EXPECT_EQ(TL_MakeColour(0x12, 0x34, 0x56), 0x563412u);
    EXPECT_EQ(TL_Red(0x563412u), 0x12u);
    EXPECT_EQ(TL_Green(0x563412u), 0x34u);
    EXPECT_EQ(TL_Blue(0x563412u), 0x56u);
}

TEST(TL_PaintContext, LightenAndDarkenStopAtTheEnds) {
    // Each channel moves by 64 on its own and stops at the limit: 200 + 64 would be 264 and
    // becomes 255, while 100 gives 164 and 0 gives 64.
    EXPECT_EQ(Lighten(TL_MakeColour(200, 100, 0)), TL_MakeColour(255, 164, 64));
    EXPECT_EQ(Darken(TL_MakeColour(50, 100, 200)), TL_MakeColour(0, 36, 136));
    // Values on either side of the limit: 191 + 64 reaches 255 exactly, 192 is the first to be
    // cut, and 255 stays.
    EXPECT_EQ(Lighten(TL_MakeColour(191, 192, 255)), TL_MakeColour(255, 255, 255));
    EXPECT_EQ(Darken(TL_MakeColour(64, 63, 0)), TL_MakeColour(0, 0, 0));
}

TEST(TL_PaintContext, CoordinatesClampToTheToolkitsRange) {
    struct Case {
        // Wider than the result, so that a value outside the 32-bit range could be passed in whole
        // and clamped instead of wrapped.
        std::int64_t in;
        std::int32_t out;
    };
    // The limits are not symmetric: the top is 32766, so 32767 is already lowered, while the
    // bottom is -32768 and is kept.
    for (const Case& c : {Case{100000, 32766}, Case{32767, 32766}, Case{32766, 32766}, Case{0, 0},
                          Case{-32767, -32767}, Case{-32768, -32768}, Case{-100000, -32768}})
        EXPECT_EQ(TL_ClampCoordinate(c.in), c.out) << c.in;
}

}  // namespace
