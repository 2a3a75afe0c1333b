/*
 * Reads the topic list and relates topic names to folders and to pack topic texts. read_topics
 * keeps the file's order and passes each name through topic_folder to detect clashes. Both the
 * folder names and the matching in topic_text_lies_in fold case through ascii_lower, which leaves
 * non-ASCII bytes unchanged.
 */
#include "topics.h"

#include <algorithm>
#include <set>

#include "data_error.h"
#include "data_file.h"

namespace ob::assemble {
namespace {

bool is_ascii_alnum(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}
char ascii_lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

bool topic_text_lies_in(std::string_view topic_text, std::string_view topic) {
  // Without " / " find returns npos, so substr keeps the whole text.
  std::string_view area = topic_text.substr(0, topic_text.find(" / "));
  return std::ranges::equal(area, topic, [](char a, char b) { return ascii_lower(a) == ascii_lower(b); });
}

std::string topic_folder(std::string_view topic) {
  std::string folder;
  bool pending_separator = false;
  for (char c : topic) {
    if (!is_ascii_alnum(c)) {
      // Only a later letter or digit writes the underscore, so separators at either end vanish:
      // "(PID) tuning!" becomes pid_tuning.
      pending_separator = !folder.empty();
      continue;
    }
    if (pending_separator) folder += '_';
    pending_separator = false;
    folder += ascii_lower(c);
  }
  return folder;
}

std::vector<std::string> read_topics(const std::filesystem::path& file) {
  json::Value value = read_data_file(file);
  if (!value.is_array()) fail(file, "must be a JSON array of topic names");
  std::vector<std::string> topics;
  std::set<std::string> folders;
  for (const json::Value& item : value.items()) {
    if (!item.is_string() || item.as_string().empty()) fail(file, "every topic must be a non-empty string");
    // Uniqueness is judged on folders, so "PID tuning" and "pid-tuning" clash.
    if (!folders.insert(topic_folder(item.as_string())).second) {
      fail(file, "topic `" + item.as_string() + "` repeats the folder of another topic");
    }
    topics.push_back(item.as_string());
  }
  return topics;
}

}  // namespace ob::assemble
