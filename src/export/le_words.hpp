// Finding which declared signals a condition or an action text mentions, as
// whole words, without testing every declaration against every text: each text
// is cut once into its words and the words are looked up among the names.
#pragma once

#include <functional>
#include <set>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/declarations.hpp"
#include "util/strings.hpp"

namespace pellox {

// The maximal runs of word bytes of `text`, in text order, repetitions kept.
std::vector<String> le_whole_words(const String& text);

// A set of signal records searchable by the whole words of a text. For every
// record added and every text, collect() finds the record exactly when
// contains_token(text, record.nom()) holds.
class le_word_index {
public:
  void add(const plx_declaration_variables& record);
  // Inserts into `into` every added record whose name occurs in `text` as a
  // whole word.
  void collect(const String& text, std::set<plx_declaration_variables>& into) const;
  // The same records by their position among those added (0 for the first),
  // appended to `found`; a record may be appended more than once.
  void find(const String& text, std::vector<std::size_t>& found) const;
  std::size_t size() const { return records_.size(); }
  const plx_declaration_variables& record(std::size_t position) const { return records_[position]; }

private:
  // Looks names up by the words of a text without copying the words.
  struct word_hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view word) const {
      return std::hash<std::string_view>()(word);
    }
  };
  std::vector<plx_declaration_variables> records_;
  // Names made only of word bytes: found exactly when they equal a word of the text.
  std::unordered_map<String, std::vector<std::size_t>, word_hash, std::equal_to<>> by_word_;
  // The empty name and names mixing word bytes and spaces can still match (a
  // space in the name meets any run of non-word bytes in the text); they are rare
  // and tested one by one. Names holding any other non-word byte never match.
  std::vector<std::size_t> odd_;
};

} // namespace pellox
