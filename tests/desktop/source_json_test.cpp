// Where a fault in a built-in document text is named: lines by newline, columns by character,
// and text that is not valid UTF-8 counted byte by byte without reading past its end.

#include "bridge/source_json.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

namespace {

using ob::desktop::ReadFault;

// Checks that a byte offset into a document text becomes the line and column a reader would point
// to. Each row of the table supplies a text, an offset and the expected place, which one
// parameterised test compares with fault_at, printing the row's name on failure. A separate test
// then takes a real read failure through read_source and describe.
struct FaultPlace {
  const char* what;
  std::string text;
  std::size_t offset;
  std::size_t line;
  std::size_t column;
};

class SourceFaultPlace : public testing::TestWithParam<FaultPlace> {};

TEST_P(SourceFaultPlace, CountsLinesAndCharactersBeforeTheOffset) {
  const FaultPlace& c = GetParam();
  ReadFault fault = ob::desktop::fault_at(c.text, c.offset, "m");
  EXPECT_EQ(fault.message, "m") << c.what;
  EXPECT_EQ(fault.line, c.line) << c.what;
  EXPECT_EQ(fault.column, c.column) << c.what;
}

// Columns start at 1 and grow per character: in "θθ x" offset 5 follows two 2-byte letters and a
// space, so column 4. Stray continuation bytes add nothing, while a lead byte counts even when its
// sequence is cut short.
INSTANTIATE_TEST_SUITE_P(
    Cases, SourceFaultPlace,
    testing::Values(FaultPlace{"empty text", "", 0, 1, 1}, FaultPlace{"first line", "abc", 2, 1, 3},
                    FaultPlace{"second line", "ab\ncd", 4, 2, 2},
                    FaultPlace{"right after a newline", "ab\ncd", 3, 2, 1},
                    FaultPlace{"carriage return is a character", "a\r\nb", 2, 1, 3},
                    FaultPlace{"two-byte characters", "θθ x", 5, 1, 4},
                    FaultPlace{"four-byte character", "\xF0\x9D\x9C\x83x", 4, 1, 2},
                    FaultPlace{"offset past the end", "ab", 10, 1, 3},
                    FaultPlace{"stray continuation bytes", "\x80\x80x", 2, 1, 1},
                    FaultPlace{"byte that starts nothing", "\xFFx", 1, 1, 2},
                    FaultPlace{"truncated sequence before ASCII", "\xC3x", 2, 1, 3},
                    FaultPlace{"truncated sequence before a newline", "\xF0\nab", 3, 2, 2},
                    FaultPlace{"offset inside a character", "aθ", 2, 1, 3}));

TEST(SourceJson, InvalidUtf8InAStringIsAFaultNamedAtItsCharacter) {
  auto read = ob::desktop::read_source("{\"a\":\n \"é\xFF\"}");
  ASSERT_TRUE(std::holds_alternative<ReadFault>(read));
  EXPECT_EQ(ob::desktop::describe(std::get<ReadFault>(read)),
            "Invalid encoding in string. at line 2 column 4");
}

}  // namespace
