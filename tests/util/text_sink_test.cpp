// The sinks library code writes its texts to: one line per text, and the two
// defaults that batch mode prints on the terminal.
#include "util/text_sink.hpp"

#include <iostream>
#include <sstream>

#include <gtest/gtest.h>

#include "stream_recorder.hpp"

namespace {

using test_streams::stream_recorder;

// Counts the flushes that reach it.
class counting_buffer : public std::stringbuf {
public:
  int syncs = 0;

protected:
  int sync() override {
    ++syncs;
    return std::stringbuf::sync();
  }
};

TEST(LineSink, WritesEachTextAsOneLineAndFlushes) {
  counting_buffer buffer;
  std::ostream out(&buffer);
  const plx_warning_sink sink = plx_line_sink(out);
  sink("first");
  sink("");
  sink("third, with  spaces ");
  EXPECT_EQ(buffer.str(), "first\n\nthird, with  spaces \n");
  EXPECT_EQ(buffer.syncs, 3);
}

TEST(LineSink, TheDefaultsWriteOnTheirOwnTerminalStream) {
  stream_recorder err(std::cerr);
  stream_recorder out(std::cout);
  plx_warning_sink_cerr()("Warning: to the error stream");
  plx_warning_sink_cout()("reading a.plx");
  EXPECT_EQ(err.text(), "Warning: to the error stream\n");
  EXPECT_EQ(out.text(), "reading a.plx\n");
}

} // namespace
