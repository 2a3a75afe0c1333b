// assemble-data: builds the engine pack from the authored data folder.
// usage: assemble-data <data folder> <engine pack file>
// Any fault in the data stops it with a message naming the file and exit code 1.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "data_error.h"
#include "engine_pack.h"
#include "json/writer.h"

namespace {

void write_file(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out.flush()) ob::assemble::fail(file, "cannot be written");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: assemble-data <data folder> <engine pack file>\n");
    return 2;
  }
  try {
    const ob::json::Value pack = ob::assemble::assemble_engine_pack(argv[1]);
    write_file(argv[2], ob::json::write(pack));
  } catch (const ob::assemble::DataError& error) {
    std::fprintf(stderr, "assemble-data: %s: %s\n", error.file.string().c_str(), error.message.c_str());
    return 1;
  }
  return 0;
}
