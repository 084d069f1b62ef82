// Messages keep their template and arguments apart, so a window can translate one and fill in
// the others; their English text is what the command-line tools print.
#include "Message.h"

#include <gtest/gtest.h>

#include <stdexcept>

using filesafe::Message;

TEST(Message, EnglishTextFillsNumberedPlaces) {
  const Message inner(TR_TEXT("test", "entry %1 of %2"), 7, std::filesystem::path("a/b.wil"));
  const Message outer(TR_TEXT("test", "%2; then %1 (%3%)"), inner, std::string("%1"), 50);
  EXPECT_EQ(inner.Text(), "entry 7 of a/b.wil");
  // An argument's own "%1" is text, not a place to fill; a place past the arguments stays.
  EXPECT_EQ(outer.Text(), "%1; then entry 7 of a/b.wil (50%)");
  EXPECT_EQ(filesafe::Fill("%1 and %4", {"x"}), "x and %4");
  ASSERT_EQ(outer.Arguments().size(), 3u);
  EXPECT_EQ(outer.Arguments()[0].Context(), "test");
  EXPECT_EQ(outer.Arguments()[0].Template(), "entry %1 of %2");
  EXPECT_TRUE(outer.Arguments()[1].Context().empty());  // shown as it stands
}

TEST(Message, ExceptionsCarryTheirMessage) {
  try {
    throw filesafe::InvalidArgument(TR_TEXT("test", "%1 is not %2"), "x", Message("a number"));
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "x is not a number");
    EXPECT_EQ(filesafe::MessageOf(e).Template(), "%1 is not %2");
  }
  const std::runtime_error plain("plain words");
  EXPECT_EQ(filesafe::MessageOf(plain).Text(), "plain words");
  EXPECT_TRUE(filesafe::MessageOf(plain).Context().empty());
}
