// An output file written by a thread of its own. The text given to the stream
// buffer goes over in blocks of 1 MiB; that thread creates the file (emptying an
// old one of the same name), writes the blocks in order and closes it, while the
// caller goes on making the text.
//
// The chart reader writes a trace log several times the size of the chart as it
// parses. Written from the parser's thread, the log's writing (and, when the file
// was there before, the system's freeing of its old content) took a good part of
// a read; here another processor does it meanwhile. The file holds the same bytes
// in the same order as with a plain file stream, and, as with one, a file that
// cannot be created or written is not reported: the text is then dropped.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <streambuf>
#include <string>
#include <thread>
#include <vector>

namespace pellox {

class background_file : public std::streambuf {
public:
  static constexpr std::size_t block_size = 1 << 20;

  // Starts creating the file at once (truncating it when it exists).
  explicit background_file(const std::string& path);
  background_file(const background_file&) = delete;
  background_file& operator=(const background_file&) = delete;
  // finish().
  ~background_file() override;

  // Writes what is left and waits until the file is complete and closed (with
  // nothing written to it, when nothing was given). Once finished, further text
  // is dropped.
  void finish();

protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* text, std::streamsize count) override;
  // Hands the text given so far to the writing thread (without waiting for it).
  int sync() override;

private:
  // The writing thread's work; `fd` is -1 when the file could not be created.
  void write_blocks(int fd);
  // Hands the current block over and takes an empty one, waiting while every
  // block is on its way.
  void hand_over();
  static int open_file(const std::string& path);

  struct block {
    std::vector<char> text;
    std::size_t used;
  };

  std::string path_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<block> full_;              // to write, in order
  std::vector<std::vector<char>> free_; // written, to fill again
  std::size_t blocks_ = 1;              // made so far (the current one first); at most a few
  bool closing_ = false;
  bool finished_ = false;
  std::vector<char> current_;
  std::thread writer_;
  bool direct_ = false; // no thread could be started: the caller writes, into direct_fd_
  int direct_fd_ = -1;
};

} // namespace pellox
