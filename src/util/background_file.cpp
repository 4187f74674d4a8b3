#include "util/background_file.hpp"

#include <cerrno>
#include <cstring>
#include <new>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace pellox {

namespace {

// Blocks on their way at most: the caller waits for the file once it is that far
// ahead, so that a slow disk never holds the whole text in memory.
constexpr std::size_t most_blocks = 4;

bool write_all(int fd, const char* from, std::size_t left) {
  while (left > 0) {
    const ssize_t n = ::write(fd, from, left);
    if (n < 0) {
      if (errno == EINTR) {
        continue;
      }
      return false;
    }
    from += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

} // namespace

background_file::background_file(const std::string& path) : path_(path), current_(block_size) {
  setp(current_.data(), current_.data() + current_.size());
  try {
    writer_ = std::thread([this] { write_blocks(open_file(path_)); });
  } catch (const std::system_error&) {
    // No thread to be had: the file is written here, as the text comes.
    direct_fd_ = open_file(path_);
    direct_ = true;
  }
}

background_file::~background_file() {
  finish();
}

int background_file::open_file(const std::string& path) {
  // As a file stream opens a file for writing.
  return ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
}

void background_file::write_blocks(int fd) {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return !full_.empty() || closing_; });
    if (full_.empty()) {
      break;
    }
    block block = std::move(full_.front());
    full_.pop_front();
    lock.unlock();
    if (fd >= 0 && !write_all(fd, block.text.data(), block.used)) {
      // What follows cannot be written either: the rest is dropped.
      ::close(fd);
      fd = -1;
    }
    lock.lock();
    free_.push_back(std::move(block.text));
    changed_.notify_all();
  }
  lock.unlock();
  if (fd >= 0) {
    ::close(fd);
  }
}

void background_file::hand_over() {
  const std::size_t used = static_cast<std::size_t>(pptr() - pbase());
  if (direct_) {
    if (direct_fd_ >= 0 && used > 0 && !write_all(direct_fd_, current_.data(), used)) {
      ::close(direct_fd_);
      direct_fd_ = -1;
    }
    setp(current_.data(), current_.data() + current_.size());
    return;
  }
  std::unique_lock lock(mutex_);
  if (used > 0) {
    block full{std::move(current_), used};
    // Until a block is taken again there is no room: should taking one fail (out
    // of memory), what follows is dropped rather than written into a block on its
    // way to the file.
    setp(nullptr, nullptr);
    full_.push_back(std::move(full));
    changed_.notify_all();
  }
  if (pbase() != nullptr) {
    return;
  }
  if (free_.empty() && blocks_ < most_blocks) {
    lock.unlock();
    current_ = std::vector<char>(block_size);
    lock.lock();
    ++blocks_;
  } else {
    changed_.wait(lock, [this] { return !free_.empty(); });
    current_ = std::move(free_.back());
    free_.pop_back();
  }
  setp(current_.data(), current_.data() + current_.size());
}

void background_file::finish() {
  if (finished_) {
    return;
  }
  finished_ = true;
  const std::size_t used = static_cast<std::size_t>(pptr() - pbase());
  if (direct_) {
    if (direct_fd_ >= 0) {
      write_all(direct_fd_, current_.data(), used);
      ::close(direct_fd_);
      direct_fd_ = -1;
    }
  } else {
    {
      const std::lock_guard lock(mutex_);
      closing_ = true;
      if (used > 0) {
        try {
          full_.push_back({std::move(current_), used});
        } catch (const std::bad_alloc&) {
          // Out of memory: the last block is lost, the file is still closed.
        }
      }
      changed_.notify_all();
    }
    writer_.join();
  }
  setp(nullptr, nullptr);
}

background_file::int_type background_file::overflow(int_type c) {
  if (finished_) {
    return traits_type::eof();
  }
  hand_over();
  if (!traits_type::eq_int_type(c, traits_type::eof())) {
    if (pptr() == epptr()) {
      return traits_type::eof();
    }
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
  }
  return traits_type::not_eof(c);
}

std::streamsize background_file::xsputn(const char* text, std::streamsize count) {
  if (finished_) {
    return 0;
  }
  std::streamsize left = count;
  while (left > 0) {
    if (pptr() == epptr()) {
      hand_over();
    }
    const std::streamsize room = epptr() - pptr();
    const std::streamsize n = left < room ? left : room;
    std::memcpy(pptr(), text, static_cast<std::size_t>(n));
    pbump(static_cast<int>(n));
    text += n;
    left -= n;
  }
  return count;
}

int background_file::sync() {
  if (!finished_) {
    hand_over();
  }
  return 0;
}

} // namespace pellox
