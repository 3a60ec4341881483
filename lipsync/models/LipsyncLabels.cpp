// Label lists and label files. A list being filled grows in blocks of kLabelBlock labels and
// is shrunk to its count when its level is complete. The scanner reads one symbol at a time
// with a one-character look-ahead: numbers ("12", "-3", "1.5"), strings, line ends, the "/"
// level separator and commas; ";" starts a comment at the start of a symbol. Times are kept
// in signed 32 bits: a file time that does not fit after scaling is refused.
#include "lipsync/models/LipsyncLabels.h"
#include "lipsync/LipsyncMemoryManager.h"
#include "lipsync/frontend/LipsyncShell.h"
#include "lipsync/frontend/LipsyncSpeechIO.h"
#include "lipsync/frontend/SpeechData.h"
#include "lipsync/models/LipsyncNames.h"
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace lipsync_labels {

constexpr int kDefaultLabelFormat = 2;      // the native format
// In 100-ns units, 500 is 50 microseconds per index, so index 200 becomes 100000, which is 10 ms.
constexpr long kDefaultScribePeriod = 500;  // 100-ns units per SCRIBE sample index
// One sample at 16 kHz lasts 62.5 microseconds, or 625 units of 100 ns; sample 16000 becomes
// 10000000, one second.
constexpr std::int64_t kTimitScale = 625;   // 16 kHz sample numbers to 100-ns units
constexpr std::int64_t kSpedScale = 10;
constexpr int kSpedRecordBytes = 16;
// The name field of a record is bytes 1 to 7, so a greater length in byte 0 would run into the
// start time at byte 8.
constexpr int kSpedMaxName = 7;
constexpr std::array<const char*, 3> kDefaultScribeTags = {"LBB:", "LBA:", "UTS:"};

// These settings hold from file to file until ResetLabelModule, unlike the scanner's state, which
// the text loaders start afresh for each file.
struct Settings {
    int format = kDefaultLabelFormat;
    // A flag of its own, because a caller may set the default code explicitly, and that must still
    // win over the environment.
    bool formatSet = false;
    bool rawTimes = false;
    bool strip = false;
    std::array<const char*, 3> scribeTags = kDefaultScribeTags;
};

// `ch` is the look-ahead: the character already taken from the file but not yet part of a symbol.
// It is an int so that EOF stays distinct from every byte value. `intValue`, `floatValue` and
// `text` describe the latest symbol only.
struct Scanner {
    int ch = ' ';
    LabelSymbol symbol = LabelSymbol::Eof;
    int intValue = 0;
    float floatValue = 0.0f;
    std::array<char, kMaxLabelText + 1> text{};
};

Settings g_settings;
Scanner g_scanner;
int g_blocks = 0;  // blocks of the list being filled

// Blanks, tabs and the other white space that does not end a line separate symbols.
bool IsBlank(int c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

// Accepts digits, a minus sign in first place and points after the first place. So "-3" and "1.5"
// are numbers, while ".5", "+3" and "1e5" stay strings and can serve as label names.
bool IsNumberText(const char* text) {
    if (text[0] == '\0') return false;
    for (int i = 0; text[i] != '\0'; ++i) {
        const char c = text[i];
        const bool ok = std::isdigit(static_cast<unsigned char>(c)) != 0 || (c == '-' && i == 0) || (c == '.' && i > 0);
        if (!ok) return false;
    }
    return true;
}

// Expects text that IsNumberText accepted. A point makes the symbol a Float, otherwise it is an
// Int that must fit 32 bits: "2147483647" passes and "2147483648" is fatal.
void ReadNumber(const char* text) {
    if (std::strchr(text, '.') == nullptr) {
        // strtoll sets errno on overflow but does not clear it on success, so a value left by an
        // earlier call would look like a failure.
        errno = 0;
        const long long value = std::strtoll(text, nullptr, 10);
        if (errno == ERANGE || value < std::numeric_limits<std::int32_t>::min() ||
            value > std::numeric_limits<std::int32_t>::max())
            ReportFatalError(7, "GetTrSym: Integer %s out of range", text);
        g_scanner.intValue = static_cast<int>(value);
        g_scanner.symbol = LabelSymbol::Int;
    } else {
        g_scanner.floatValue = std::strtof(text, nullptr);
        g_scanner.symbol = LabelSymbol::Float;
    }
}

// Collects characters from the look-ahead up to white space, a comma or the end of the file, and
// leaves that stopper in `ch` for the next symbol. "/" and ";" are special only where a symbol
// starts, so "a/b" is one word.
void ReadWord(std::FILE* file) {
    int length = 0;
    while (g_scanner.ch != EOF && std::isspace(g_scanner.ch) == 0 && g_scanner.ch != ',') {
        // Checked before storing, so a word of exactly kMaxLabelText characters is accepted and
        // the extra element of `text` remains for the NUL.
        if (length == kMaxLabelText) ReportFatalError(7, "GetTrSym: string too int");
        g_scanner.text[length++] = static_cast<char>(g_scanner.ch);
        g_scanner.ch = std::fgetc(file);
    }
    g_scanner.text[length] = '\0';
    if (IsNumberText(g_scanner.text.data())) {
        ReadNumber(g_scanner.text.data());
        return;
    }
    g_scanner.symbol = LabelSymbol::String;
    // Stripping comes after the number test, so a name that is reduced to digits is still a
    // String.
    if (g_settings.strip) StripContext(g_scanner.text.data());
}

// A file time scaled to 100-ns units, refused when it leaves the 32-bit range.
int ScaledTime(std::int64_t value, std::int64_t scale, const char* reader) {
    // The product is formed in 64 bits, so the range can be tested before narrowing. With scale
    // 625, sample 3435973 gives 2147483125 and passes, while 3435974 gives 2147483750 and is
    // refused.
    const std::int64_t scaled = value * scale;
    if (scaled < std::numeric_limits<std::int32_t>::min() || scaled > std::numeric_limits<std::int32_t>::max())
        ReportFatalError(7, "%s: Time out of range", reader);
    return static_cast<int>(scaled);
}

// Assembles the value byte by byte, so the result does not depend on the machine's byte order: 10
// 27 00 00 (hex) gives 10000. The bytes are widened to unsigned first, because shifting a high top
// byte as a signed int could overflow.
std::int32_t ReadLittle32(const unsigned char* bytes) {
    const std::uint32_t value = static_cast<std::uint32_t>(bytes[0]) | (static_cast<std::uint32_t>(bytes[1]) << 8) |
                                (static_cast<std::uint32_t>(bytes[2]) << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
    return static_cast<std::int32_t>(value);
}

// Call this before the next GetTrSym, which overwrites the scanned text.
NameCell* ScannedName() { return LookupName(g_scanner.text.data(), true); }

}  // namespace lipsync_labels

using lipsync_labels::g_blocks;
using lipsync_labels::g_scanner;
using lipsync_labels::g_settings;

// Makes an empty level with room for one block of labels. It also restarts the shared block count,
// so the list filled before it must already be complete and shrunk.
LabList* CreateLabList() {
    auto* list = static_cast<LabList*>(LipsyncAlloc(sizeof(LabList)));
    if (list == nullptr) ReportFatalError(2, "CreateLabList: Cannot create LabList header");
    *list = LabList{};
    list->labs = static_cast<LabelEntry*>(LipsyncAlloc(sizeof(LabelEntry) * kLabelBlock));
    if (list->labs == nullptr) ReportFatalError(2, "CreateLabList: Cannot create LabList body");
    g_blocks = 1;
    return list;
}

// Describes only the list made by the latest CreateLabList, and only until that list is shrunk;
// clones and finished lists have smaller arrays than this may say.
int GetLabelCapacity() { return g_blocks * kLabelBlock; }

// Appends to the list being filled, adding a block when it is full. Growing may move the array, so
// pointers to its labels, such as those from GetCase, do not survive this call.
void AddLabel(LabList* list, NameCell* name, int start, int end, float score) {
    if (list->nLabs == GetLabelCapacity()) {
        if (list->nLabs == std::numeric_limits<std::int16_t>::max()) ReportFatalError(2, "AddLabel: Cannot grow lab list");
        void* grown = LipsyncRealloc(list->labs, sizeof(LabelEntry) * static_cast<std::size_t>(GetLabelCapacity() + kLabelBlock));
        if (grown == nullptr) ReportFatalError(2, "AddLabel: Cannot grow lab list");
        list->labs = static_cast<LabelEntry*>(grown);
        ++g_blocks;
    }
    list->labs[list->nLabs++] = LabelEntry{name, start, end, score};
}

// Gives back the unused slots once a level is complete. The block count is left as it was, so no
// label may be added to the list afterwards.
void ShrinkLabList(LabList* list) {
    if (list->nLabs == GetLabelCapacity()) return;
    // One slot is kept for an empty level, so that a reallocation to zero bytes, whose result
    // could be null, is never requested.
    const std::size_t count = list->nLabs > 0 ? static_cast<std::size_t>(list->nLabs) : 1;
    void* shrunk = LipsyncRealloc(list->labs, sizeof(LabelEntry) * count);
    if (shrunk == nullptr) ReportFatalError(2, "ShrinkLabList: Cannot shrink label list");
    list->labs = static_cast<LabelEntry*>(shrunk);
}

// `first` must not be null. The new level goes after the last one, and its own `next` is cleared,
// so only a single level can be appended at a time.
void AppendLevel(LabList* first, LabList* level) {
    while (first->next != nullptr) first = first->next;
    first->next = level;
    level->next = nullptr;
}

int CountLevels(const LabList* first) {
    int count = 0;
    for (; first != nullptr; first = first->next) ++count;
    return count;
}

// Levels count from 0. In a transcription of two levels, level 1 is the last and level 2 walks
// onto null and is fatal; a negative level skips the loop and is caught by the second test.
LabList* GetLevel(LabList* first, int level) {
    LabList* list = first;
    for (int i = 0; i < level && list != nullptr; ++i) list = list->next;
    if (list == nullptr || level < 0) ReportFatalError(999, "GetLevel: Cant get transcription level %d", level);
    return list;
}

// Names are compared by cell address, not by text, so `name` must be a cell of the same name table
// as the labels.
int CountCase(LabList* first, int level, const NameCell* name) {
    const LabList* list = GetLevel(first, level);
    int count = 0;
    for (int i = 0; i < list->nLabs; ++i)
        if (list->labs[i].name == name) ++count;
    return count;
}

// `k` counts from 1, and 0 matches nothing and so ends in the fatal report. The count rises only
// on a matching name, since the right side of the && is not evaluated otherwise. The result points
// into the level's own array.
LabelEntry* GetCase(LabList* first, int level, const NameCell* name, int k) {
    LabList* list = GetLevel(first, level);
    int count = 0;
    for (int i = 0; i < list->nLabs; ++i)
        if (list->labs[i].name == name && ++count == k) return &list->labs[i];
    ReportFatalError(999, "GetCase: Cannot find %d'th occurrence of %s", k, name->name);
}

// Releases the whole chain, so `first` must be its head; null is accepted. The name cells are not
// released, as other lists may refer to them.
void FreeTranscription(LabList* first) {
    while (first != nullptr) {
        // Read before the header is released, since `first` may not be touched after that.
        LabList* next = first->next;
        LipsyncFree(first->labs);
        LipsyncFree(first);
        first = next;
    }
}

// Copies every level with its labels into separate memory, to be released by its own
// FreeTranscription; the name cells are shared with the source. Each array is cut to the level's
// count, and the block count is not touched, so clones are not lists to add to. A null source
// gives null.
LabList* CloneLabList(const LabList* first) {
    LabList* head = nullptr;
    LabList* last = nullptr;
    for (; first != nullptr; first = first->next) {
        auto* copy = static_cast<LabList*>(LipsyncAlloc(sizeof(LabList)));
        if (copy == nullptr) ReportFatalError(2, "LSave: Cannot clone LabList header");
        *copy = LabList{first->nLabs, nullptr, nullptr};
        const std::size_t count = first->nLabs > 0 ? static_cast<std::size_t>(first->nLabs) : 1;
        copy->labs = static_cast<LabelEntry*>(LipsyncAlloc(sizeof(LabelEntry) * count));
        if (copy->labs == nullptr) ReportFatalError(2, "LSave: Cannot clone Label List");
        std::memcpy(copy->labs, first->labs, sizeof(LabelEntry) * static_cast<std::size_t>(first->nLabs));
        (last == nullptr ? head : last->next) = copy;
        last = copy;
    }
    return head;
}

// Puts a blank in the look-ahead, which the first GetTrSym skips and replaces with the file's
// first character. Without this, a new file would begin with what the previous one left, such as
// EOF.
void StartLabelScanner() {
    g_scanner = lipsync_labels::Scanner{};
}

// Enters with the first unread character in `ch` and leaves it so again, which lets every branch
// decide on one character without pushing any back. At the end of the file `ch` stays EOF, so
// further calls keep returning Eof.
LabelSymbol GetTrSym(std::FILE* file) {
    g_scanner.intValue = 0;
    g_scanner.floatValue = 0.0f;
    g_scanner.text[0] = '\0';
    while (lipsync_labels::IsBlank(g_scanner.ch)) g_scanner.ch = std::fgetc(file);
    // The comment is skipped up to its line end but not through it, so the line still yields an
    // Eol.
    if (g_scanner.ch == ';')
        while (g_scanner.ch != '\n' && g_scanner.ch != EOF) g_scanner.ch = std::fgetc(file);
    switch (g_scanner.ch) {
    case EOF: g_scanner.symbol = LabelSymbol::Eof; break;
    case '\n':
        g_scanner.ch = std::fgetc(file);
        g_scanner.symbol = LabelSymbol::Eol;
        break;
    // A carriage return, alone or followed by a line feed, counts as one line end.
    case '\r':
        g_scanner.ch = std::fgetc(file);
        if (g_scanner.ch == '\n') g_scanner.ch = std::fgetc(file);
        g_scanner.symbol = LabelSymbol::Eol;
        break;
    case ',':
        g_scanner.ch = std::fgetc(file);
        g_scanner.symbol = LabelSymbol::Comma;
        break;
    // The white space after the separator, line ends included, is swallowed, so the next symbol is
    // the first one of the next level and not an Eol.
    case '/':
        do g_scanner.ch = std::fgetc(file);
        while (g_scanner.ch != EOF && std::isspace(g_scanner.ch) != 0);
        g_scanner.symbol = LabelSymbol::LevelSep;
        break;
    default: lipsync_labels::ReadWord(file); break;
    }
    return g_scanner.symbol;
}

int GetTrInt() { return g_scanner.intValue; }
float GetTrFloat() { return g_scanner.floatValue; }
// Points at the scanner's own buffer, which the next GetTrSym overwrites.
const char* GetTrText() { return g_scanner.text.data(); }

// Skips symbols until a string equals one of the tags and returns its index, 0 to 2, or 3 at the
// end of the file. Lines with other tags are passed over this way.
int ScribeTag(std::FILE* file) {
    for (;;) {
        const LabelSymbol symbol = GetTrSym(file);
        if (symbol == LabelSymbol::Eof) return 3;
        if (symbol != LabelSymbol::String) continue;
        for (int i = 0; i < 3; ++i)
            if (std::strcmp(g_scanner.text.data(), g_settings.scribeTags[static_cast<std::size_t>(i)]) == 0) return i;
    }
}

// Reads lines of the form [start [end]] name [score]; "0 1500000 sil -3.5" sets all four, and
// "sil" alone leaves both times at -1 and the score at 0. Times are taken unscaled. Every label
// line, the last included, must close with a line end. An empty file gives one empty level.
LabList* LoadHMMLabels(std::FILE* file) {
    StartLabelScanner();
    LabList* first = CreateLabList();
    LabList* level = first;
    LabelSymbol symbol = GetTrSym(file);
    while (symbol == LabelSymbol::Int || symbol == LabelSymbol::String) {
        int start = -1;
        int end = -1;
        float score = 0.0f;
        if (symbol == LabelSymbol::Int) {
            start = GetTrInt();
            symbol = GetTrSym(file);
            if (symbol == LabelSymbol::Int) {
                end = GetTrInt();
                symbol = GetTrSym(file);
            }
        }
        if (symbol != LabelSymbol::String) ReportFatalError(7, "LoadHMMLabels: Label Name Expected");
        // Looked up now because the next GetTrSym, which checks for a score, clears the text.
        NameCell* name = lipsync_labels::ScannedName();
        symbol = GetTrSym(file);
        if (symbol == LabelSymbol::Int || symbol == LabelSymbol::Float) {
            score = symbol == LabelSymbol::Int ? static_cast<float>(GetTrInt()) : GetTrFloat();
            symbol = GetTrSym(file);
        }
        if (symbol != LabelSymbol::Eol) ReportFatalError(7, "LoadHMMLabels: End of Line Expected");
        // The symbol after the line end decides what follows: a number or string starts another
        // label, a separator a new level, and anything else ends the loop.
        symbol = GetTrSym(file);
        AddLabel(level, name, start, end, score);
        if (symbol == LabelSymbol::LevelSep) {
            symbol = GetTrSym(file);
            // Must come before CreateLabList, which resets the block count that ShrinkLabList
            // compares with; the other way round, the finished level would be measured against the
            // new one's capacity.
            ShrinkLabList(level);
            level = CreateLabList();
            AppendLevel(first, level);
        }
    }
    if (symbol != LabelSymbol::Eof) ReportFatalError(7, "LoadHMMLabels: Junk at end of HMM transcription");
    ShrinkLabList(level);
    return first;
}

// Reads "start end name" entries into a single level. Sample numbers become 100-ns units unless
// raw times are set. Reading ends at the first entry that does not start with an integer.
LabList* LoadTIMITLabels(std::FILE* file) {
    StartLabelScanner();
    LabList* list = CreateLabList();
    const std::int64_t scale = g_settings.rawTimes ? 1 : lipsync_labels::kTimitScale;
    LabelSymbol symbol = GetTrSym(file);
    while (symbol == LabelSymbol::Int) {
        const int start = lipsync_labels::ScaledTime(GetTrInt(), scale, "LoadTIMITLabels");
        if (GetTrSym(file) != LabelSymbol::Int) ReportFatalError(7, "LoadTIMITLabels: End Time expected in TIMIT Label File");
        const int end = lipsync_labels::ScaledTime(GetTrInt(), scale, "LoadTIMITLabels");
        if (GetTrSym(file) != LabelSymbol::String)
            ReportFatalError(7, "LoadTIMITLabels: Label Name expected in TIMIT Label File");
        AddLabel(list, lipsync_labels::ScannedName(), start, end, 0.0f);
        symbol = GetTrSym(file);
        if (symbol == LabelSymbol::Eol) symbol = GetTrSym(file);
    }
    ShrinkLabList(list);
    return list;
}

// Reads binary records of 16 bytes: the name's length, seven name bytes, then start and end as
// little-endian 32-bit numbers. The scanner is not involved. A tail shorter than a record ends the
// loop and is dropped.
LabList* LoadSPEDLabels(std::FILE* file) {
    LabList* list = CreateLabList();
    const std::int64_t scale = g_settings.rawTimes ? 1 : lipsync_labels::kSpedScale;
    unsigned char record[lipsync_labels::kSpedRecordBytes];
    while (std::fread(record, 1, sizeof record, file) == sizeof record) {
        const int length = record[0];
        if (length > lipsync_labels::kSpedMaxName) ReportFatalError(7, "LoadSPEDLabels: Bad Label in SPED file");
        // Zero-filled, so the name ends in a NUL whatever its length.
        char name[lipsync_labels::kSpedMaxName + 1] = {};
        std::memcpy(name, record + 1, static_cast<std::size_t>(length));
        const int start = lipsync_labels::ScaledTime(lipsync_labels::ReadLittle32(record + 8), scale, "LoadSPEDLabels");
        const int end = lipsync_labels::ScaledTime(lipsync_labels::ReadLittle32(record + 12), scale, "LoadSPEDLabels");
        // The scanner strips names in ReadWord; these bypass it, so the setting is applied here.
        if (g_settings.strip) StripContext(name);
        AddLabel(list, LookupName(name, true), start, end, 0.0f);
    }
    ShrinkLabList(list);
    return list;
}

namespace lipsync_labels {

// The label text of a SCRIBE line: its words joined by "_", cut (with a warning) at the
// scanner's string length.
std::string JoinScribeWords(std::FILE* file, LabelSymbol& symbol) {
    // The first word is within the limit already, since the scanner refuses longer ones.
    std::string joined = g_scanner.text.data();
    bool cut = false;
    // Runs on after a cut, so the rest of the line is consumed. The symbol that stopped it goes
    // back to the caller, which requires a line end there.
    while ((symbol = GetTrSym(file)) == LabelSymbol::String) {
        joined += '_';
        joined += g_scanner.text.data();
        if (joined.size() > static_cast<std::size_t>(kMaxLabelText)) {
            joined.resize(kMaxLabelText);
            cut = true;
        }
    }
    if (cut) ReportError(-1, "LoadSCRIBELabels: Label cut to %d characters: %s", kMaxLabelText, joined.c_str());
    return joined;
}

// Reads one index, scaled by `period`, and the comma that must follow it when `commaAfter` is set.
int ScribeIndex(std::FILE* file, long period, const char* what, bool commaAfter) {
    const LabelSymbol symbol = GetTrSym(file);
    if (symbol != LabelSymbol::Int) ReportFatalError(7, "LoadSCRIBELabels: %s expected [%d]\n", what, static_cast<int>(symbol));
    const int value = ScaledTime(GetTrInt(), period, "LoadSCRIBELabels");
    if (commaAfter && GetTrSym(file) != LabelSymbol::Comma)
        ReportFatalError(7, "LoadSCRIBELabels: Comma expected [%d]\n", static_cast<int>(g_scanner.symbol));
    return value;
}

}  // namespace lipsync_labels

// After the tag come a start index, an end index and the label's words. With the default period,
// "LBB: 100,,200,one two" gives 50000, 100000 and "one_two". All labels go into a single level.
LabList* LoadSCRIBELabels(std::FILE* file) {
    StartLabelScanner();
    long period = 1;
    // The variable is tested first because GetEnvValue treats an unset one as fatal, while here it
    // only means the default period.
    if (!g_settings.rawTimes) period = std::getenv("SAMPPERIOD") != nullptr ? GetEnvValue("SAMPPERIOD") : lipsync_labels::kDefaultScribePeriod;
    int tag = ScribeTag(file);
    // A file without any tag is an error; once one label has been read, the end of the file is the
    // normal finish.
    if (tag == 3) ReportFatalError(7, "LoadSCRIBELabels: Unexpected EOF");
    LabList* list = CreateLabList();
    while (tag != 3) {
        const int start = lipsync_labels::ScribeIndex(file, period, "Start Index", true);
        // Tags 0 and 1 have an empty field between the two indices, hence a second comma; tag 2
        // has the indices side by side, as in "UTS: 100,200,one".
        if (tag != 2 && GetTrSym(file) != LabelSymbol::Comma)
            ReportFatalError(7, "LoadSCRIBELabels: Comma expected [%d]\n", static_cast<int>(g_scanner.symbol));
        const int end = lipsync_labels::ScribeIndex(file, period, "End Index", true);
        LabelSymbol symbol = GetTrSym(file);
        if (symbol != LabelSymbol::String) ReportFatalError(7, "LoadSCRIBELabels: Label expected [%d]\n", static_cast<int>(symbol));
        const std::string name = lipsync_labels::JoinScribeWords(file, symbol);
        if (symbol != LabelSymbol::Eol) ReportFatalError(7, "LoadSCRIBELabels: End of Line expected [%d]\n", static_cast<int>(symbol));
        AddLabel(list, LookupName(name.c_str(), true), start, end, 0.0f);
        tag = ScribeTag(file);
    }
    ShrinkLabList(list);
    return list;
}

// An explicit SetLabelFormat wins, then HLFORMAT, then the native format. The environment is read
// on each call. An unknown name there becomes 9, which LOpen refuses.
int GetLabelFormat() {
    if (g_settings.formatSet) return g_settings.format;
    if (const char* name = std::getenv("HLFORMAT"); name != nullptr) return Str2Format(name);
    return lipsync_labels::kDefaultLabelFormat;
}

// The code is not checked here; one without a label reader is reported when LOpen is called.
void SetLabelFormat(int format) {
    g_settings.format = format;
    g_settings.formatSet = true;
}

// Stays on until ResetLabelModule. It affects the TIMIT, SPED and SCRIBE loaders; the native
// loader never scales.
void SetRawLabelTimes() { g_settings.rawTimes = true; }
void SetStripContext() { g_settings.strip = true; }

// Loads a transcription in the current label format; the caller owns the result and releases it
// with FreeTranscription.
LabList* LOpen(const char* path) {
    const int format = GetLabelFormat();
    // SPED records are binary, and text mode could alter their bytes on platforms that translate
    // line ends.
    std::FILE* file = std::fopen(path, format == 1 ? "rb" : "r");
    if (file == nullptr) ReportFatalError(3, "LOpen: Unable to open label file %s", path);
    // Closes the file on every return of the switch below, after the loader has finished with it.
    struct Closer {
        std::FILE* file;
        ~Closer() { std::fclose(file); }
    } closer{file};
    switch (format) {
    case 1: return LoadSPEDLabels(file);
    case 2: return LoadHMMLabels(file);
    case 3: return LoadTIMITLabels(file);
    case 5: return LoadSCRIBELabels(file);
    default: ReportFatalError(1, "LOpen: Illegal label file format [%d]", format);
    }
}

// Columns are chosen per level: if one label has a start time, all its labels get one, so that the
// lines stay uniform. A label without a time is then written as -1, which LoadHMMLabels reads back
// as -1. Scores appear only when one of them is not zero.
void WriteHMMLabels(std::FILE* file, const LabList* first) {
    for (const LabList* level = first; level != nullptr; level = level->next) {
        bool starts = false;
        bool ends = false;
        bool scores = false;
        for (int i = 0; i < level->nLabs; ++i) {
            starts = starts || level->labs[i].start >= 0;
            ends = ends || level->labs[i].end >= 0;
            scores = scores || level->labs[i].score != 0.0f;
        }
        for (int i = 0; i < level->nLabs; ++i) {
            const LabelEntry& label = level->labs[i];
            if (starts) std::fprintf(file, "%d ", label.start);
            if (ends) std::fprintf(file, "%d ", label.end);
            std::fprintf(file, "%s ", label.name->name);
            if (scores) std::fprintf(file, "%f", static_cast<double>(label.score));
            std::fprintf(file, "\n");
        }
        // The separator stands between levels only; GetTrSym skips the blank and the line end
        // after it.
        if (level->next != nullptr) std::fprintf(file, "%c \n", '/');
    }
}

// An existing file at `path` is replaced.
void LSave(const char* path, const LabList* first) {
    std::FILE* file = std::fopen(path, "w");
    if (file == nullptr) ReportFatalError(3, "LSave: Unable to create label file %s", path);
    WriteHMMLabels(file, first);
    std::fclose(file);
}

// The value must start with a digit, so an empty one, a sign or a leading blank is fatal, and the
// result is never negative.
long GetEnvValue(const char* variable) {
    const char* value = std::getenv(variable);
    if (value == nullptr) ReportFatalError(1, "GetEnvValue: Need Integer Environment Var %s", variable);
    if (std::isdigit(static_cast<unsigned char>(value[0])) == 0) ReportFatalError(1, "GetEnvValue: %s must be an integer", variable);
    return std::strtol(value, nullptr, 10);
}

// Prints the record's fields and the address of its block without reading the block, so it also
// works for a record whose data is null.
void PrintSpeechData(const SpeechData& data) {
    std::printf("---------------------\n");
    std::printf("data:\t%p\n", static_cast<const void*>(&data));
    std::printf("data->nSamples:\t%d\n", data.nSamples);
    std::printf("data->sampPeriod:\t%d\n", data.sampPeriod);
    std::printf("data->sampSize:\t%d\n", data.sampSize);
    std::printf("data->hdrSize:\t%d\n", data.hdrSize);
    std::printf("data->format:\t%d\n", data.format);
    std::printf("data->sampKind:\t%d\n", data.sampKind);
    std::printf("data->dataSize:\t%d\n", data.dataSize);
    std::printf("data->data:\t%p\n", data.data);
    std::printf("======================\n");
    std::fflush(stdout);
}

// Returns settings, names, scanner and block count to their starting state. Loaded lists are not
// released here; their owners still have to do that. The capacity is 0 until the next
// CreateLabList.
void ResetLabelModule() {
    g_settings = lipsync_labels::Settings{};
    ResetNameTable();
    g_scanner = lipsync_labels::Scanner{};
    g_blocks = 0;
}
