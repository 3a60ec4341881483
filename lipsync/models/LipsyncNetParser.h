#pragma once
#include "lipsync/models/Network.h"
#include <string>

class LipsyncDataProvider;
struct Node;

// The network definition parser: a recursive-descent parser over a one-symbol look-ahead
// scanner that turns a definition text into a cleaned recognition network. Every error is a
// fatal report; a parse error first shows the line and a caret on standard error.

// Numbers of the parse errors; their values are the recogniser's own.
enum class NetParseError {
    UnexpectedEof = 1, Garbage = 2, Factor = 3, Variable = 4, Equals = 5, Semicolon = 6, RParen = 7,
    RBracket = 8, RBrace = 9, RAngle = 10, RTriAngle = 11, ExternalName = 12, UnterminatedComment = 13,
    LongLine = 14, TooDeep = 15
};
inline constexpr int kMaxNetLine = 254;     // characters of one definition line
inline constexpr int kMaxNetName = 80;      // characters of a name kept
inline constexpr int kMaxNetNesting = 200;  // nested groups: bounds the parser's recursion
inline constexpr int kMaxTriName = 63;      // characters of a tri-loop member name split

[[nodiscard]] Network ReadNetwork(const char* name, const LipsyncDataProvider& provider);
// The same over a definition text of its own.
[[nodiscard]] Network ReadNetworkText(const std::string& text);
void InitScan(const LipsyncDataProvider& provider, const char* name);
[[noreturn]] void ParseError(NetParseError number);
void MakeTriLoop(Node** first, Node** last);
void ResetNetParser();  // forgets the scanner and the tri-loop working data
