/*
 * Checks how Qt modifiers and buttons become bits, how those bits combine with the space bar and
 * the configuration into chords, and how key codes are classified. The chord tests first put a
 * ChordEdition into the global UT_Config slot through a ConfigScope, then ask the chord methods,
 * passing the space bar state as an argument so that no real keyboard is involved. The slot is
 * emptied again when the scope ends, so no test leaves its flags to the next.
 */
#include "platform/PL_KeyCode.h"
#include "platform/PL_KeyModifiers.h"

#include "tests/platform/TestEditionConfig.h"

#include <gtest/gtest.h>

namespace {

constexpr std::uint32_t kShift = PL_KeyModifiers::kShift;
constexpr std::uint32_t kControl = PL_KeyModifiers::kControl;
constexpr std::uint32_t kAlt = PL_KeyModifiers::kAlt;

PL_KeyModifiers keys(std::uint32_t bits) { return PL_KeyModifiers::FromBits(bits); }

// An edition with the chord flags 5, 7 and 8 as given.
class ChordEdition : public TestEditionConfig {
public:
    ChordEdition(bool altChord, bool noSpaceChords, bool controlAltChord)
        : m_alt(altChord), m_noSpace(noSpaceChords), m_controlAlt(controlAltChord) {}

protected:
    bool FillTables() override {
        // The base fills its tables first, so the three flags set afterwards win over any values
        // it gave them.
        TestEditionConfig::FillTables();
        SetFlag(5, m_alt);
        SetFlag(7, m_noSpace);
        SetFlag(8, m_controlAlt);
        return true;
    }

private:
    bool m_alt, m_noSpace, m_controlAlt;
};

// Keeps a configuration installed for as long as the object lives. Use one at a time: the
// destructor empties the slot and does not bring back an earlier configuration, so after a nested
// scope the outer one would be gone too.
class ConfigScope {
public:
    ConfigScope(bool altChord, bool noSpaceChords, bool controlAltChord) {
        UT_Config::SetInstance(new ChordEdition(altChord, noSpaceChords, controlAltChord));  // the slot owns it
    }
    ~ConfigScope() { UT_Config::SetInstance(nullptr); }
};

}  // namespace

TEST(PL_KeyModifiers, QtModifiersAndButtonsMapOntoTheBitsAndMetaIsDropped) {
    const PL_KeyModifiers all(Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier,
                              Qt::LeftButton | Qt::MiddleButton | Qt::RightButton | Qt::BackButton);
    // 0x77 has six bits set, for three modifiers and three buttons. Meta and the back button are
    // passed in as well but add no bit of their own.
    EXPECT_EQ(all.GetBits(), 0x77u);
    EXPECT_TRUE(all.IsShiftDown() && all.IsControlDown() && all.HasControl() && all.IsAltDown() && all.IsAlt());
    EXPECT_TRUE(all.IsLeftButton() && all.IsMiddleButton() && all.IsRightButton());
    EXPECT_FALSE(all.IsCommandDown());
    EXPECT_EQ(PL_KeyModifiers(Qt::MetaModifier).GetBits(), 0u);
    EXPECT_EQ(PL_KeyModifiers(Qt::NoModifier, Qt::RightButton).GetBits(), 0x10u);
    EXPECT_EQ(PL_KeyModifiers(), PL_KeyModifiers(true));  // no GUI application: nothing is read
    EXPECT_NE(keys(kShift), keys(kControl));
}

TEST(PL_KeyModifiers, ControlChordAllowsShiftButShiftChordRefusesControl) {
    // With all three flags off, the plain Shift and Control chords still work, so they depend on
    // none of them.
    const ConfigScope config(false, false, false);
    // Shift and Control held together count as a Control chord and not as a Shift chord, so one
    // key state never starts both actions.
    EXPECT_TRUE(keys(kControl | kShift).IsControlChord(false));
    EXPECT_FALSE(keys(kShift | kControl).IsShiftChord(false));
    EXPECT_TRUE(keys(kShift).IsShiftChord(false));
    // The same bits that passed with the space bar up are refused once it is down.
    EXPECT_FALSE(keys(kShift).IsShiftChord(true));
    EXPECT_FALSE(keys(kControl | kAlt).IsControlChord(false));
    EXPECT_FALSE(keys(kControl).IsControlChord(true));
}

