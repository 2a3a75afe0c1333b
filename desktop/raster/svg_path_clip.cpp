#include "raster/svg_path_clip.h"

#include <cmath>
#include <optional>
#include <vector>

#include "raster/svg_numbers.h"

namespace ob::desktop {
namespace {

// Paths whose numbers all stay within this magnitude render fast as they are.
constexpr double kUnclippedLimit = 3000.0;

// The 520 x 340 frame widened by 4000 on every side.
constexpr double kBoxMinX = -4000.0;
constexpr double kBoxMaxX = 4520.0;
constexpr double kBoxMinY = -4000.0;
constexpr double kBoxMaxY = 4340.0;

struct PathCommand {
  char letter = 0;
  std::vector<double> numbers;
};

struct Point {
  double x = 0.0;
  double y = 0.0;
  bool operator==(const Point&) const = default;
};

bool is_ascii_letter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The path's commands when it is clippable: only M and L, every number readable, every number
// after a command letter.
class PathReader {
 public:
  std::optional<std::vector<PathCommand>> read(std::string_view d) {
    for (char c : d) {
      if (is_ascii_letter(c) && c != 'e' && c != 'E') {
        finish_number();
        if (c != 'M' && c != 'L') clippable_ = false;
        commands_.push_back(PathCommand{c, {}});
      } else if (c == ' ' || c == ',') {
        finish_number();
      } else if (c == '-' && !number_.empty() && number_.back() != 'e' && number_.back() != 'E') {
        finish_number();
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
// GCC 12 at -O2 sees the string's copy of the one-character literal as overlapping itself: a
// false positive of its inlined string assignment.
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
        number_ = "-";
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
      } else {
        number_ += c;  // digits, the point, signs, e and E, and anything else, which will not read
      }
    }
    finish_number();
    if (!clippable_) return std::nullopt;
    return std::move(commands_);
  }

 private:
  void finish_number() {
    if (number_.empty()) return;
    const std::optional<double> value = read_svg_number(number_);
    if (!value || commands_.empty()) {
      clippable_ = false;
    } else {
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
// GCC 12 takes the copy of the optional's value into the vector for a pointer kept to the local
// optional: a false positive of its inlined push_back.
#pragma GCC diagnostic ignored "-Wdangling-pointer"
#endif
      commands_.back().numbers.push_back(*value);
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
    }
    number_.clear();
  }

  std::vector<PathCommand> commands_;
  std::string number_;
  bool clippable_ = true;
};

bool inside_box(Point p) {
  return p.x >= kBoxMinX && p.x <= kBoxMaxX && p.y >= kBoxMinY && p.y <= kBoxMaxY;
}

// Liang-Barsky: the part of P..Q inside the box, or nothing. A segment with an infinite end has
// no drawable part (its clipped ends would not be numbers).
std::optional<std::pair<Point, Point>> clip_segment(Point p, Point q) {
  if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(q.x) || !std::isfinite(q.y)) {
    return std::nullopt;
  }
  const double dx = q.x - p.x;
  const double dy = q.y - p.y;
  const double edges[4][2] = {
      {-dx, p.x - kBoxMinX}, {dx, kBoxMaxX - p.x}, {-dy, p.y - kBoxMinY}, {dy, kBoxMaxY - p.y}};
  double t0 = 0.0;
  double t1 = 1.0;
  for (const auto& [direction, room] : edges) {
    if (direction == 0.0) {
      if (room < 0.0) return std::nullopt;
      continue;
    }
    const double t = room / direction;
    if (direction < 0.0) {
      if (t > t1) return std::nullopt;
      if (t > t0) t0 = t;
    } else {
      if (t < t0) return std::nullopt;
      if (t < t1) t1 = t;
    }
  }
  return std::pair{Point{p.x + t0 * dx, p.y + t0 * dy}, Point{p.x + t1 * dx, p.y + t1 * dy}};
}

class ClippedPathWriter {
 public:
  void move_point(Point p) {
    if (inside_box(p)) {
      write('M', p);
      pen_down_ = true;
    } else {
      pen_down_ = false;
    }
  }

  void segment(Point from, Point to) {
    const std::optional<std::pair<Point, Point>> clipped = clip_segment(from, to);
    if (!clipped) return;
    const auto& [start, end] = *clipped;
    if (!pen_down_ || last_written_ != start) write('M', start);
    write('L', end);
    pen_down_ = true;
  }

  std::string finish() {
    while (!out_.empty() && out_.back() == ' ') out_.pop_back();
    return out_.empty() ? "M0,0" : out_;
  }

 private:
  void write(char letter, Point p) {
    out_ += letter;
    out_ += svg_number_text(p.x);
    out_ += ',';
    out_ += svg_number_text(p.y);
    out_ += ' ';
    last_written_ = p;
  }

  std::string out_;
  Point last_written_;
  bool pen_down_ = false;
};

std::string clip_path(const std::vector<PathCommand>& commands) {
  ClippedPathWriter writer;
  std::optional<Point> previous;
  for (const PathCommand& command : commands) {
    for (std::size_t i = 0; i + 1 < command.numbers.size(); i += 2) {
      const Point point{command.numbers[i], command.numbers[i + 1]};
      const bool segment_end = previous && (command.letter == 'L' || i > 0);
      if (segment_end) {
        writer.segment(*previous, point);
      } else {
        writer.move_point(point);
      }
      previous = point;
    }
  }
  return writer.finish();
}

bool within_unclipped_limit(const std::vector<PathCommand>& commands) {
  for (const PathCommand& command : commands) {
    for (double number : command.numbers) {
      if (!(std::fabs(number) <= kUnclippedLimit)) return false;
    }
  }
  return true;
}

bool even_counts(const std::vector<PathCommand>& commands) {
  for (const PathCommand& command : commands) {
    if (command.numbers.size() % 2 != 0) return false;
  }
  return true;
}

}  // namespace

std::string rewrite_path_data(std::string_view d) {
  const std::optional<std::vector<PathCommand>> commands = PathReader().read(d);
  if (!commands || !even_counts(*commands)) return clamp_svg_numbers(d);
  if (within_unclipped_limit(*commands)) return std::string(d);
  return clip_path(*commands);
}

}  // namespace ob::desktop
