// assemble-data: builds the engine pack, the model document, the model index and the
// dispatcher's table of declared inputs (C++ source) from the authored data folder.
// usage: assemble-data <data folder> <engine pack file> <model document file> <model index file>
//                      <declared procedures source file>
// Any fault in the data stops it with a message naming the file and exit code 1.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "authored_model.h"
#include "data_error.h"
#include "declared_procedures_source.h"
#include "desktop_documents.h"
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
  if (argc != 6) {
    std::fprintf(
        stderr,
        "usage: assemble-data <data folder> <engine pack file> <model document file> <model index file> "
        "<declared procedures source file>\n");
    return 2;
  }
  try {
    const std::filesystem::path data_folder = argv[1];
    const ob::assemble::AuthoredModel model = ob::assemble::read_authored_model(data_folder);
    write_file(argv[2], ob::json::write(ob::assemble::assemble_engine_pack(data_folder, model)));
    write_file(argv[3], ob::json::write(ob::assemble::assemble_model_document(model)));
    write_file(argv[4], ob::json::write(ob::assemble::assemble_model_index(model)));
    write_file(argv[5], ob::assemble::declared_procedures_source(model));
  } catch (const ob::assemble::DataError& error) {
    std::fprintf(stderr, "assemble-data: %s: %s\n", error.file.string().c_str(), error.message.c_str());
    return 1;
  }
  return 0;
}
