#include "util/atomic_file.hpp"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <streambuf>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pellox {

namespace {

namespace fs = std::filesystem;

std::string errno_text(int code) {
  return std::generic_category().message(code);
}

// The file to replace: a symbolic link is followed so that the link survives and
// the file it names receives the new text.
std::string resolve_target(const std::string& path) {
  std::error_code ec;
  if (fs::is_symlink(fs::symlink_status(path, ec))) {
    const fs::path real = fs::canonical(path, ec);
    if (!ec) {
      return real.string();
    }
  }
  return path;
}

// The longest file name the folder takes (255 bytes where it cannot be asked).
std::size_t longest_name(const fs::path& folder) {
  const long limit = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
  return limit > 0 ? static_cast<std::size_t>(limit) : 255;
}

// Room a temporary name takes besides its key: ".", ".tmp.", a process id and a
// counter of up to ten digits each, and the "." between them.
constexpr std::size_t temporary_overhead = 1 + 5 + 10 + 1 + 10;

// A 64-bit FNV-1a hash: the same on every run, so that a later save finds the
// temporaries of an earlier one.
std::uint64_t stable_hash(const std::string& text) {
  std::uint64_t hash = 14695981039346656037ULL;
  for (const char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ULL;
  }
  return hash;
}

} // namespace

std::string temporary_key(const std::string& file_name, std::size_t name_max) {
  const std::size_t room = name_max > temporary_overhead ? name_max - temporary_overhead : 0;
  if (file_name.size() <= room) {
    return file_name;
  }
  // A long name keeps its start, for whoever looks at the folder, and a hash of
  // the whole of it, so that two long names never share their temporaries.
  static constexpr char hex[] = "0123456789abcdef";
  std::string suffix = "~";
  const std::uint64_t hash = stable_hash(file_name);
  for (int shift = 60; shift >= 0; shift -= 4) {
    suffix += hex[(hash >> shift) & 0xF];
  }
  const std::size_t kept = room > suffix.size() ? room - suffix.size() : 0;
  return file_name.substr(0, kept) + suffix;
}

std::optional<long> temporary_owner(const std::string& name, const std::string& key) {
  const std::string start = "." + key + ".tmp.";
  if (name.size() <= start.size() || name.compare(0, start.size(), start) != 0) {
    return std::nullopt;
  }
  const std::string rest = name.substr(start.size());
  const std::size_t dot = rest.find('.');
  const auto digits = [](const std::string& text) {
    return !text.empty() && text.size() <= 10 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  if (dot == std::string::npos || !digits(rest.substr(0, dot)) || !digits(rest.substr(dot + 1))) {
    return std::nullopt;
  }
  return std::stol(rest.substr(0, dot));
}

namespace {

// Creates a new, empty temporary file next to `target` under a name no other
// writer uses, and short enough for the folder; returns its descriptor, or -1
// with errno set.
int create_temporary(const std::string& target, std::string& temp_name) {
  // Several threads may save at once (the editor saving while a check writes).
  static std::atomic<unsigned> counter{0};
  const fs::path target_path(target);
  const fs::path folder = target_path.parent_path();
  const std::string key = temporary_key(target_path.filename().string(), longest_name(folder));
  for (int attempt = 0; attempt < 100; ++attempt) {
    // Built by appending: g++ 12 warns wrongly about `"." + string` at -O2.
    std::string name = ".";
    name += key;
    name += ".tmp.";
    name += std::to_string(::getpid());
    name += '.';
    name += std::to_string(counter.fetch_add(1));
    temp_name = folder.empty() ? name : (folder / name).string();
    const int fd = ::open(temp_name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) {
      return fd;
    }
  }
  errno = EEXIST;
  return -1;
}

// Removes what a save of `target` killed before its end left behind: regular
// files named as its temporaries are, by a process that no longer runs. Another
// program's files, and a live save's, are never touched.
void remove_stale_temporaries(const std::string& target) {
  const fs::path target_path(target);
  const fs::path folder = target_path.parent_path();
  const std::string key = temporary_key(target_path.filename().string(), longest_name(folder));
  std::error_code ec;
  fs::directory_iterator entries(folder.empty() ? fs::path(".") : folder, ec);
  for (; !ec && entries != fs::directory_iterator(); entries.increment(ec)) {
    const std::optional<long> owner = temporary_owner(entries->path().filename().string(), key);
    if (!owner || *owner == ::getpid()) {
      continue;
    }
    if (::kill(static_cast<pid_t>(*owner), 0) == 0 || errno != ESRCH) {
      continue; // still running (or not ours to ask): its save may go on
    }
    std::error_code ignored;
    if (fs::is_regular_file(fs::symlink_status(entries->path(), ignored))) {
      fs::remove(entries->path(), ignored);
    }
  }
}

// An output buffer over a file descriptor: the text goes to the file in blocks as
// it is produced, so that no file's whole text is ever held in memory. A failed
// write makes the stream bad and keeps the reason.
class descriptor_buffer : public std::streambuf {
public:
  explicit descriptor_buffer(int fd) : fd_(fd), block_(64 * 1024) {
    setp(block_.data(), block_.data() + block_.size());
  }
  descriptor_buffer(const descriptor_buffer&) = delete;
  descriptor_buffer& operator=(const descriptor_buffer&) = delete;

  // The errno of the first failed write, 0 while none failed.
  int error() const { return error_; }

protected:
  int_type overflow(int_type c) override {
    if (!drain()) {
      return traits_type::eof();
    }
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
      *pptr() = traits_type::to_char_type(c);
      pbump(1);
    }
    return traits_type::not_eof(c);
  }

  int sync() override { return drain() ? 0 : -1; }

private:
  bool drain() {
    if (error_ != 0) {
      return false;
    }
    const char* from = pbase();
    std::size_t left = static_cast<std::size_t>(pptr() - pbase());
    while (left > 0) {
      const ssize_t n = ::write(fd_, from, left);
      if (n < 0) {
        if (errno == EINTR) {
          continue;
        }
        error_ = errno;
        return false;
      }
      from += n;
      left -= static_cast<std::size_t>(n);
    }
    setp(block_.data(), block_.data() + block_.size());
    return true;
  }

  int fd_;
  int error_ = 0;
  std::vector<char> block_;
};

} // namespace

