/*
 * Checks ParseSession and SplitWords on session script text: which lines become steps, how
 * comments, blank lines, quotes and CRLF endings are handled, and what kind and fields each step
 * carries. Each test hands text and a file name to ParseSession and inspects the returned steps
 * and error string. Any parse error must start with the file name and line, and must leave no
 * steps at all. SplitWords is checked on its own with one quoted line.
 */
#include "SessionScript.h"

#include <gtest/gtest.h>

namespace kestrow::cli {
namespace {

TEST(SessionScript, ReadsStepsSkippingCommentsAndBlankLines)
{
    // Eight lines: the first, second and fifth are a comment or blank and give no step, and the
    // last ends in CRLF.
    const char* text =
        "# set-up\n"
        "\n"
        "document 1200x800@300   # a trailing comment\n"
        "play Top=20 Wdth=unit:#Pxl:5 #Left=3\n"
        "   # indented comment\n"
        "play\n"
        "play --empty\n"
        "call \"SP Interface\" About\r\n";
    const SessionParse parse = ParseSession(text, "s.txt");
    ASSERT_TRUE(parse.error.empty()) << parse.error;
    ASSERT_EQ(parse.steps.size(), 5u);
    EXPECT_EQ(parse.steps[0].kind, SessionStep::Kind::Document);
    EXPECT_EQ(parse.steps[0].document.resolution, 300);
    EXPECT_EQ(parse.steps[1].line, 4);
    ASSERT_TRUE(parse.steps[1].descriptor);
    // A word that starts with '#' ends the line, so #Left=3 is dropped and only Top and Wdth
    // remain.
    EXPECT_EQ(parse.steps[1].descriptor->Count(), 2u) << "'#' inside an item is not a comment";
    EXPECT_FALSE(parse.steps[2].descriptor) << "play without items hands in no descriptor";
    ASSERT_TRUE(parse.steps[3].descriptor);
    // --empty gives an empty descriptor, which differs from bare play's absent one.
    EXPECT_EQ(parse.steps[3].descriptor->Count(), 0u);
    EXPECT_EQ(parse.steps[4].kind, SessionStep::Kind::Call);
    EXPECT_EQ(parse.steps[4].caller, "SP Interface");
    // The \r of the CRLF ending does not reach the selector.
    EXPECT_EQ(parse.steps[4].selector, "About");
}

TEST(SessionScript, ErrorsNameTheFileAndLineAndNoStepIsKept)
{
    struct Case {
        const char* text;
        const char* where;
    };
    const Case cases[] = {
        {"play Top=1\nplay Top=x\n", "f:2: "},
        {"document 10x10\ndocument\n", "f:2: "},
        {"\n\ncall OnlyOne\n", "f:3: "},
        {"call \"PS Photoshop\" \"Do It\n", "f:1: "},
        {"resize 10\n", "f:1: "},
        {"play --empty Top=1\n", "f:1: "},
        {"play Top=1\nplay --action\n", "f:2: --action needs a file name"},
        {"play --record \"\"\n", "f:1: --record needs a file name"},
        {"play --record --empty\n", "f:1: --record needs a file name"},
        {"dialog --action a.json Top=1\nend\n", "f:1: ITEMs and --action together"},
        {"play --action a.json --empty\n", "f:1: --empty and --action together"},
    };
    for (const auto& c : cases) {
        const SessionParse parse = ParseSession(c.text, "f");
        // rfind at position 0 checks that the error begins with the expected file:line prefix and
        // message.
        EXPECT_EQ(parse.error.rfind(c.where, 0), 0u) << c.text << " gave " << parse.error;
        EXPECT_TRUE(parse.steps.empty()) << c.text;
    }
}

// --action and --record take a file each, before the ITEMs; the action file
// is read when the session runs, so the step has no descriptor yet.
TEST(SessionScript, PlayAndDialogStepsTakeActionAndRecordFiles)
{
    const char* text =
        "play --record \"first run.json\" Top=20\n"
        "play --action a.json --record b.json\n"
        "dialog --empty --record r.json\n"
        "  click ok\n"
        "end\n";
    const SessionParse parse = ParseSession(text, "s");
    ASSERT_TRUE(parse.error.empty()) << parse.error;
    // The indented click and the end line belong to the dialog step, so five lines make three
    // steps.
    ASSERT_EQ(parse.steps.size(), 3u);
    EXPECT_EQ(parse.steps[0].record, "first run.json");
    EXPECT_EQ(parse.steps[0].action, "");
    ASSERT_TRUE(parse.steps[0].descriptor);
    EXPECT_EQ(parse.steps[0].descriptor->Count(), 1u);
    EXPECT_EQ(parse.steps[1].action, "a.json");
    EXPECT_EQ(parse.steps[1].record, "b.json");
    EXPECT_FALSE(parse.steps[1].descriptor);
    EXPECT_EQ(parse.steps[2].kind, SessionStep::Kind::Dialog);
    EXPECT_EQ(parse.steps[2].record, "r.json");
    ASSERT_TRUE(parse.steps[2].descriptor);
    EXPECT_EQ(parse.steps[2].descriptor->Count(), 0u);
    EXPECT_EQ(parse.steps[2].dialogSteps.size(), 1u);
}

TEST(SessionScript, QuotesGroupBlanksAndEscapeQuotesAndBackslashes)
{
    std::string error;
    // Adjacent quoted and bare parts join into one word (x""y gives xy), an empty pair gives an
    // empty word, and only an unquoted # starts a comment.
    const auto words = SplitWords(R"(call "a \"b\" c\\" x""y "" "#kept" # dropped)", error);
    ASSERT_TRUE(words) << error;
    const std::vector<std::string> expected = {"call", "a \"b\" c\\", "xy", "", "#kept"};
    EXPECT_EQ(*words, expected);
}

}  // namespace
}  // namespace kestrow::cli
