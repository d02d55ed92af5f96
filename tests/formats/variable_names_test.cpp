// The names of the statistics packages' value columns, made from their labels.
#include "formats/variable_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/cp437.h"

namespace tbx {
namespace {

TEST(VariableNames, EachLabelGivesANameAUserCanType) {
  const struct {
    std::string label;  // UTF-8
    const char* name;
  } cases[] = {
      {"Less than $10,000", "less_than_10000"},
      {"$10,000 to $14,999", "v10000_to_14999"},  // no name starts with a digit
      {"10 000 $ à 14 999 $", "v10_000_a_14_999"},
      {"Mode d'occupation", "mode_d_occupation"},
      {"TSA élément 1 ∙ TSB élément 2", "tsa_element_1_tsb_element_2"},
      {"  (Total)  ", "total"},
      {"1,5", "v15"},
      {"a, 5", "a_5"},  // a comma that is no thousands' separator
      {"%", "v1"},      // nothing to name it by: its column
      {"", "v1"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(VariableNames({Cp437(c.label)}, kStataNameLength),
              std::vector<std::string>{c.name})
        << c.label;
}

// Each name once, whatever the labels: numbered after the first, within the length; the area's
// columns and the words of the packages are taken from the start.
TEST(VariableNames, NamesAreUniqueAndWithinTheirLength) {
  const std::string longLabel(40, 'x');
  EXPECT_EQ(VariableNames({"Total", "TOTAL", "total 2", "Total", "Code", "to", "str12", "long",
                           longLabel, longLabel},
                          kStataNameLength),
            (std::vector<std::string>{"total", "total_2", "total_2_2", "total_3", "code_2",
                                      "to_2", "str12_2", "long_2", std::string(32, 'x'),
                                      std::string(30, 'x') + "_2"}));
  EXPECT_EQ(VariableNames({longLabel}, kSpssNameLength), std::vector<std::string>{longLabel});
  const std::vector<std::string> many(1000, "Same");
  const std::vector<std::string> names = VariableNames(many, kStataNameLength);
  EXPECT_EQ(names[999], "same_1000");
}

}  // namespace
}  // namespace tbx
