// The network definition parser. The scanner reads the text a line at a time into a buffer
// of kMaxNetLine characters plus one blank that ends every line, so a line end always
// separates names; the end of the text is the character 0. A line longer than kMaxNetLine,
// a comment still open at the end of the text and groups nested deeper than kMaxNetNesting
// are parse errors. Each construct returns the first and last node of the piece it built on
// the current chain; variables are cloned from their stored definitions.
#include "lipsync/models/LipsyncNetParser.h"
#include "lipsync/frontend/LipsyncShell.h"
#include "lipsync/models/LipsyncDataProvider.h"
#include "lipsync/models/LipsyncNames.h"
#include "lipsync/models/LipsyncNetwork.h"
#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sstream>

namespace lipsync_net_parser {

enum class Sym {
    Name, Variable, LParen, RParen, LBrace, RBrace, LAngle, RAngle, LBrack, RBrack, LTriAngle, RTriAngle,
    Equals, Semicolon, Bar, Percent, End
};

// The scanner runs one character and one symbol ahead: `ch` is already taken from the line and
// `sym` is not yet consumed by the grammar. `name` belongs to the latest Name or Variable and is
// overwritten by the next, so a caller must pick it up before calling GetSym.
struct Scanner {
    std::unique_ptr<std::istringstream> stream;
    // Room for the longest line, the closing blank and the terminator.
    std::array<char, kMaxNetLine + 2> line{};
    int length = 0;
    int pos = 0;  // index of the next character of the line
    int lineNumber = 0;
    bool atEnd = false;
    int ch = ' ';
    Sym sym = Sym::End;
    NameCell* name = nullptr;
    int depth = 0;
};

Scanner g_scan;

void ReadLine() {
    std::string text;
    // The end is sticky: later calls skip the stream and leave `ch` at 0.
    if (g_scan.atEnd || !std::getline(*g_scan.stream, text)) {
        g_scan.atEnd = true;
        g_scan.ch = 0;
        return;
    }
    ++g_scan.lineNumber;
    const bool tooLong = text.size() > static_cast<std::size_t>(kMaxNetLine);
    // Cutting comes before the copy, which would otherwise overrun the buffer.
    if (tooLong) text.resize(kMaxNetLine);
    std::memcpy(g_scan.line.data(), text.data(), text.size());
    int length = static_cast<int>(text.size());
    const auto last = length > 0 ? static_cast<unsigned char>(text.back()) : 0;
    // A final control character, such as the carriage return of a CRLF line, is overwritten by the
    // blank; otherwise the blank is appended. "a = b;" with or without the return gives a length
    // of 7.
    if (length > 0 && (last < ' ' || last > 127)) g_scan.line[static_cast<std::size_t>(length - 1)] = ' ';
    else g_scan.line[static_cast<std::size_t>(length++)] = ' ';
    g_scan.line[static_cast<std::size_t>(length)] = '\0';
    g_scan.length = length;
    g_scan.pos = 0;
    // The error is raised only after the line is stored, because ParseError prints the buffer and
    // places its caret from `pos`.
    if (tooLong) {
        g_scan.pos = kMaxNetLine;
        ParseError(NetParseError::LongLine);
    }
}

void ReadChar() {
    if (g_scan.pos >= g_scan.length) ReadLine();
    if (g_scan.atEnd) return;
    // The cast keeps the value within 0 to 255, as std::isspace requires.
    g_scan.ch = static_cast<unsigned char>(g_scan.line[static_cast<std::size_t>(g_scan.pos++)]);
}

int PeekChar() { return g_scan.pos < g_scan.length ? g_scan.line[static_cast<std::size_t>(g_scan.pos)] : ' '; }

bool IsNameEnd(int c) { return c == 0 || std::strchr(" {}[]<>()=;|/%", c) != nullptr; }

void ReadName() {
    std::array<char, kMaxNetName + 1> text{};
    int length = 0;
    bool first = true;
    while (first || !IsNameEnd(g_scan.ch)) {
        first = false;
        if (g_scan.ch == '\\') ReadChar();
        if (g_scan.ch == 0) break;
        if (length < kMaxNetName) text[static_cast<std::size_t>(length++)] = static_cast<char>(g_scan.ch);
        ReadChar();
    }
    g_scan.name = LookupName(text.data(), true);
}

void SkipSpaceAndComments() {
    for (;;) {
        while (g_scan.ch != 0 && std::isspace(g_scan.ch) != 0) ReadChar();
        if (g_scan.ch != '/' || PeekChar() != '*') return;
        ReadChar();
        ReadChar();
        while (!(g_scan.ch == '*' && PeekChar() == '/')) {
            // At the end of the text ReadChar no longer moves, so without this test the loop would
            // not finish.
            if (g_scan.atEnd) ParseError(NetParseError::UnterminatedComment);
            ReadChar();
        }
        ReadChar();
        ReadChar();
    }
}

// On return `ch` is the first character after the symbol. At the end of the text nothing is
// consumed, so further calls give End again.
void GetSym() {
    SkipSpaceAndComments();
    const int c = g_scan.ch;
    const auto single = [](Sym sym) {
        g_scan.sym = sym;
        ReadChar();
    };
    // The longer symbol wins: "<<" is one LTriAngle, while "< <" opens two plain loops.
    const auto doubled = [](int c2, Sym one, Sym two) {
        ReadChar();
        g_scan.sym = one;
        if (g_scan.ch == c2) {
            g_scan.sym = two;
            ReadChar();
        }
    };
    switch (c) {
    case 0: g_scan.sym = Sym::End; break;
    case '$':
        ReadChar();
        ReadName();
        g_scan.sym = Sym::Variable;
        break;
    case '<': doubled('<', Sym::LAngle, Sym::LTriAngle); break;
    case '>': doubled('>', Sym::RAngle, Sym::RTriAngle); break;
    case '(': single(Sym::LParen); break;
    case ')': single(Sym::RParen); break;
    case '{': single(Sym::LBrace); break;
    case '}': single(Sym::RBrace); break;
    case '[': single(Sym::LBrack); break;
    case ']': single(Sym::RBrack); break;
    case '=': single(Sym::Equals); break;
    case ';': single(Sym::Semicolon); break;
    case '|': single(Sym::Bar); break;
    case '%': single(Sym::Percent); break;
    default:
        ReadName();
        g_scan.sym = Sym::Name;
        break;
    }
}

// Tests the symbol already read, then reads the one after it.
void Expect(Sym sym, NetParseError error) {
    if (g_scan.sym != sym) ParseError(error);
    GetSym();
}

// Both link sets get the full pool capacity, as later joins decide how many links are used;
// TrimLinkSets runs at the end of the parse.
Node* NewNullNode() { return CreateNode(&CurrentChain(), nullptr, kLinkPoolCapacity, kLinkPoolCapacity); }

// Declared ahead because the grammar is circular: an expression holds sequences, a sequence holds
// factors, and a bracketed factor holds an expression again.
void PExpr(Node** first, Node** last);

// The node is created before GetSym, which may replace the scanner's name. "a%b" sets the external
// name to b, "a%%" clears it, and a plain "a" keeps what CreateNode gave it.
void PModel(Node** first, Node** last) {
    Node* node = CreateNode(&CurrentChain(), g_scan.name, kLinkPoolCapacity, kLinkPoolCapacity);
    GetSym();
    if (g_scan.sym == Sym::Percent) {
        GetSym();
        if (g_scan.sym == Sym::Percent) node->extName = nullptr;
        else if (g_scan.sym == Sym::Name) node->extName = g_scan.name;
        else ParseError(NetParseError::ExternalName);
        GetSym();
    }
    *first = *last = node;
}

void PVariable(Node** first, Node** last) {
    const auto* stored = static_cast<const Network*>(g_scan.name->netDef);
    if (stored == nullptr) ReportFatalError(23, "PVariable: Variable %s is undefined", g_scan.name->name);
    // Each use gets its own nodes; linking the stored ones would tie together separate places that
    // use the same variable.
    const Network clone = CloneNetwork(*stored);
    // The nodes built so far are hung behind the clone's last node, and the clone's head becomes
    // the chain's head. The clone cannot be empty, because PExpr creates at least two nodes for a
    // definition.
    Node* tail = clone.chain;
    while (tail->chain != nullptr) tail = tail->chain;
    tail->chain = CurrentChain();
    CurrentChain() = clone.chain;
    *first = clone.entry;
    *last = clone.exit;
    GetSym();
}

// The bracketed factors: "(", "[", "{", "<" and "<<".
void PBracketed(Node** first, Node** last) {
    // Kept because the recursive parse below overwrites the scanner's symbol.
    const Sym open = g_scan.sym;
    GetSym();
    // The count covers all open groups, which bounds the recursion through PExpr.
    if (++g_scan.depth > kMaxNetNesting) ParseError(NetParseError::TooDeep);
    PExpr(first, last);
    --g_scan.depth;
    switch (open) {
    case Sym::LParen: Expect(Sym::RParen, NetParseError::RParen); break;
    case Sym::LBrack: {
        Expect(Sym::RBrack, NetParseError::RBracket);
        // "[a]" gets a node reached from both the start and the end of a, so a path may go through
        // a or pass it by.
        Node* skip = NewNullNode();
        JoinNodes(*first, skip);
        JoinNodes(*last, skip);
        *last = skip;
        break;
    }
    case Sym::LBrace: {
        Expect(Sym::RBrace, NetParseError::RBrace);
        // "{a}" enters and leaves at the same node, so a may be taken zero or more times.
        Node* hub = NewNullNode();
        JoinNodes(hub, *first);
        JoinNodes(*last, hub);
        *first = *last = hub;
        break;
    }
    case Sym::LAngle:
        Expect(Sym::RAngle, NetParseError::RAngle);
        // "<a>" only links the end back to the start, so a is taken at least once.
        JoinNodes(*last, *first);
        break;
    default:
        Expect(Sym::RTriAngle, NetParseError::RTriAngle);
        MakeTriLoop(first, last);
        break;
    }
}

bool StartsFactor(Sym sym) {
    return sym == Sym::Name || sym == Sym::Variable || sym == Sym::LParen || sym == Sym::LBrace || sym == Sym::LBrack ||
           sym == Sym::LAngle || sym == Sym::LTriAngle;
}

void PFactor(Node** first, Node** last) {
    if (g_scan.sym == Sym::Name) PModel(first, last);
    else if (g_scan.sym == Sym::Variable) PVariable(first, last);
    else if (StartsFactor(g_scan.sym)) PBracketed(first, last);
    else ParseError(NetParseError::Factor);
}

// Needs at least one factor, so "()" is an error. It stops at the first symbol that cannot start a
// factor and leaves that symbol for the caller to judge.
void PSequence(Node** first, Node** last) {
    PFactor(first, last);
    while (StartsFactor(g_scan.sym)) {
        Node* nextFirst = nullptr;
        Node* nextLast = nullptr;
        PFactor(&nextFirst, &nextLast);
        JoinNodes(*last, nextFirst);
        *last = nextLast;
    }
}

// The two null nodes give a group of alternatives a single start and a single end, whatever their
// number. The first alternative is attached with JoinNodes, before the loop adds the others
// through the alternative joins.
void PExpr(Node** first, Node** last) {
    Node* start = NewNullNode();
    Node* end = NewNullNode();
    Node* seqFirst = nullptr;
    Node* seqLast = nullptr;
    PSequence(&seqFirst, &seqLast);
    JoinNodes(start, seqFirst);
    JoinNodes(seqLast, end);
    while (g_scan.sym == Sym::Bar) {
        GetSym();
        PSequence(&seqFirst, &seqLast);
        JoinAlternativeStart(start, seqFirst);
        JoinAlternativeEnd(seqLast, end);
    }
    *first = start;
    *last = end;
}

// The network is stored only after its semicolon, so a variable has to be defined before the
// definitions that use it.
void PDefinition() {
    if (g_scan.sym != Sym::Variable) ParseError(NetParseError::Variable);
    NameCell* variable = g_scan.name;
    GetSym();
    Expect(Sym::Equals, NetParseError::Equals);
    // Starting from an empty chain makes net.chain hold this definition's nodes alone.
    CurrentChain() = nullptr;
    Network net;
    PExpr(&net.entry, &net.exit);
    Expect(Sym::Semicolon, NetParseError::Semicolon);
    net.chain = CurrentChain();
    DefineSubNet(variable, net);
}

// Reads the variable definitions up to the first "(", then the main expression, which is set
// between ENTER and EXIT. If the text ends without a "(", PDefinition reports the missing
// variable, so the loop cannot run on.
Network ParseDefinitionText() {
    GetSym();
    FreeSubNets();
    while (g_scan.sym != Sym::LParen) PDefinition();
    GetSym();
    CurrentChain() = nullptr;
    Network net;
    net.entry = CreateNode(&CurrentChain(), LookupName("ENTER", true), kLinkPoolCapacity, 1);
    net.exit = CreateNode(&CurrentChain(), LookupName("EXIT", true), 1, kLinkPoolCapacity);
    Node* first = nullptr;
    Node* last = nullptr;
    PExpr(&first, &last);
    JoinNodes(net.entry, first);
    JoinNodes(last, net.exit);
    Expect(Sym::RParen, NetParseError::RParen);
    if (g_scan.sym != Sym::End) ParseError(NetParseError::Garbage);
    FreeSubNets();
    g_scan.stream.reset();
    net.chain = CurrentChain();
    // The link sets are trimmed after both removals, once the links have settled, and the pool is
    // released last.
    RemoveDeadNodes(net);
    RemoveNullNodes(net);
    TrimLinkSets(net);
    FreeLinkSetPool();
    return net;
}

void PrimeScanner() {
    g_scan = Scanner{};
    g_scan.line[0] = ' ';
    g_scan.length = 1;
    g_scan.pos = 1;
    g_scan.ch = ' ';
}

// Some texts contain %d and others do not; ParseError passes the line number either way, and a
// surplus argument is ignored.
const char* ParseErrorText(NetParseError number) {
    switch (number) {
    case NetParseError::UnexpectedEof: return "ParseError: Unexpected EOF";
    case NetParseError::Garbage: return "ParseError: Garbage at end of file";
    case NetParseError::Factor: return "ParseError: Factor expected";
    case NetParseError::Variable: return "ParseError: variable expected";
    case NetParseError::Equals: return "ParseError: = expected";
    case NetParseError::Semicolon: return "ParseError: ; expected";
    case NetParseError::RParen: return "ParseError: ) expected";
    case NetParseError::RBracket: return "ParseError: ] expected";
    case NetParseError::RBrace: return "ParseError: } expected";
    case NetParseError::RAngle: return "ParseError: > expected";
    case NetParseError::RTriAngle: return "ParseError: >> expected";
    case NetParseError::ExternalName: return "ParseError: External name expected";
    case NetParseError::UnterminatedComment: return "ParseError: Comment not closed at the end of the text, line %d";
    case NetParseError::LongLine: return "ParseError: Line %d is longer than 254 characters";
    case NetParseError::TooDeep: return "ParseError: Groups nested too deeply in line %d";
    }
    return "ParseError: Unknown error number!!!";
}

}  // namespace lipsync_net_parser

