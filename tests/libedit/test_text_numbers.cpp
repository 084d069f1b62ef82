/*
 * Pins down three ways of reading numbers from text, which differ in how they treat trailing text
 * and overflow.
 */
#include <gtest/gtest.h>

#include "TextNumbers.h"

using libedit::ReadLeadingNumber;
using libedit::ReadWholeNumber;

TEST(TextNumbers, LeadingNumber) {
  struct Case {
    const char* text;
    int32_t value;
  };
  // Out-of-range numbers clamp to the int32_t limits; $, 0x and x all mark hexadecimal.
  for (Case c : {Case{"12abc", 12}, Case{"abc", 0}, Case{"", 0}, Case{"  -7x", -7}, Case{"+5", 5},
                 Case{"$1F", 31}, Case{"0x10g", 16}, Case{"x1a", 26}, Case{"-", 0},
                 Case{"99999999999", INT32_MAX}, Case{"-99999999999", INT32_MIN}}) {
    EXPECT_EQ(ReadLeadingNumber(c.text), c.value) << c.text;
  }
}

TEST(TextNumbers, WholeNumber) {
  EXPECT_EQ(ReadWholeNumber("70000"), 70000);
  EXPECT_EQ(ReadWholeNumber(" -12"), -12);
  EXPECT_EQ(ReadWholeNumber("$FF"), 255);
  EXPECT_EQ(ReadWholeNumber("-2147483648"), INT32_MIN);
  // Leading spaces pass but trailing ones do not, and overflow gives no value instead of clamping.
  for (const char* bad : {"", " ", "12a", "1 ", "0x", "2147483648", "abc"}) {
    EXPECT_EQ(ReadWholeNumber(bad), std::nullopt) << bad;
  }
}

// Offsets keep the low 16 bits of the number however long it is, as wiltool's setxy does.
TEST(TextNumbers, LeadingOffset) {
  struct Case {
    const char* text;
    int16_t value;
  };
  // Clamping to 32 bits first would break 4294967296: INT32_MAX has low bits 0xFFFF, giving -1
  // instead of 0.
  for (Case c :
       {Case{"70000\r", 4464}, Case{"4294967296", 0}, Case{"-70000", -4464}, Case{"-1", -1},
        Case{"x10000", 0}, Case{"99999999999999999999", -1}, Case{"abc", 0}, Case{" 12,5", 12}}) {
    EXPECT_EQ(libedit::ReadLeadingOffset(c.text), c.value) << c.text;
  }
}
