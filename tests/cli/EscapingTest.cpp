// Text from outside shown on one line: what is escaped, what is kept, and
// where echoed input is cut.
#include "Escaping.h"
#include "NearestName.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace kestrow::cli;

// Echo puts the text in single quotes and keeps well-formed UTF-8, including a leading byte order
// mark, as it is; newline, carriage return and tab become backslash letters, other controls and
// DEL become \xHH in uppercase, and every byte of a malformed sequence (a lone Latin-1 byte, a
// cut, overlong, surrogate or out-of-range sequence, or an encoded C1 control) is escaped on its
// own.
TEST(EchoedInput, EscapesControlsAndBrokenUtf8AndKeepsGoodText)
{
    struct Case {
        std::string input;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {"top", "'top'"},
        {"a b\"c\\d", "'a b\"c\\d'"},
        {"line\nbreak\r\ttab", "'line\\nbreak\\r\\ttab'"},
        {"\x1B[31mred", "'\\x1B[31mred'"},
        {std::string("nul\0here", 8), "'nul\\x00here'"},
        {"del\x7F", "'del\\x7F'"},
        {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "'caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80'"},
        {"\xEF\xBB\xBF" "document", "'\xEF\xBB\xBF" "document'"},
        {"latin1 \xE9t\xE9", "'latin1 \\xE9t\\xE9'"},
        {"cut \xE2\x82", "'cut \\xE2\\x82'"},
        {"overlong \xC0\xAF", "'overlong \\xC0\\xAF'"},
        {"surrogate \xED\xA0\x80", "'surrogate \\xED\\xA0\\x80'"},
        {"beyond \xF4\x90\x80\x80", "'beyond \\xF4\\x90\\x80\\x80'"},
        {"c1 \xC2\x9B", "'c1 \\xC2\\x9B'"},
    };
    for (const Case& c : cases) EXPECT_EQ(Echo(c.input), c.shown) << c.shown;
}

TEST(EchoedInput, LongInputIsCutAfterSixtyCharactersWithDots)
{
    // At exactly kEchoLength characters the text is shown whole; one more character cuts it to
    // kEchoLength and adds "...".
    const std::string sixty(kEchoLength, 'x');
    EXPECT_EQ(Echo(sixty), "'" + sixty + "'") << "exactly the length is not cut";
    EXPECT_EQ(Echo(sixty + "y"), "'" + sixty + "...'");
    // Characters, not bytes, are counted: an escape or a letter of several bytes is one.
    std::string euros;
    for (size_t i = 0; i < kEchoLength + 5; ++i) euros += "\xE2\x82\xAC";
    // Each euro sign is three bytes, so the kept part is 3 * kEchoLength bytes even though
    // kEchoLength characters are counted.
    EXPECT_EQ(Echo(euros), "'" + euros.substr(0, 3 * kEchoLength) + "...'");
    // Each \x01 is shown as the four characters \x01, so 60 of them give 240, plus 2 quotes and 3
    // dots.
    EXPECT_EQ(Echo(std::string(100, '\x01')).size(), 2 + 4 * kEchoLength + 3);
}

// Quoted uses double quotes and escapes them and backslashes, but never cuts; OneLine escapes the
// same controls without adding quotes.
TEST(QuotedText, EscapesQuotesBackslashesAndControlsButNeverCuts)
{
    EXPECT_EQ(Quoted("say \"hi\"\\\n"), "\"say \\\"hi\\\"\\\\\\n\"");
    EXPECT_EQ(Quoted("\x07\xFF"), "\"\\x07\\xFF\"");
    const std::string long_(500, 'q');
    EXPECT_EQ(Quoted(long_), "\"" + long_ + "\"");
    EXPECT_EQ(OneLine("a\nb\x1B"), "a\\nb\\x1B");
}

// NearestName ignores case ("Validate"), counts a swap of two letters as close ("plya", "hepl"),
// and returns an empty string when nothing is close enough or the word is empty; DidYouMean wraps
// a match in a hint and returns empty text when there is none.
TEST(NearestNameHint, SuggestsOnlyANameCloseToTheWord)
{
    const std::vector<std::string> names = {"play", "session", "about", "resources", "validate", "help"};
    struct Case {
        const char* word;
        const char* nearest;
    };
    const std::vector<Case> cases = {
        {"plya", "play"}, {"sesion", "session"}, {"Validate", "validate"}, {"resorces", "resources"},
        {"hepl", "help"}, {"xyz", ""},           {"run", ""},              {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(NearestName(c.word, names), c.nearest) << c.word;
    EXPECT_EQ(DidYouMean("plya", names), "; did you mean 'play'?");
    EXPECT_EQ(DidYouMean("zzzz", names), "");
}

}  // namespace
