#pragma once
// The item kinds the items tab filters on, with the reference notes an operator sees for each:
// the sub-kind values of the kind and what the generic columns of StdItems mean for it.

#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace gamedb {

struct ItemKind {
  std::string_view text;                   // as the filter list shows it, e.g. "0-药品"
  std::optional<int> stdMode;              // the StdMode it filters on; none for "无"
  std::span<const std::string_view> list;  // sub-kind lines, each "number=name"
  std::string_view remarks;                // lines joined by '\r', empty when the kind has none
};

// All kinds in the order of the filter list; index 0 is "无" and removes the filter. The
// table is static: views into it stay valid for the life of the program.
std::span<const ItemKind> ItemKinds();

// The lines of a remarks text, split at '\r'; no lines for an empty text.
std::vector<std::string_view> RemarkLines(std::string_view remarks);

}  // namespace gamedb
