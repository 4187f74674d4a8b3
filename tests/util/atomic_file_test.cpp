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

} // namespace
