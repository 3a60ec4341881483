/*
 * Feeds grammar texts to the network parser and checks the graph that comes out, or the report
 * that stops it. ReadNetworkText takes the text itself, while ReadNetwork fetches it by name from
 * a data provider. Nodes walks the chain of a finished network and Names turns a link set into
 * model names, so most graph checks compare sets of names and do not depend on link order. Failing
 * texts go through ExpectParseFailure, which also looks at the error output and the time taken.
 */
#include "lipsync/LipsyncMemoryManager.h"
#include "lipsync/models/LipsyncDataProvider.h"
#include "lipsync/models/LipsyncNames.h"
#include "lipsync/models/LipsyncNetParser.h"
#include "lipsync/models/LipsyncNetwork.h"
#include "tests/lipsync/LipsyncFrontEndSupport.h"
#include <gtest/gtest.h>
#include <chrono>
#include <set>
#include <string>
#include <vector>

namespace lipsync_net_parser_test {

class LipsyncNetParserTest : public testing::Test {
protected:
    LipsyncMemoryManager m_manager;
};

std::vector<Node*> Nodes(const Network& net) {
    std::vector<Node*> nodes;
    for (Node* node = net.chain; node != nullptr; node = node->chain) nodes.push_back(node);
    return nodes;
}

// A missing link set gives an empty result, and a node without a model name shows up as "<null>".
// Duplicates collapse, so a test that must rule out double links also checks nLinks or the number
// of nodes.
std::set<std::string> Names(const LinkSet* set) {
    std::set<std::string> names;
    for (int i = 0; set != nullptr && i < set->nLinks; ++i)
        names.insert(set->links[i]->modelName != nullptr ? set->links[i]->modelName->name : "<null>");
    return names;
}

// Runs `text` through the parser, which must end in a fatal report of `code` holding `message`
// within a second; returns what the parser wrote on standard error.
std::string ExpectParseFailure(const std::string& text, int code, const std::string& message) {
    const auto begin = std::chrono::steady_clock::now();
    std::string err;
    testing::internal::CaptureStderr();
    try {
        (void)ReadNetworkText(text);
        ADD_FAILURE() << "parsed: " << text;
    } catch (const LipsyncError& error) {
        EXPECT_EQ(error.GetCode(), code) << error.what();
        EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
    }
    // Fetched after the try block, so the capture ends whether the parser threw its error or
    // returned. The next capture can start only once this one has ended.
    err = testing::internal::GetCapturedStderr();
    EXPECT_LT(std::chrono::steady_clock::now() - begin, std::chrono::seconds(1)) << text;
    return err;
}

}  // namespace lipsync_net_parser_test

using lipsync_net_parser_test::ExpectParseFailure;
using lipsync_net_parser_test::LipsyncNetParserTest;
using lipsync_net_parser_test::Names;
using lipsync_net_parser_test::Nodes;

// Eight shapes plus ENTER and EXIT make 10 nodes. A shape can be followed by any of the eight,
// itself included, or by EXIT, which makes 9 links. ENTER has 8, since at least one shape must
// come before EXIT.
TEST_F(LipsyncNetParserTest, TheBuiltInGrammarIsALoopOverTheEightShapes) {
    const Network net = ReadNetwork("network", LipsyncDataProvider());
    const std::set<std::string> models{"A", "B", "C", "D", "E", "F", "G", "X"};
    std::set<std::string> withExit = models;
    withExit.insert("EXIT");
    std::set<std::string> all;
    for (Node* node : Nodes(net)) {
        ASSERT_NE(node->modelName, nullptr);
        all.insert(node->modelName->name);
        EXPECT_EQ(node->extName, node->modelName);
        // ENTER and EXIT may lack a set on their outer side, hence the null check. Sets that do
        // exist must have been cut to size, with no spare slots left.
        for (const LinkSet* set : {node->succ, node->pred})
            if (set != nullptr) {
                EXPECT_EQ(set->maxLinks, set->nLinks) << node->modelName->name;
            }
        if (node == net.entry || node == net.exit) continue;
        // The count together with the nine distinct names proves that no link is doubled.
        EXPECT_EQ(node->succ->nLinks, 9);
        EXPECT_EQ(Names(node->succ), withExit);
    }
    withExit.insert("ENTER");
    EXPECT_EQ(all, withExit);
    EXPECT_EQ(Nodes(net).size(), 10u);
    EXPECT_EQ(net.entry->succ->nLinks, 8);
    EXPECT_EQ(Names(net.entry->succ), models);
    EXPECT_EQ(net.exit->pred->nLinks, 8);
    EXPECT_EQ(Names(net.exit->pred), models);
}

