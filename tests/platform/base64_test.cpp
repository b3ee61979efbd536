// Tests of Base64: known vectors, every byte value, malformed text.
#include "platform/serialization/base64.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::Base64Decode;
using platform::Base64Encode;

std::vector<uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

TEST(Base64, KnownVectorsEncodeAndDecode) {
  const struct {
    const char* plain;
    const char* encoded;
  } cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.plain);
    EXPECT_EQ(Base64Encode(Bytes(c.plain)), c.encoded);
    std::vector<uint8_t> decoded{9, 9, 9};  // stale contents must be replaced
    ASSERT_TRUE(Base64Decode(c.encoded, decoded));
    EXPECT_EQ(decoded, Bytes(c.plain));
  }
}

TEST(Base64, EveryByteValueRoundTrips) {
  // Covers the whole alphabet including '+' and '/', and all three tail lengths.
  for (std::size_t n : {255u, 256u, 257u}) {
    std::vector<uint8_t> bytes(n);
    for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(255 - i);
    std::string text = Base64Encode(bytes);
    EXPECT_NE(text.find('+'), std::string::npos);
    EXPECT_NE(text.find('/'), std::string::npos);
    std::vector<uint8_t> back;
    ASSERT_TRUE(Base64Decode(text, back)) << text;
    EXPECT_EQ(back, bytes);
  }
}

TEST(Base64, EncodeReplacesPreviousContents) {
  std::string out = "left over from before";
  const uint8_t data[] = {'f', 'o', 'o'};
  Base64Encode(data, 3, out);
  EXPECT_EQ(out, "Zm9v");
}

TEST(Base64, RejectsMalformedText) {
  const char* bad[] = {
      "Zg",        // length not a multiple of four
      "Zm9vY",     // ditto
      "Zm9v\n",    // whitespace is not tolerated
      " Zm9",      // ditto
      "Zm9-",      // URL-safe alphabet is not standard Base64
      "Zm_v",      //
      "Zm9\xC3",   // non-ASCII byte
      "Z===",      // too much padding
      "====",      //
      "Zg=A",      // padding followed by data
      "Zg==Zm9v",  // padding before the end
      "Zm=v",      //
      "Zh==",      // unused bits set ("Zg==" is the one valid form of "f")
      "Zm9=",      // ditto for two bytes ("Zm8=")
  };
  for (const char* text : bad) {
    std::vector<uint8_t> out;
    EXPECT_FALSE(Base64Decode(text, out)) << '"' << text << '"';
  }
}

}  // namespace
