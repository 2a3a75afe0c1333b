#pragma once
// A fault in the authored data: the file it is in and what is wrong. The assembler stops at
// the first one, so a build never embeds a document made from faulty data.

#include <filesystem>
#include <string>
#include <utility>

namespace ob::assemble {

struct DataError {
  std::filesystem::path file;
  std::string message;
};

[[noreturn]] inline void fail(const std::filesystem::path& file, std::string message) {
  throw DataError{file, std::move(message)};
}

}  // namespace ob::assemble
