// The plain C++ base64 the browser build uses must read and write exactly what the desktop's OpenSSL
// does, or a signature that checks out on the desktop would not in the page.
#include "platform/Base64Text.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/Crypto.h"

namespace quillo::platform {
namespace {

TEST(Base64Text, EncodesAndDecodesLikeOpenSsl) {
    std::mt19937 random(7);
    for (size_t size = 0; size < 200; ++size) {
        std::string data(size, '\0');
        for (char& c : data)
            c = static_cast<char>(random() & 0xff);
        const std::string text = base64::Encode(data);
        ASSERT_EQ(text, crypto::Base64Encode(data)) << "size " << size;
        ASSERT_EQ(base64::Decode(text), std::optional<std::string>(data)) << "size " << size;
    }
}

TEST(Base64Text, ReadsTheSameTextsAsOpenSsl) {
    struct Case {
        const char* text;
        std::optional<std::string> decoded;
    };
    const Case cases[] = {
        {"", std::string()},
        {"QQ==", std::string("A")},
        {"QUI=", std::string("AB")},
        {"QUJD", std::string("ABC")},
        {"  QU\nJD\r\n\t", std::string("ABC")},  // white space anywhere
        {"QUJ", std::nullopt},                   // not whole groups
        {"QUJDRA", std::nullopt},
        {"QU*D", std::nullopt},      // outside the alphabet
        {"QUJD-_==", std::nullopt},  // the URL-safe alphabet is another one
        {"Q===", std::nullopt},      // too much padding
        {"====", std::nullopt},
        {"QQ=B", std::nullopt},  // padding inside
        {"QQ==QUJD", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(base64::Decode(c.text), c.decoded) << '"' << c.text << '"';
        EXPECT_EQ(crypto::Base64Decode(c.text), c.decoded) << "OpenSSL, \"" << c.text << '"';
    }
}

}  // namespace
}  // namespace quillo::platform