TEST_F(LipsyncNetParserTest, ParseErrorsStopWithTheirCodeAndMessage) {
    struct Case {
        std::string text;
        int code;
        std::string message;
    };
    // Code 22 marks a syntax error and 23 the use of an undefined variable. The last case comes
    // after two texts that begin to define $a and still expects it to be unknown, so nothing may
    // carry over from a failed parse.
    const std::vector<Case> cases{
        {"(A %( )", 22, "ParseError: External name expected"},
        {"($undefined)", 23, "PVariable: Variable undefined is undefined"},
        {"", 22, "ParseError: variable expected"},
        {"(A) B", 22, "ParseError: Garbage at end of file"},
        {"(A [B) )", 22, "ParseError: ] expected"},
        {"$a A;", 22, "ParseError: = expected"},
        {"$a = A (A)", 22, "ParseError: ; expected"},
        {"(A", 22, "ParseError: ) expected"},
        {"({A)", 22, "ParseError: } expected"},
        {"(<A)", 22, "ParseError: > expected"},
        {"(<<A)", 22, "ParseError: >> expected"},
        {"(|)", 22, "ParseError: Factor expected"},
        {"(A /* open\n B)\n", 22, "ParseError: Comment not closed at the end of the text, line 2"},
        {"(A\n" + std::string(300, 'B') + ")\n", 22, "ParseError: Line 2 is longer than 254 characters"},
        {std::string(300, '('), 22, "longer than 254"},
        {std::string(kMaxNetNesting + 5, '(') + "\n", 22, "ParseError: Groups nested too deeply"},
        {"($a)", 23, "Variable a is undefined"},
    };
    for (const Case& c : cases) {
        // Cut to 40 characters because some of the texts run to hundreds of brackets or letters.
        SCOPED_TRACE(c.text.substr(0, 40));
        (void)ExpectParseFailure(c.text, c.code, c.message);
    }
    // The caret has seven characters before it and so stands under the first closing parenthesis,
    // the place where ] was needed. The text has no line end of its own, yet the echoed line gets
    // a space and a newline.
    EXPECT_EQ(ExpectParseFailure("  (A [B) )", 22, "] expected"), "  (A [B) ) \n       ^  *** Error 8\nnul: ERROR ParseError: ] expected\nABORTED [22]\n");
    (void)ExpectParseFailure("(A /* a comment without end", 22, "Comment not closed");
    // An unknown name yields no text, so the report is the one that the empty string gives in the
    // table above.
    ExpectLipsyncFatal([] { (void)ReadNetwork("unknown", LipsyncDataProvider()); }, 22, "ParseError: variable expected");
}

TEST_F(LipsyncNetParserTest, NamesAndExternalNamesAreReadAsWritten) {
    // Four spellings in one sequence: A%B sets the external name B, C%% gives an empty one, the
    // backslash keeps the space inside "D E", and the 90 letters are cut to kMaxNetName.
    const Network net = ReadNetworkText("(A%B C%% /* between */ D\\ E " + std::string(90, 'n') + ")");
    std::vector<Node*> order;
    // Following links[0] is enough because a plain sequence has one successor per node.
    for (Node* node = net.entry->succ->links[0]; node != net.exit; node = node->succ->links[0]) order.push_back(node);
    ASSERT_EQ(order.size(), 4u);
    EXPECT_STREQ(order[0]->extName->name, "B");
    EXPECT_EQ(order[1]->extName, nullptr);
    EXPECT_STREQ(order[2]->modelName->name, "D E");
    EXPECT_EQ(std::string(order[3]->modelName->name), std::string(kMaxNetName, 'n'));
}