TEST(PL_KeyModifiers, ChordsFollowTheSpaceBarAndTheConfigurationFlags) {
    // The three flags, the bits and the space bar are the input; the last four fields are the
    // expected answers of the four chord methods.
    struct Case {
        bool altFlag, noSpaceFlag, controlAltFlag;
        std::uint32_t bits;
        bool space;
        bool alt, controlSpace, controlAlt, spaceChord;
    };
    // In each group the first row makes the chord hold and the later rows change one input of it.
    // For example, Alt with flag 5 gives the Alt chord, and the same row with the space bar down
    // gives no chord at all.
    const Case cases[] = {
        // Alt chord: flag 5, no Control or Shift, space up.
        {true, false, false, kAlt, false, true, false, false, false},
        {false, false, false, kAlt, false, false, false, false, false},
        {true, false, false, kAlt | kShift, false, false, false, false, false},
        {true, false, false, kAlt, true, false, false, false, false},
        // Control with space: Alt does not matter, Shift does; flag 7 forbids it.
        {false, false, false, kControl, true, false, true, false, false},
        {false, false, false, kControl | kAlt, true, false, true, false, false},
        {false, false, false, kControl | kShift, true, false, false, false, false},
        {false, true, false, kControl, true, false, false, false, false},
        // Control and Alt: flag 8, no Shift, space up.
        {false, false, true, kControl | kAlt, false, false, false, true, false},
        {false, false, false, kControl | kAlt, false, false, false, false, false},
        {false, false, true, kControl | kAlt | kShift, false, false, false, false, false},
        // Space alone, unless flag 7.
        {false, false, false, 0, true, false, false, false, true},
        {false, true, false, 0, true, false, false, false, false},
        {false, false, false, kShift, true, false, false, false, false},
    };
    for (const Case& c : cases) {
        // Built anew for each row and destroyed at the end of the pass, so the slot is empty
        // before the next row installs its flags.
        const ConfigScope config(c.altFlag, c.noSpaceFlag, c.controlAltFlag);
        const PL_KeyModifiers m = keys(c.bits);
        SCOPED_TRACE(testing::Message() << "bits " << c.bits << " space " << c.space);
        // All four methods are asked for every row, so a chord that wrongly holds beside the
        // expected one fails as well.
        EXPECT_EQ(m.IsAltChord(c.space), c.alt);
        EXPECT_EQ(m.IsControlSpaceChord(c.space), c.controlSpace);
        EXPECT_EQ(m.IsControlAltChord(c.space), c.controlAlt);
        EXPECT_EQ(m.IsSpaceChord(c.space), c.spaceChord);
    }
}

TEST(PL_KeyModifiers, WithFlagSevenNoSpaceChordIsEverTrue) {
    // Flags 5 and 8 are on too, which shows that they do not bring the space chords back.
    const ConfigScope config(true, true, true);
    for (std::uint32_t bits = 0; bits < 8; ++bits)
        for (const bool space : {false, true}) {
            EXPECT_FALSE(keys(bits).IsSpaceChord(space));
            EXPECT_FALSE(keys(bits).IsControlSpaceChord(space));
        }
}

TEST(PL_KeyCode, TellsTheKeysByTheirQtCodes) {
    struct Case {
        std::int32_t code;
        bool modifier, left, up, right, down, escape, del;
    };
    // Caps Lock directly follows Alt in Qt's numbering but is no modifier here, so a range check
    // has to end at 0x1000023. Backspace and Delete both count as the delete key.
    const Case cases[] = {
        {0x1000020, true, false, false, false, false, false, false},  // Shift
        {0x1000021, true, false, false, false, false, false, false},  // Control
        {0x1000022, true, false, false, false, false, false, false},  // Meta
        {0x1000023, true, false, false, false, false, false, false},  // Alt
        {0x1000024, false, false, false, false, false, false, false}, // Caps Lock
        {0x1000012, false, true, false, false, false, false, false},
        {0x1000013, false, false, true, false, false, false, false},
        {0x1000014, false, false, false, true, false, false, false},
        {0x1000015, false, false, false, false, true, false, false},
        {0x1000000, false, false, false, false, false, true, false},
        {0x1000003, false, false, false, false, false, false, true},  // Backspace
        {0x1000007, false, false, false, false, false, false, true},  // Delete
        {0x41, false, false, false, false, false, false, false},      // A
    };
    // One object serves all rows, so SetCode must fully replace the previous key: after Alt, the
    // Caps Lock row expects IsModifierKey to be false again.
    PL_KeyCode key;
    for (const Case& c : cases) {
        key.SetCode(c.code);
        SCOPED_TRACE(c.code);
        EXPECT_EQ(key.GetCode(), c.code);
        EXPECT_EQ(key.IsModifierKey(), c.modifier);
        EXPECT_EQ(key.IsLeftArrow(), c.left);
        EXPECT_EQ(key.IsUpArrow(), c.up);
        EXPECT_EQ(key.IsRightArrow(), c.right);
        EXPECT_EQ(key.IsDownArrow(), c.down);
        EXPECT_EQ(key.IsEscape(), c.escape);
        EXPECT_EQ(key.IsDeleteKey(), c.del);
    }
}
