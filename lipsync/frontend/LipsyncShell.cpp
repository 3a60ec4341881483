// The recogniser's shell. Reports go to the C streams as the recogniser has always written
// them; a fatal one then throws LipsyncError in place of ending the process, so that a
// memory shortage, bad model data or a short chunk ends only the lip-sync run. Script words
// follow the command arguments: NextArg reads one word ahead and keeps it pending.
#include "lipsync/frontend/LipsyncShell.h"
#include "lipsync/LipsyncMemoryManager.h"
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace lipsync_shell {

// Writes reports and hands out arguments, both from the single state g_shell. ReportError and
// ReportFatalError send their text through WriteReport before throwing. The typed getters check
// the kind given by NextArg and then consume the text with TakeArg; both rely on CurrentArg, which
// serves the command arguments first and then the words ScriptWord reads. SetShellArgs has to
// supply the list before arguments are read, and SetScriptFile takes the file's name from that
// list. The path functions at the end use no shared state.
constexpr const char* kDefaultProgramName = "nul";  // the name the recogniser registers
constexpr int kWordBufferSize = 132;                 // words of at most 131 characters

// nextIndex runs on through both sources: with 3 args and 4 script words, 1 and 2 are arguments
// and 3 .. 6 script words. quoted describes the text in word, and pending says that word has been
// read but not yet taken.
struct ShellState {
    std::vector<std::string> args;
    int nextIndex = 1;  // entry 0, the program name, is never handed out
    std::FILE* script = nullptr;
    int scriptWordCount = 0;
    char word[kWordBufferSize] = {};
    bool quoted = false;
    bool pending = false;
};

ShellState g_shell;

const char* ProgramName() {
    return g_shell.args.empty() ? kDefaultProgramName : g_shell.args.front().c_str();
}

// Knows only %c, %d, %ld, %e, %f and %s, without widths or precisions. An unknown directive is
// dropped without reading its argument, so a later directive would then pick up the wrong one;
// formats must keep to this set.
void AppendFormatted(std::string& out, const char* format, std::va_list args) {
    // snprintf cuts longer numbers to 63 characters, which a very large %f value can reach.
    char number[64];
    for (const char* p = format; *p; ++p) {
        if (*p != '%') {
            out += *p;
            continue;
        }
        const char directive = *++p;
        if (directive == '\0') break;
        switch (directive) {
        // A char passed through variable arguments arrives as an int.
        case 'c': out += static_cast<char>(va_arg(args, int)); break;
        case 'd':
            std::snprintf(number, sizeof number, "%d", va_arg(args, int));
            out += number;
            break;
        case 'l':
            if (p[1] != 'd') break;
            ++p;
            std::snprintf(number, sizeof number, "%ld", va_arg(args, long));
            out += number;
            break;
        case 'e':
        case 'f':
            std::snprintf(number, sizeof number, directive == 'e' ? "%e" : "%f", va_arg(args, double));
            out += number;
            break;
        case 's': {
            const char* text = va_arg(args, const char*);
            out += text ? text : "(null)";
            break;
        }
        default: break;  // dropped with its "%"
        }
    }
}

// Writes the report; returns its text for a fatal one.
std::string WriteReport(int code, const char* format, std::va_list args) {
    // Flushing first keeps earlier normal output ahead of a report that goes to stderr.
    std::fflush(stdout);
    std::FILE* stream = code > 0 ? stderr : stdout;
    std::fprintf(stream, code > 0 ? "%s: ERROR " : "%s: WARNING ", ProgramName());
    // Kept apart from the program name and the code, so a LipsyncError made from it carries the
    // message alone.
    std::string text;
    AppendFormatted(text, format, args);
    std::fputs(text.c_str(), stream);
    if (code > 0) {
        std::fprintf(stderr, "\nABORTED [%d]\n", code);
        std::fflush(stderr);
    } else {
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
    return text;
}

LipsyncArgKind KindOfText(const std::string& text) {
    const auto isDigit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    // Only the first characters and a dot decide: "-3" is Int, "3.2" Float, "-x" and "-.5" Switch,
    // ".5" String, and "1e5" Int as it has no dot.
    const bool signedNumber = text.size() > 1 && (text[0] == '+' || text[0] == '-') && isDigit(text[1]);
    if ((!text.empty() && isDigit(text[0])) || signedNumber)
        return text.find('.') != std::string::npos ? LipsyncArgKind::Float : LipsyncArgKind::Int;
    if (!text.empty() && text[0] == '-') return LipsyncArgKind::Switch;
    return LipsyncArgKind::String;
}

// The next argument's text without consuming it; false when none is left.
bool CurrentArg(std::string& text, bool& quoted) {
    ShellState& s = g_shell;
    const int argCount = static_cast<int>(s.args.size());
    if (s.nextIndex >= argCount + s.scriptWordCount) return false;
    if (s.nextIndex < argCount) {
        s.quoted = false;
        text = s.args[static_cast<std::size_t>(s.nextIndex)];
        quoted = false;
        return true;
    }
    // A pending word is reused, so looking several times reads the file once.
    if (!s.pending && !ScriptWord()) return false;
    text = s.word;
    quoted = s.quoted;
    return true;
}

std::string TakeArg() {
    std::string text;
    bool quoted = false;
    if (!CurrentArg(text, quoted)) return {};
    ++g_shell.nextIndex;
    // Makes the next CurrentArg read a further script word; nextIndex alone would not do that.
    g_shell.pending = false;
    return text;
}

std::string_view LastPart(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace lipsync_shell

void ReportError(int code, const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    std::string text = lipsync_shell::WriteReport(code, format, args);
    va_end(args);
    // Codes of 0 and below are warnings, after which the call returns.
    if (code > 0) throw LipsyncError(code, text);
}

void ReportFatalError(int code, const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    // A code of 0 or less becomes 1, so the report is written as an error and the exception
    // carries a positive code.
    std::string text = lipsync_shell::WriteReport(code > 0 ? code : 1, format, args);
    va_end(args);
    throw LipsyncError(code > 0 ? code : 1, text);
}

void SetShellArgs(int count, const char* const* list) {
    lipsync_shell::g_shell.args.clear();
    // A null entry becomes an empty string, which keeps the positions of those after it. nextIndex
    // is not touched here; ResetShell sets it back to 1.
    for (int i = 0; i < count; ++i) lipsync_shell::g_shell.args.emplace_back(list[i] ? list[i] : "");
}

void ResetShell() {
    // The shell closes a script file here, so that no run leaves a file open.
    if (lipsync_shell::g_shell.script) std::fclose(lipsync_shell::g_shell.script);
    lipsync_shell::g_shell = lipsync_shell::ShellState{};
}

char* NewString(int length) {
    // The extra byte and the zero fill make the result a terminated empty string. A negative
    // length takes the same fatal path as a failed allocation.
    void* text = length >= 0 ? LipsyncAllocZeroed(static_cast<std::size_t>(length) + 1, 1) : nullptr;
    if (!text) ReportFatalError(2, "NewString: Unable to allocate string");
    return static_cast<char*>(text);
}

int NumArgs() {
    const lipsync_shell::ShellState& s = lipsync_shell::g_shell;
    return s.scriptWordCount + static_cast<int>(s.args.size()) - s.nextIndex;
}

LipsyncArgKind NextArg() {
    std::string text;
    bool quoted = false;
    if (!lipsync_shell::CurrentArg(text, quoted)) return LipsyncArgKind::None;
    // Quoting forces String, so a script word '12' in quotes is not taken for a number.
    return quoted ? LipsyncArgKind::String : lipsync_shell::KindOfText(text);
}

std::string PeekArgText(bool consume) {
    if (consume) return lipsync_shell::TakeArg();
    std::string text;
    bool quoted = false;
    lipsync_shell::CurrentArg(text, quoted);
    return text;
}

std::string GetStrArg() {
    if (NextArg() != LipsyncArgKind::String) ArgError("String");
    return lipsync_shell::TakeArg();
}

std::string GetSwtArg() {
    if (NextArg() != LipsyncArgKind::Switch) ArgError("Switch");
    // Drops the leading "-", which the Switch kind guarantees is there.
    return lipsync_shell::TakeArg().substr(1);
}

int GetIntArg() {
    if (NextArg() != LipsyncArgKind::Int) ArgError("Int");
    const std::string text = lipsync_shell::TakeArg();
    int value = 0;
    // %i honours prefixes: "0x10" gives 16 and "010" gives 8. Reading stops at the first character
    // that does not fit, so "12ab" gives 12.
    if (std::sscanf(text.c_str(), "%i", &value) != 1)
        ReportFatalError(1, "GetIntArg: Integer Argument %s", text.c_str());
    return value;
}

float GetFltArg() {
    const LipsyncArgKind kind = NextArg();
    if (kind != LipsyncArgKind::Int && kind != LipsyncArgKind::Float) ArgError("Float");
    return static_cast<float>(std::strtod(lipsync_shell::TakeArg().c_str(), nullptr));
}

int GetChkedInt(int minimum, int maximum, const char* option) {
    // Tested ahead of GetIntArg so that the report names the option. Both bounds are allowed
    // values.
    if (NextArg() != LipsyncArgKind::Int)
        ReportFatalError(1, "GetChkedInt: Integer Arg Required for %s option", option);
    const int value = GetIntArg();
    if (value < minimum || value > maximum)
        ReportFatalError(1, "GetChkedInt: Integer arg out of range in %s option", option);
    return value;
}

float GetChkedFlt(double minimum, double maximum, const char* option) {
    const LipsyncArgKind kind = NextArg();
    if (kind != LipsyncArgKind::Int && kind != LipsyncArgKind::Float)
        ReportFatalError(1, "GetChkedFlt: Float Arg Required for %s option", option);
    const float value = GetFltArg();
    if (value < minimum || value > maximum)
        ReportFatalError(1, "GetChkedFlt: Float arg out of range in %s option", option);
    return value;
}

// Ends in a throw on both paths, so a getter that calls it does not go on to consume the argument.
// It only peeks at the next text to quote it.
void ArgError(const char* kind) {
    if (NextArg() == LipsyncArgKind::None) ReportFatalError(1, "ArgError: %s arg requested but no args left", kind);
    const std::string next = PeekArgText(false);
    ReportFatalError(1, "ArgError: %s arg requested but next is %s", kind, next.c_str());
}

void SetScriptFile() {
    lipsync_shell::ShellState& s = lipsync_shell::g_shell;
    if (s.script) ReportFatalError(1, "SetScriptFile: Script file is already open");
    if (NextArg() != LipsyncArgKind::String) ReportFatalError(1, "SetScriptFile: Script file name expected");
    const std::string name = GetStrArg();
    s.script = std::fopen(name.c_str(), "r");
    if (!s.script) ReportFatalError(3, "SetScriptFile: Cannot open script file %s", name.c_str());
    // One full pass counts the words for NumArgs and CurrentArg, then the file is rewound for the
    // real reading. A missing closing quote therefore shows up here.
    int count = 0;
    while (ScriptWord()) ++count;
    std::rewind(s.script);
    // The count leaves the file's last word pending; without this it would be handed out as the
    // first script word.
    s.pending = false;
    s.scriptWordCount = count;
}

bool ScriptWord() {
    lipsync_shell::ShellState& s = lipsync_shell::g_shell;
    if (!s.script) return false;
    // Kept as an int so that EOF stays distinct from every character.
    int c = std::fgetc(s.script);
    while (c != EOF && std::isspace(c)) c = std::fgetc(s.script);
    if (c == EOF) return false;
    int length = 0;
    const auto store = [&](int ch) {
        // Characters beyond 131 are read but not stored, so the tail of a long word does not turn
        // up as the next word.
        if (length < lipsync_shell::kWordBufferSize - 1) s.word[length++] = static_cast<char>(ch);
    };
    // The word ends at the same quote character that opened it, so spaces and the other quote are
    // kept, and an empty pair counts as a word. A quote inside an unquoted word is an ordinary
    // character.
    if (c == '"' || c == '\'') {
        const int quote = c;
        for (c = std::fgetc(s.script); c != quote; c = std::fgetc(s.script)) {
            if (c == EOF) ReportFatalError(1, "ScriptWord: Closing quote missing in script file");
            store(c);
        }
        s.quoted = true;
    } else {
        for (; c != EOF && !std::isspace(c); c = std::fgetc(s.script)) store(c);
        s.quoted = false;
    }
    s.word[length] = '\0';
    s.pending = true;
    return true;
}

std::string NameOf(std::string_view path) {
    const std::string_view last = lipsync_shell::LastPart(path);
    // Searched in the last part only, so a dot in a directory name does not count: "a.b/c.d.lab"
    // gives "c.d".
    const std::size_t dot = last.rfind('.');
    return std::string(dot == std::string_view::npos ? last : last.substr(0, dot));
}

std::string BaseNameOf(std::string_view path) {
    return std::string(lipsync_shell::LastPart(path));
}

std::string PathOf(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    // The slash is kept, so PathOf followed by BaseNameOf gives the full path again: "a/b.lab"
    // splits into "a/" and "b.lab".
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

std::string ExtnOf(std::string_view path) {
    const std::string_view last = lipsync_shell::LastPart(path);
    const std::size_t dot = last.rfind('.');
    // A name ending in a dot gives an empty text, the same as a name without one.
    return dot == std::string_view::npos ? std::string() : std::string(last.substr(dot + 1));
}
