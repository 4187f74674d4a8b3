// The file written by a thread of its own: once finished, it holds exactly the
// bytes given, in order, however they were cut, and it replaces an older file's
// content even when nothing is given.
#include "util/background_file.hpp"

#include "temp_dir.hpp"

#include <fstream>
#include <iterator>
#include <ostream>
#include <random>
#include <string>

#include <gtest/gtest.h>

namespace {

using pellox::background_file;

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(BackgroundFile, HoldsTheBytesGivenInOrder) {
  const temp_dir dir;
  const std::string path = dir / "trace.log";
  std::string expected;
  {
    background_file file(path);
    std::ostream out(&file);
    std::mt19937 random(5);
    // Single bytes, short pieces, pieces longer than a block, and flushes
    // between them: enough text to need more blocks than may be on their way.
    std::uniform_int_distribution<int> kind(0, 9);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<std::size_t> length(1, 3 * background_file::block_size / 2);
    while (expected.size() < 6 * background_file::block_size) {
      const int k = kind(random);
      if (k < 4) {
        const char c = static_cast<char>(byte(random));
        out.put(c);
        expected += c;
      } else if (k < 8) {
        const std::string piece = "line " + std::to_string(expected.size()) + "\n";
        out << piece;
        expected += piece;
      } else if (k == 8) {
        std::string piece(length(random), static_cast<char>(byte(random)));
        out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
        expected += piece;
      } else {
        out.flush();
      }
    }
    file.finish();
    EXPECT_TRUE(out.good());
    // Complete once finished, before the buffer is gone.
    EXPECT_EQ(read_file(path), expected);
  }
  EXPECT_EQ(read_file(path), expected);
}

TEST(BackgroundFile, EmptiesAnOlderFileEvenWhenNothingIsWritten) {
  const temp_dir dir;
  const std::string path = dir / "trace.log";
  std::ofstream(path) << "the trace of an earlier read\n";
  { background_file file(path); }
  ASSERT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(std::filesystem::file_size(path), 0u);

  background_file file(path);
  std::ostream out(&file);
  out << "new";
  file.finish();
  out << " dropped once finished";
  EXPECT_EQ(read_file(path), "new");
}

TEST(BackgroundFile, AFileThatCannotBeCreatedDropsTheTextQuietly) {
  const temp_dir dir;
  const std::string path = (dir.path() / "no such folder" / "trace.log").string();
  {
    background_file file(path);
    std::ostream out(&file);
    for (int i = 0; i < 300000; ++i) {
      out << "text for nowhere " << i << '\n';
    }
    file.finish();
  }
  EXPECT_FALSE(std::filesystem::exists(path));
  // A folder in the file's place cannot be written either.
  background_file folder(dir.path().string());
  std::ostream out(&folder);
  out << "text";
  folder.finish();
  EXPECT_TRUE(std::filesystem::is_directory(dir.path()));
}

} // namespace