using lipsync_net_parser::g_scan;

void InitScan(const LipsyncDataProvider& provider, const char* name) {
    lipsync_net_parser::PrimeScanner();
    g_scan.stream = std::make_unique<std::istringstream>();
    provider.Open(name, *g_scan.stream);
    if (g_scan.stream->fail()) ReportFatalError(3, "InitScan: Cannot open Network Defn file %s", name);
}

Network ReadNetwork(const char* name, const LipsyncDataProvider& provider) {
    InitScan(provider, name);
    return lipsync_net_parser::ParseDefinitionText();
}

Network ReadNetworkText(const std::string& text) {
    lipsync_net_parser::PrimeScanner();
    g_scan.stream = std::make_unique<std::istringstream>(text);
    return lipsync_net_parser::ParseDefinitionText();
}

// `pos` is one past the character ahead, so pos - 2 blanks put the caret under the end of the
// symbol just read. In "$a b;" the missing "=" is noticed with `pos` at 5, and three blanks place
// the caret under b.
void ParseError(NetParseError number) {
    std::fprintf(stderr, "%s\n", g_scan.line.data());
    for (int i = 0; i < g_scan.pos - 2; ++i) std::fputc(' ', stderr);
    std::fprintf(stderr, "^  *** Error %d\n", static_cast<int>(number));
    std::fflush(stderr);
    g_scan.stream.reset();
    ReportFatalError(22, lipsync_net_parser::ParseErrorText(number), g_scan.lineNumber);
}

// Also drops the pointer to the last name, whose cell belongs to the run's memory.
void ResetNetParser() { g_scan = lipsync_net_parser::Scanner{}; }
