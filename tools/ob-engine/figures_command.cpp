// ob-engine figures [--pack FILE] [--dark] [--png DIR] '<solve request>'   solves the request on the
// pack (the built-in one without --pack), then prints the figure entry's JSON; with --png it also
// writes each figure rasterised as the window shows it (light theme, dark with --dark, twice the
// nominal size) to DIR/<slug>.png, making DIR when it does not exist, so that a figure can be
// looked at.

#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>

#include "core/solve_json.h"
#include "figures/figure_entry.h"
#include "framework/model_record.h"
#include "pack_option.h"
#include "raster/figure_items.h"
#include "stb_image_write.h"
#include "subcommand.h"

namespace ob::tool {
namespace {

constexpr float kPngScale = 2.0f;

// The figure entry reaches its pack through a plain function; this one returns the chosen pack.
const core::Pack* g_chosen_pack = nullptr;
const core::Pack& chosen_pack() {
  return *g_chosen_pack;
}

// The folder for the pictures, made with its parents when missing; false after saying on
// standard error why it cannot be made.
bool make_folder(const std::string& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (!error) return true;
  std::cerr << "ob-engine figures: cannot make the folder " << folder << ": " << error.message() << '\n';
  return false;
}

// Writes the pictures; false after naming on standard error a figure that could not be written.
bool write_pngs(const std::string& figure_list, const std::string& folder, bool dark) {
  bool all_written = true;
  for (const desktop::FigureItem& figure : desktop::figure_items(figure_list, dark, kPngScale)) {
    const std::string path = folder + "/" + figure.slug + ".png";
    const desktop::RasterImage* image = figure.image.get();
    const bool written =
        image != nullptr &&
        stbi_write_png(path.c_str(), static_cast<int>(image->width), static_cast<int>(image->height), 4,
                       image->pixels.data(), static_cast<int>(image->width) * 4) != 0;
    if (!written) {
      std::cerr << "ob-engine figures: " << path << (image == nullptr ? ": not drawn\n" : ": not written\n");
      all_written = false;
    }
  }
  return all_written;
}

}  // namespace

int figures_command(Arguments args) {
  std::optional<core::Pack> loaded;
  g_chosen_pack = take_pack_option(args, loaded);
  if (g_chosen_pack == nullptr) return 1;
  std::optional<std::string> png_folder;
  const bool dark = !args.empty() && std::string(args[0]) == "--dark";
  if (dark) args = args.subspan(1);
  if (args.size() == 3 && std::string(args[0]) == "--png") {
    png_folder = args[1];
    args = args.subspan(2);
  }
  if (args.size() != 1) return kUsageStatus;
  if (png_folder && !make_folder(*png_folder)) return 1;
  const std::string request = args[0];
  // The solve leaves the answer in this thread's cache, as the desktop's compute step does.
  core::engine_solve_json(chosen_pack(), request);
  const std::string figure_list = figures::figure_entry(chosen_pack, request);
  std::cout << figure_list << '\n';
  if (png_folder && !write_pngs(figure_list, *png_folder, dark)) return 1;
  return 0;
}

}  // namespace ob::tool
