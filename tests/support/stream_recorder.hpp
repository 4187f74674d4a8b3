// What a standard stream receives while a recorder lives. Library code speaks
// through sinks, and tests give it recording sinks; this serves only the tests of
// the terminal defaults themselves (the sinks that batch mode keeps on std::cerr
// and std::cout), which have nothing else to record.
#pragma once

#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>

namespace test_streams {

class stream_recorder {
public:
  explicit stream_recorder(std::ostream& stream)
      : stream_(stream), kept_(stream.rdbuf(text_.rdbuf())) {}
  // Gives the stream its own buffer back.
  ~stream_recorder() { stream_.rdbuf(kept_); }
  stream_recorder(const stream_recorder&) = delete;
  stream_recorder& operator=(const stream_recorder&) = delete;

  std::string text() const { return text_.str(); }

private:
  std::ostream& stream_;
  std::ostringstream text_;
  std::streambuf* kept_;
};

} // namespace test_streams
