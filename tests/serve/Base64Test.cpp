#include "serve/Base64.h"

#include <gtest/gtest.h>

namespace kestrow::serve {
namespace {

TEST(Base64, EncodesAndDecodesTheStandardVectors)
{
    const std::pair<std::string, std::string> cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {std::string("\0\xff\x10", 3), "AP8Q"},
    };
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(Base64Encode(bytes), text);
        const auto decoded = Base64Decode(text);
        ASSERT_TRUE(decoded) << text;
        EXPECT_EQ(*decoded, bytes) << text;
    }
}

TEST(Base64, RefusesTextThatIsNotPaddedBase64)
{
    for (const char* text : {"Zg=", "Z===", "Zm9v!A==", "Zg=a", "Z=g=", "Zm9"})
        EXPECT_FALSE(Base64Decode(text)) << text;
}

// Every byte value, at every length's remainder after threes, so that each
// character of the alphabet and both paddings are read back.
TEST(Base64, EveryByteValueComesBackAtEveryLength)
{
    std::string all;
    for (int round = 0; round < 3; ++round)
        for (int c = 0; c < 256; ++c) all += static_cast<char>(c * (round * 2 + 1) + round);
    for (size_t length : {all.size(), all.size() - 1, all.size() - 2, size_t(1), size_t(2)}) {
        const std::string bytes = all.substr(0, length);
        const auto decoded = Base64Decode(Base64Encode(bytes));
        ASSERT_TRUE(decoded) << length;
        EXPECT_EQ(*decoded, bytes) << length;
    }
    // One wrong character deep inside a long text refuses all of it.
    std::string text = Base64Encode(all);
    text[text.size() / 2] = '-';
    EXPECT_FALSE(Base64Decode(text));
}

}  // namespace
}  // namespace kestrow::serve