bool write_file_atomically(const std::string& path, const std::function<bool(std::ostream&)>& body,
                           std::string* why) {
  auto fail = [&](const std::string& reason) {
    if (why != nullptr) {
      *why = "cannot write \"" + path + "\": " + reason;
    }
    return false;
  };
  if (path.empty()) {
    return fail("no file name given");
  }

  const std::string target = resolve_target(path);
  struct stat existing {};
  const bool exists = ::stat(target.c_str(), &existing) == 0;
  if (exists) {
    if (S_ISDIR(existing.st_mode)) {
      return fail("it is a folder");
    }
    // A file the user made read-only is not silently replaced.
    if (::access(target.c_str(), W_OK) != 0) {
      return fail(errno_text(errno));
    }
  }

  std::string temp_name;
  const int fd = create_temporary(target, temp_name);
  if (fd < 0) {
    return fail(errno_text(errno));
  }
  auto abandon = [&](const std::string& reason) {
    ::close(fd);
    std::error_code ignored;
    fs::remove(temp_name, ignored);
    return fail(reason);
  };
  if (exists && ::fchmod(fd, existing.st_mode & 07777) != 0) {
    return abandon(errno_text(errno));
  }
  {
    descriptor_buffer buffer(fd);
    std::ostream text(&buffer);
    if (!body(text)) {
      return abandon("its content was refused");
    }
    text.flush();
    if (buffer.error() != 0) {
      return abandon(errno_text(buffer.error()));
    }
    if (!text) {
      return abandon("its content could not be produced");
    }
  }
  // Some file systems cannot sync (EINVAL); the data is then as safe as they allow.
  if (::fsync(fd) != 0 && errno != EINVAL) {
    return abandon(errno_text(errno));
  }
  if (::close(fd) != 0) {
    const int code = errno;
    std::error_code ignored;
    fs::remove(temp_name, ignored);
    return fail(errno_text(code));
  }
  std::error_code ec;
  fs::rename(temp_name, target, ec);
  if (ec) {
    std::error_code ignored;
    fs::remove(temp_name, ignored);
    return fail(ec.message());
  }
  remove_stale_temporaries(target);
  return true;
}

} // namespace pellox
