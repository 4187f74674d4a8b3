#include "util/atomic_file.hpp"

#include "temp_dir.hpp"

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_plain(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

std::set<std::string> names_in(const fs::path& folder) {
  std::set<std::string> names;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

std::function<bool(std::ostream&)> writes(const std::string& text) {
  return [text](std::ostream& out) {
    out << text;
    return true;
  };
}

TEST(WriteFileAtomically, CreatesTheFileAndLeavesNothingElse) {
  temp_dir folder;
  const std::string target = folder / "chart.plx";
  std::string why = "untouched";
  ASSERT_TRUE(pellox::write_file_atomically(target, writes("model 0\n"), &why));
  EXPECT_EQ(read_file(target), "model 0\n");
  EXPECT_EQ(names_in(folder.path()), std::set<std::string>{"chart.plx"});
  EXPECT_EQ(why, "untouched");
}

TEST(WriteFileAtomically, ReplacesAnExistingFileAndKeepsItsPermissions) {
  temp_dir folder;
  const std::string target = folder / "chart.plx";
  write_plain(target, "a much longer previous content that must vanish entirely\n");
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  ASSERT_TRUE(pellox::write_file_atomically(target, writes("new\n")));
  EXPECT_EQ(read_file(target), "new\n");
  EXPECT_EQ(fs::status(target).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(names_in(folder.path()), std::set<std::string>{"chart.plx"});
}

TEST(WriteFileAtomically, WritesThroughASymbolicLink) {
  temp_dir folder;
  const std::string real = folder / "real.plx";
  const std::string link = folder / "link.plx";
  write_plain(real, "old\n");
  fs::create_symlink(real, link);
  ASSERT_TRUE(pellox::write_file_atomically(link, writes("new\n")));
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(read_file(real), "new\n");
  EXPECT_EQ(names_in(folder.path()), (std::set<std::string>{"link.plx", "real.plx"}));
}

TEST(WriteFileAtomically, AFileInTheCurrentFolder) {
  temp_dir folder;
  const fs::path previous = fs::current_path();
  fs::current_path(folder.path());
  const bool written = pellox::write_file_atomically("here.le", writes("module here:\n"));
  fs::current_path(previous);
  ASSERT_TRUE(written);
  EXPECT_EQ(read_file(folder / "here.le"), "module here:\n");
  EXPECT_EQ(names_in(folder.path()), std::set<std::string>{"here.le"});
}

TEST(WriteFileAtomically, TextGoesToTheTemporaryFileWhileItIsProduced) {
  // A large text is not held in memory: while the body still writes, most of it
  // already lies in the temporary file, and the target keeps its old text.
  temp_dir folder;
  const fs::path target = folder / "big.fig";
  write_plain(target, "old\n");
  const std::string line(1000, 'x');
  std::uintmax_t seen_while_writing = 0;
  std::string target_while_writing;
  const bool written = pellox::write_file_atomically(target, [&](std::ostream& out) {
    for (int i = 0; i < 1000; ++i) {
      out << line << '\n';
    }
    for (const auto& entry : fs::directory_iterator(folder.path())) {
      if (entry.path() != target) {
        seen_while_writing = entry.file_size();
      }
    }
    target_while_writing = read_file(target);
    out << "end\n";
    return true;
  });
  ASSERT_TRUE(written);
  EXPECT_GE(seen_while_writing, 900u * 1001u);
  EXPECT_EQ(target_while_writing, "old\n");
  EXPECT_EQ(read_file(target).size(), 1000u * 1001u + 4u);
  EXPECT_EQ(names_in(folder.path()), std::set<std::string>{"big.fig"});
}

// The failures below must leave the previous file as it was, no temporary file,
// and a reason that names the file.
struct failure_case {
  const char* name;
  std::function<std::string(const temp_dir&)> prepare; // returns the target
  std::function<bool(std::ostream&)> body;
};

void expect_failure_leaves_everything(const failure_case& c) {
  SCOPED_TRACE(c.name);
  temp_dir folder;
  const std::string target = c.prepare(folder);
  std::error_code ec;
  const bool existed = fs::is_regular_file(target, ec);
  const std::string before = existed ? read_file(target) : "";
  const std::set<std::string> names_before = names_in(folder.path());

  std::string why;
  EXPECT_FALSE(pellox::write_file_atomically(target, c.body, &why));
  EXPECT_NE(why.find(target), std::string::npos) << why;
  EXPECT_EQ(why.find('\n'), std::string::npos) << why;
  if (existed) {
    EXPECT_EQ(read_file(target), before);
  }
  EXPECT_EQ(names_in(folder.path()), names_before);
}

TEST(WriteFileAtomically, FailuresLeaveTheOldFileAndNoTemporary) {
  const failure_case cases[] = {
      {"missing folder", [](const temp_dir& f) { return f / "no/such/folder/chart.plx"; },
       writes("x")},
      {"folder is a file",
       [](const temp_dir& f) {
         write_plain(f / "plain", "I am a file\n");
         return f / "plain/chart.plx";
       },
       writes("x")},
      {"target is a folder",
       [](const temp_dir& f) {
         fs::create_directory(f / "chart.plx");
         return f / "chart.plx";
       },
       writes("x")},
      {"content refused",
       [](const temp_dir& f) {
         write_plain(f / "chart.plx", "old\n");
         return f / "chart.plx";
       },
       [](std::ostream& out) {
         out << "half of it";
         return false;
       }},
      {"stream failed",
       [](const temp_dir& f) {
         write_plain(f / "chart.plx", "old\n");
         return f / "chart.plx";
       },
       [](std::ostream& out) {
         out << "half of it";
         out.setstate(std::ios::badbit);
         return true;
       }},
  };
  for (const auto& c : cases) {
    expect_failure_leaves_everything(c);
  }
}

TEST(WriteFileAtomically, EmptyNameIsRefused) {
  std::string why;
  EXPECT_FALSE(pellox::write_file_atomically("", writes("x"), &why));
  EXPECT_FALSE(why.empty());
}

// Permission checks do not apply to the super-user: such a test then runs its body
// in a child process that gave up its rights, and the child's exit status tells
// whether every expectation held.
bool run_without_privileges(const std::function<bool()>& body) {
  if (::geteuid() != 0) {
    return body();
  }
  const pid_t child = ::fork();
  if (child == 0) {
    const bool ok = ::setgid(65534) == 0 && ::setuid(65534) == 0 && body();
    ::_exit(ok ? 0 : 1);
  }
  int status = 0;
  if (child < 0 || ::waitpid(child, &status, 0) != child) {
    return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Runs `attempt` on a target that holds "old\n" in a folder the writer may read;
// `lock` takes the write right away from the folder or the file.
void expect_refused_without_rights(const std::function<void(const temp_dir&)>& lock) {
  temp_dir folder;
  // Another user must be able to reach the folder when the test drops privileges.
  fs::permissions(folder.path(), fs::perms::owner_all | fs::perms::group_read |
                                     fs::perms::group_exec | fs::perms::others_read |
                                     fs::perms::others_exec);
  const std::string target = folder / "chart.plx";
  write_plain(target, "old\n");
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::others_read);
  lock(folder);
  const std::set<std::string> names_before = names_in(folder.path());

  const bool refused = run_without_privileges([&] {
    std::string why;
    const bool written = pellox::write_file_atomically(target, writes("new\n"), &why);
    return !written && why.find(target) != std::string::npos;
  });
  EXPECT_TRUE(refused);
  EXPECT_EQ(read_file(target), "old\n");
  EXPECT_EQ(names_in(folder.path()), names_before);
}

TEST(WriteFileAtomically, UnwritableFolderLeavesTheOldFile) {
  expect_refused_without_rights([](const temp_dir& f) {
    fs::permissions(f.path(), fs::perms::owner_write | fs::perms::group_write,
                    fs::perm_options::remove);
  });
}

TEST(WriteFileAtomically, ReadOnlyFileIsNotReplaced) {
  expect_refused_without_rights([](const temp_dir& f) {
    fs::permissions(f / "chart.plx",
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // The folder itself stays open to everyone: only the file's own rights refuse.
    fs::permissions(f.path(), fs::perms::all);
  });
}

// A name as long as the folder allows, and one byte shorter: the temporary name
// still fits, and nothing else is left.
TEST(WriteFileAtomically, TheLongestLegalNamesAreWritten) {
  for (const std::size_t length : {254u, 255u}) {
    SCOPED_TRACE(length);
    temp_dir folder;
    const std::string name = std::string(length - 4, 'n') + ".plx";
    const std::string target = folder / name;
    std::string why;
    ASSERT_TRUE(pellox::write_file_atomically(target, writes("model 0\n"), &why)) << why;
    EXPECT_EQ(read_file(target), "model 0\n");
    EXPECT_EQ(names_in(folder.path()), std::set<std::string>{name});
  }
}

TEST(WriteFileAtomically, TemporaryKeysFitAndNeverMix) {
  EXPECT_EQ(pellox::temporary_key("chart.plx", 255), "chart.plx");
  const std::string a = std::string(250, 'a') + ".plx";
  const std::string b = std::string(250, 'a') + ".PLX";
  const std::string key_a = pellox::temporary_key(a, 255);
  EXPECT_LE(1 + key_a.size() + 5 + 10 + 1 + 10, 255u);
  EXPECT_EQ(key_a.substr(0, 200), a.substr(0, 200)) << "a long name keeps its start";
  EXPECT_NE(key_a, pellox::temporary_key(b, 255));
  EXPECT_EQ(key_a, pellox::temporary_key(a, 255)) << "the same on every save";
  // What counts as a temporary of a key: nothing but its exact shape.
  const std::string key = "chart.plx";
  EXPECT_EQ(pellox::temporary_owner(".chart.plx.tmp.4242.7", key), 4242);
  for (const char* other : {"chart.plx.tmp.4242.7", ".chart.plx.tmp.4242", ".chart.plx.tmp.42x.7",
                            ".chart.plx.tmp.4242.7.bak", ".chart.plx.tmp..7",
                            ".chart.plx.tmp.4242.", ".chart.plx.tmp.12345678901.1",
                            ".other.plx.tmp.4242.7", ".chart.plx.tmp.-1.7", ".chart.plx"}) {
    EXPECT_EQ(pellox::temporary_owner(other, key), std::nullopt) << other;
  }
}

// The id of a process that has ended (and been waited for).
pid_t ended_process() {
  const pid_t child = ::fork();
  if (child == 0) {
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return child;
}

// A save killed in its middle leaves its temporary file; the next save of the
// same file removes it, and only it: not another file's, not a live process's,
// not anything of another shape.
TEST(WriteFileAtomically, TheNextSaveRemovesWhatAKilledSaveLeft) {
  for (const std::string& name : {std::string("chart.plx"), std::string(250, 'k') + ".plx"}) {
    SCOPED_TRACE(name.size());
    temp_dir folder;
    const std::string target = folder / name;
    write_plain(target, "old\n");
    const pid_t child = ::fork();
    if (child == 0) {
      pellox::write_file_atomically(target, [](std::ostream& out) {
        out << "half" << std::flush;
        ::raise(SIGKILL);
        return true;
      });
      ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    std::set<std::string> left = names_in(folder.path());
    ASSERT_EQ(left.size(), 2u) << "the killed save left its temporary";
    EXPECT_EQ(read_file(target), "old\n");

    const std::string key = pellox::temporary_key(name, 255);
    const std::string dead = std::to_string(ended_process());
    const std::set<std::string> kept = {
        "." + key + ".tmp." + std::to_string(::getpid()) + ".999", // this process's own
        "." + key + ".tmp.1.3",                                    // a running process's
        ".other.plx.tmp." + dead + ".1",                           // another file's
        "." + key + ".tmp." + dead + ".1.bak",                     // another shape
        key + ".tmp." + dead + ".2",
    };
    for (const std::string& file : kept) {
      write_plain(folder / file, "x");
    }
    fs::create_directory(folder / ("." + key + ".tmp." + dead + ".5")); // a folder
    std::string why;
    ASSERT_TRUE(pellox::write_file_atomically(target, writes("new\n"), &why)) << why;
    EXPECT_EQ(read_file(target), "new\n");
    std::set<std::string> expected = kept;
    expected.insert(name);
    expected.insert("." + key + ".tmp." + dead + ".5");
    EXPECT_EQ(names_in(folder.path()), expected);
  }
}

} // namespace
