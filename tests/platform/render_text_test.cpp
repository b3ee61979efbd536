// Tests of text labels: revisions, reused storage, plain decimal numbers.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "platform/render/text_label.h"

using namespace platform;

namespace {

// A text equal to the current one is ignored: it neither sets the dirty flag nor moves the
// revision. A different one does both, by exactly one revision.
TEST(TextLabelTest, SetTextChangesRevisionOnlyWhenTheTextChanges) {
  TextLabel label;
  label.SetText("120");
  label.ClearDirty();
  unsigned rev = label.revision();
  label.SetText("120");
  EXPECT_FALSE(label.dirty());
  EXPECT_EQ(label.revision(), rev);
  label.SetText("121");
  EXPECT_TRUE(label.dirty());
  EXPECT_EQ(label.revision(), rev + 1);
  EXPECT_EQ(label.text(), "121");
}

// The first text is 17 characters and the longest number after it has 9, so the buffer suffices.
// Comparing data pointers catches a replaced string that happens to have the same capacity.
TEST(TextLabelTest, NewTextsThatFitReuseTheStorage) {
  TextLabel label;
  label.SetText("Buy 3 garden beds");
  const char* storage = label.text().data();
  std::size_t capacity = label.text().capacity();
  for (long long v : {0LL, 7LL, -25LL, 123456789LL}) {
    label.SetNumber(v);
    EXPECT_EQ(label.text().data(), storage);
  }
  label.SetText("+50");
  EXPECT_EQ(label.text().data(), storage);
  EXPECT_EQ(label.text().capacity(), capacity);
}

// LLONG_MIN is the edge case: its magnitude is one more than LLONG_MAX, so it cannot be negated as
// a long long before its digits are written.
TEST(TextLabelTest, NumbersArePlainDecimal) {
  struct Case {
    long long value;
    const char* text;
  } cases[] = {{0, "0"}, {5, "5"}, {-1, "-1"}, {1000000, "1000000"}, {LLONG_MIN, "-9223372036854775808"}};
  TextLabel label;
  for (auto& c : cases) {
    label.SetNumber(c.value);
    EXPECT_EQ(label.text(), c.text) << c.value;
  }
}

}  // namespace
