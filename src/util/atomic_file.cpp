#include "util/atomic_file.hpp"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <sstream>
#include <system_error>

#include <fcntl.h>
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

// Creates a new, empty temporary file next to `target` under a name no other
// writer uses; returns its descriptor, or -1 with errno set.
int create_temporary(const std::string& target, std::string& temp_name) {
  // Several threads may save at once (the editor saving while a check writes).
  static std::atomic<unsigned> counter{0};
  const fs::path target_path(target);
  const fs::path folder = target_path.parent_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    // Built by appending: g++ 12 warns wrongly about `"." + string` at -O2.
    std::string name = ".";
    name += target_path.filename().string();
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

bool write_all(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) {
        continue;
      }
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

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

  std::ostringstream text;
  if (!body(text)) {
    return fail("its content was refused");
  }
  if (!text) {
    return fail("its content could not be produced");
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
  auto abandon = [&](int code) {
    ::close(fd);
    std::error_code ignored;
    fs::remove(temp_name, ignored);
    return fail(errno_text(code));
  };
  if (exists && ::fchmod(fd, existing.st_mode & 07777) != 0) {
    return abandon(errno);
  }
  if (!write_all(fd, text.str())) {
    return abandon(errno);
  }
  // Some file systems cannot sync (EINVAL); the data is then as safe as they allow.
  if (::fsync(fd) != 0 && errno != EINVAL) {
    return abandon(errno);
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
  return true;
}

} // namespace pellox
