/*
 * Splits a golden file into rows of strings; a file that cannot be opened gives no rows, so the
 * tests check how many they got.
 */
#include "golden_rows.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace ob::capability_tests {

std::vector<std::vector<std::string>> golden_rows(std::string_view file, std::size_t fields) {
  std::ifstream in(std::string(OB_GOLDEN_DIR) + "/" + std::string(file));
  std::vector<std::vector<std::string>> rows;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> row;
    std::stringstream split(line);
    // An empty field between tabs is kept, but a trailing tab adds none: "a\t\tb\t" gives three
    // fields.
    for (std::string field; std::getline(split, field, '\t');) row.push_back(field);
    if (row.size() != fields) {
      // Non-fatal, so the remaining rows are still read.
      ADD_FAILURE() << file << ": malformed row: " << line;
      continue;
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace ob::capability_tests