// Square brackets make A optional, so ENTER links straight to EXIT as well as to A. Braces allow
// zero repetitions too, which is why C can follow ENTER directly in the second network.
TEST_F(LipsyncNetParserTest, AnOptionOnlyNetworkLetsEnterReachExit) {
    const Network net = ReadNetworkText("([A])\n");
    EXPECT_EQ(Names(net.entry->succ), (std::set<std::string>{"A", "EXIT"}));
    EXPECT_EQ(Names(net.exit->pred), (std::set<std::string>{"A", "ENTER"}));
    const Network repeated = ReadNetworkText("$w = A | B;\n\n({$w} C)\n");
    EXPECT_EQ(Names(repeated.entry->succ), (std::set<std::string>{"A", "B", "C"}));
}

// The loop repeats something that may be empty. Skipping A leads from the end of the loop back to
// its start through unnamed nodes alone, so bypassing them would go round forever without the
// error.
TEST_F(LipsyncNetParserTest, ANullNodeCycleEndsWithAnError) {
    (void)ExpectParseFailure("(<[A]>)", 22, "RemoveNullNodes");
}

// Three members plus ENTER and EXIT make 5 nodes, so no unnamed helper node may survive. Without
// contexts a member may also follow itself.
TEST_F(LipsyncNetParserTest, ATriLoopWithoutContextsIsAFullLoopThroughItsMarkers) {
    const Network net = ReadNetworkText("(<<A | B | C>>)");
    const std::set<std::string> members{"A", "B", "C"};
    std::set<std::string> withExit = members;
    withExit.insert("EXIT");
    EXPECT_EQ(Names(net.entry->succ), members);
    EXPECT_EQ(Names(net.exit->pred), members);
    EXPECT_EQ(Nodes(net).size(), 5u);
    for (Node* node : Nodes(net)) {
        ASSERT_NE(node->modelName, nullptr);
        if (node == net.entry || node == net.exit) continue;
        EXPECT_EQ(Names(node->succ), withExit) << node->modelName->name;
    }
}

// The part after + names what must come next and the part before - what must come before. a+b is
// an a that wants b next, and a-b is a b that wants a before it, so a+b leads to a-b. Neither can
// follow itself: a+b would need a b next, and a-b would need an a before it.
TEST_F(LipsyncNetParserTest, TriLoopContextsLimitWhichMemberFollows) {
    const Network net = ReadNetworkText("(<<a+b | a-b>>)");
    ASSERT_EQ(Nodes(net).size(), 4u);
    for (Node* node : Nodes(net)) {
        if (node == net.entry || node == net.exit) continue;
        const std::string name = node->modelName->name;
        const std::string other = name == "a+b" ? "a-b" : "a+b";
        EXPECT_EQ(Names(node->succ), (std::set<std::string>{other, "EXIT"})) << name;
        EXPECT_EQ(Names(node->pred), (std::set<std::string>{other, "ENTER"})) << name;
    }
}

// $a holds 2 models and each of the ten further variables repeats the previous one four times, so
// $k would expand to 2 x 4^10 = 2,097,152 models. The text stays tiny, so the limit has to act
// while nodes are created.
TEST_F(LipsyncNetParserTest, ANetworkOfTooManyNodesIsRefused) {
    std::string text = "$a = A | B;\n";
    const char* names[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k"};
    for (int i = 1; i < 11; ++i)
        text += std::string("$") + names[i] + " = $" + names[i - 1] + " $" + names[i - 1] + " $" + names[i - 1] + " $" + names[i - 1] + ";\n";
    ExpectLipsyncFatal([&] { (void)ReadNetworkText(text + "($k)\n"); }, 2, "CreateNode: Network exceeds");
}

// $w is replaced by its two alternatives, so the loop has the members a, b and c and no node is
// left for w itself: 3 + ENTER + EXIT = 5.
TEST_F(LipsyncNetParserTest, ATriLoopMemberNamingAVariableStandsForItsNetwork) {
    const Network net = ReadNetworkText("$w = a | b;\n(<<c | w>>)\n");
    const std::set<std::string> models{"a", "b", "c"};
    std::set<std::string> withExit = models;
    withExit.insert("EXIT");
    EXPECT_EQ(Names(net.entry->succ), models);
    EXPECT_EQ(Nodes(net).size(), 5u);
    for (Node* node : Nodes(net)) {
        ASSERT_NE(node->modelName, nullptr);
        if (node != net.entry && node != net.exit) {
            EXPECT_EQ(Names(node->succ), withExit) << node->modelName->name;
        }
    }
}
