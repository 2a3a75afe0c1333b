#pragma once
// The rows of a tab-separated table file of the tests (lines starting with "#" are comments).

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace ob::testing {

inline std::vector<std::vector<std::string>> tab_rows(const std::filesystem::path& file) {
  std::vector<std::vector<std::string>> rows;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line.starts_with('#')) continue;
    std::vector<std::string>& row = rows.emplace_back();
    for (std::size_t start = 0;;) {
      const std::size_t tab = line.find('\t', start);
      row.push_back(line.substr(start, tab - start));
      if (tab == std::string::npos) break;
      start = tab + 1;
    }
  }
  return rows;
}

}  // namespace ob::testing
