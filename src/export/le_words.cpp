#include "export/le_words.hpp"

#include <algorithm>

namespace pellox {

namespace {

// Calls `take` with every maximal run of word bytes of `text`, in text order.
template <typename Take> void for_each_word(const String& text, Take take) {
  std::size_t i = 0;
  while (i < text.size()) {
    if (!is_word_byte(text[i])) {
      ++i;
      continue;
    }
    const std::size_t start = i;
    while (i < text.size() && is_word_byte(text[i])) {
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
  if (plain) {
    by_word_[name].push_back(record);
    return;
  }
  // find_token turns every non-word byte of the text into a space, so a name
  // holding another non-word byte can never be found.
  const bool may_match =
      std::all_of(name.begin(), name.end(), [](char c) { return c == ' ' || is_word_byte(c); });
  if (may_match) {
    odd_.push_back(record);
  }
}

void le_word_index::collect(const String& text, std::set<plx_declaration_variables>& into) const {
  if (!by_word_.empty()) {
    // A word met twice is looked up twice; the set keeps one copy.
    for_each_word(text, [&](std::string_view word) {
      const auto found = by_word_.find(word);
      if (found != by_word_.end()) {
        into.insert(found->second.begin(), found->second.end());
      }
    });
  }
  for (const plx_declaration_variables& record : odd_) {
    if (contains_token(text, record.nom())) {
      into.insert(record);
    }
  }
}

} // namespace pellox
