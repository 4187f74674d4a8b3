#include "export/le_words.hpp"

#include <algorithm>
#include <array>

namespace pellox {

namespace {

// is_word_byte of every byte, looked up rather than called: every byte of every
// condition and action text of a sub-module passes through for_each_word.
const std::array<bool, 256> word_bytes = [] {
  std::array<bool, 256> table{};
  for (int b = 0; b < 256; ++b) {
    table[static_cast<std::size_t>(b)] = is_word_byte(static_cast<char>(b));
  }
  return table;
}();

bool word_byte(char c) {
  return word_bytes[static_cast<unsigned char>(c)];
}

// Calls `take` with every maximal run of word bytes of `text`, in text order.
template <typename Take> void for_each_word(const String& text, Take take) {
  std::size_t i = 0;
  while (i < text.size()) {
    if (!word_byte(text[i])) {
      ++i;
      continue;
    }
    const std::size_t start = i;
    while (i < text.size() && word_byte(text[i])) {
      ++i;
    }
    take(std::string_view(text).substr(start, i - start));
  }
}

} // namespace

std::vector<String> le_whole_words(const String& text) {
  std::vector<String> words;
  for_each_word(text, [&](std::string_view word) { words.emplace_back(word); });
  return words;
}

void le_word_index::add(const plx_declaration_variables& record) {
  const String& name = record.nom();
  const bool plain = !name.empty() && std::all_of(name.begin(), name.end(), is_word_byte);
  // find_token turns every non-word byte of the text into a space, so a name
  // holding another non-word byte can never be found.
  const bool may_match = plain || std::all_of(name.begin(), name.end(),
                                              [](char c) { return c == ' ' || is_word_byte(c); });
  if (!may_match) {
    return;
  }
  const std::size_t position = records_.size();
  records_.push_back(record);
  if (plain) {
    by_word_[name].push_back(position);
  } else {
    odd_.push_back(position);
  }
}

void le_word_index::find(const String& text, std::vector<std::size_t>& found) const {
  if (!by_word_.empty()) {
    for_each_word(text, [&](std::string_view word) {
      const auto match = by_word_.find(word);
      if (match != by_word_.end()) {
        found.insert(found.end(), match->second.begin(), match->second.end());
      }
    });
  }
  for (std::size_t position : odd_) {
    if (contains_token(text, records_[position].nom())) {
      found.push_back(position);
    }
  }
}

void le_word_index::collect(const String& text, std::set<plx_declaration_variables>& into) const {
  std::vector<std::size_t> found;
  find(text, found);
  for (std::size_t position : found) {
    into.insert(records_[position]);
  }
}

} // namespace pellox
