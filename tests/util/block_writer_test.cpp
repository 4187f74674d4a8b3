// The block writer: the stream receives exactly the bytes appended, in order, in
// writes of a whole block except the last, and long texts pass straight through.
#include "util/block_writer.hpp"

#include <charconv>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using pellox::block_writer;
constexpr std::size_t block = block_writer::block_size;

// Keeps every write the stream hands its buffer, by size.
class write_log : public std::stringbuf {
public:
  std::vector<std::size_t> writes;

protected:
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    writes.push_back(static_cast<std::size_t>(n));
    return std::stringbuf::xsputn(s, n);
  }
};

TEST(BlockWriter, HoldsTheTextUntilTheBlockIsFullOrItEnds) {
  write_log log;
  std::ostream out(&log);
  std::string expected;
  {
    block_writer w(out);
    for (int i = 0; i < 30000; ++i) {
      const std::string piece = "line " + std::to_string(i) + "\n";
      w.append(piece);
      w.append('.');
      expected += piece + ".";
    }
    EXPECT_LT(log.str().size(), expected.size()) << "the end is still held";
  }
  EXPECT_EQ(log.str(), expected);
  // A block goes when the next piece (here at most 11 bytes) no longer fits.
  ASSERT_GT(log.writes.size(), 2u);
  for (std::size_t i = 0; i + 1 < log.writes.size(); ++i) {
    EXPECT_LE(log.writes[i], block) << i;
    EXPECT_GT(log.writes[i], block - 11) << i;
  }
}

TEST(BlockWriter, ATextLongerThanABlockGoesStraightAfterWhatWasHeld) {
  write_log log;
  std::ostream out(&log);
  const std::string longer(block + 1, 'x');
  block_writer w(out);
  w.append("head ");
  w.append(longer);
  EXPECT_EQ(log.writes, (std::vector<std::size_t>{5, block + 1}));
  w.append(std::string(block, 'y')); // exactly a block: held, after a flush of nothing
  EXPECT_EQ(log.writes.size(), 2u);
  w.append('z');
  w.flush();
  w.flush(); // nothing left: no write
  EXPECT_EQ(log.writes, (std::vector<std::size_t>{5, block + 1, block, 1}));
  EXPECT_EQ(log.str(), "head " + longer + std::string(block, 'y') + "z");
}

TEST(BlockWriter, TextMadeInPlaceKeepsItsOrder) {
  std::ostringstream out;
  std::string expected;
  {
    block_writer w(out);
    w.append(std::string(block - 3, '-')); // three bytes of room left
    for (long n : {7L, -123456789012L, 0L}) {
      char* const at = w.room(24);
      w.written_to(std::to_chars(at, at + 24, n).ptr);
      w.append(' ');
      expected += std::to_string(n) + " ";
    }
  }
  EXPECT_EQ(out.str(), std::string(block - 3, '-') + expected);
}

} // namespace
