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

}  // namespace
}  // namespace kestrow::serve
