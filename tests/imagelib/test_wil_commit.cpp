// Putting a rewrite in place: a refused rename undoes the commit, a reader that cannot
// finish an interrupted one shows nothing, and a folder that takes no lock file still
// keeps two writers apart.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <string>

#include "ImportRange.h"
#include "LibraryBuilder.h"
#include "LibraryChecks.h"
#include "OrdinaryUser.h"
#include "ScratchMount.h"
#include "TempDir.h"
#include "mywil.h"

using namespace imagelib;
using namespace fixtures;

namespace {

// Sets or clears the immutable flag; false where the file system has none.
bool SetImmutable(const fs::path& file, bool on) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  int flags = 0;
  bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
  ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  ::close(fd);
  return ok;
}

class CommitTest : public TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    fs::permissions(dir, fs::perms::all);  // an ordinary user may pass through
    lib = dir / "lib.wil";
  }
  void Snapshot() {
    data = ReadFile(lib);
    index = ReadFile(lib.parent_path() / "lib.WIX");
    entries = Fingerprints(lib);
  }
  // The library as it was, and nothing of the rewrite left beside it.
  void ExpectUnchanged(const fs::path& folder) {
    EXPECT_EQ(ReadFile(folder / "lib.wil"), data);
    EXPECT_EQ(ReadFile(folder / "lib.WIX"), index);
    EXPECT_EQ(Fingerprints(folder / "lib.wil"), entries);
    for (const auto& f : fs::directory_iterator(folder)) {
      EXPECT_EQ(f.path().filename().string().find("rewrite"), std::string::npos) << f.path();
    }
  }
  // Removes entry 0 as `TWIL` does for every writer: 0 done, 1 refused with the commit
  // undone, 2 refused otherwise.
  static int RemoveFirst(const fs::path& file) {
    TWIL wil;
    wil.FileName = file.string();
    wil.Open();
    const libedit::ImportResult r = libedit::RemoveRange(wil, 0, 0);
    if (r.ok) return 0;
    return r.error.Text().find("the change was undone and the files are as they were") != std::string::npos ? 1 : 2;
  }

  fs::path lib;
  std::vector<uint8_t> data, index;
  std::vector<uint64_t> entries;
};

// A user may write an index that another owns, but not give a new index that owner: the
// rewrite is refused before anything is changed, instead of taking the index for the user.
TEST_F(CommitTest, AnIndexOfAnotherOwnerIsRefusedBeforeAnyChange) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to give the files to two owners";
  // A shared folder with the sticky bit: the user owns the data file, root the index, so
  // the index may be written but not renamed over.
  const fs::path shared = dir / "shared";
  fs::create_directories(shared);
  fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
  lib = shared / "lib.wil";
  WriteShadedLibrary(lib, 5, 16);
  ASSERT_EQ(::chown(lib.c_str(), kNobody, kNobody), 0);
  fs::permissions(shared / "lib.WIX", fs::perms(0666));
  Snapshot();
  EXPECT_EQ(AsOrdinaryUser([&] {
              TWIL wil;
              wil.FileName = lib.string();
              wil.Open();
              const libedit::ImportResult r = libedit::RemoveRange(wil, 0, 0);
              return !r.ok && r.error.Text().find("Cannot give the new file the owner") !=
                                  std::string::npos;
            }),
            true);
  ExpectUnchanged(shared);
  EXPECT_EQ(fs::status(shared / "lib.WIX").permissions(), fs::perms(0666));
}

TEST_F(CommitTest, AnImmutableIndexUndoesTheCommit) {
  WriteShadedLibrary(lib, 5, 16);
  Snapshot();
  if (!SetImmutable(dir / "lib.WIX", true)) GTEST_SKIP() << "no immutable files here";
  const int result = RemoveFirst(lib);
  SetImmutable(dir / "lib.WIX", false);
  EXPECT_EQ(result, 1);
  ExpectUnchanged(dir);
}

// Killed between its two renames, a rewrite leaves the new data with the old index. A
// reader that may not finish it (a read-only medium) shows no library rather than a mix.
TEST_F(CommitTest, AReaderThatCannotFinishAnInterruptedCommitShowsNoMix) {
  const fs::path medium = dir / "medium";
  ScratchMount disk(medium, "4m");
  if (!disk.Mounted()) GTEST_SKIP() << "cannot mount a tmpfs here: " << disk.Error();
  lib = medium / "lib.wil";
  WriteShadedLibrary(lib, 5, 16);
  const auto oldIndex = ReadFile(medium / "lib.WIX");
  ASSERT_EQ(RemoveFirst(lib), 0);
  const auto newIndex = ReadFile(medium / "lib.WIX");
  WriteFile(medium / "lib.WIX", oldIndex);
  WriteFile(medium / "lib.wil.rewrite-index-1", newIndex);
  const std::string marker = "lib.wil.rewrite-data-1\nlib.wil\nlib.wil.rewrite-index-1\nlib.WIX\n";
  WriteFile(medium / "lib.wil.rewrite-commit", std::vector<uint8_t>(marker.begin(), marker.end()));
  ASSERT_TRUE(disk.MakeReadOnly());

  TWIL wil;
  std::string warning;
  wil.OnWarning = [&](const filesafe::Message& text) { warning = text.Text(); };
  wil.FileName = lib.string();
  wil.Open();
  EXPECT_FALSE(wil.IsOpen());
  EXPECT_NE(warning.find("was interrupted"), std::string::npos) << warning;
}

// In a folder the user may not write to, no lock file can be made; the library's own data
// file is then the lock, which every writer takes too.
TEST_F(CommitTest, WithoutALockFileTheDataFileKeepsWritersApart) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to make a folder the user cannot write";
  const fs::path locked = dir / "locked";
  fs::create_directories(locked);
  lib = locked / "lib.wil";
  WriteShadedLibrary(lib, 3, 16);
  for (const char* name : {"lib.wil", "lib.WIX"}) {
    ASSERT_EQ(::chown((locked / name).c_str(), kNobody, kNobody), 0);
  }
  fs::permissions(locked, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
  int toParent[2], toChild[2];
  ASSERT_EQ(::pipe(toParent), 0);
  ASSERT_EQ(::pipe(toChild), 0);
  const pid_t child = fork();
  if (child == 0) {
    if (setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(126);
    int result = 0;
    {
      const LibraryLock held = LibraryLock::Acquire(lib);
      if (LibraryLock::TryAcquire(lib)) result = 1;  // a second writer got in
      char c = 'h';
      if (::write(toParent[1], &c, 1) != 1 || ::read(toChild[0], &c, 1) != 1) result = 2;
    }
    // Alone, it writes in place as the folder allows.
    TWIL wil;
    wil.FileName = lib.string();
    wil.Open();
    if (!wil.AppendEmpty()) result = 3;
    _exit(result);
  }
  char c = 0;
  ASSERT_EQ(::read(toParent[0], &c, 1), 1);
  EXPECT_FALSE(LibraryLock::TryAcquire(lib)) << "a writer that can make the lock file got in";
  ASSERT_EQ(::write(toChild[1], &c, 1), 1);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  TWIL wil;
  wil.FileName = lib.string();
  wil.Open();
  EXPECT_EQ(wil.ImageCount, 4);
}

}  // namespace

// Where the file system shares blocks between files, a range edit shares the blocks it does
// not change: the library reads back as the same edit does on a plain file system, and the
// disk takes little more than the bytes that changed.
TEST_F(CommitTest, RangeEditsShareTheBlocksTheyDoNotChange) {
  ReflinkMount xfs(dir / "xfs");
  if (!xfs.Mounted()) GTEST_SKIP() << xfs.Error();
  const fs::path plain = dir / "plain";
  fs::create_directories(plain);
  for (const fs::path& folder : {plain, dir / "xfs"}) {
    WriteShadedLibrary(folder / "lib.wil", 4000, 32);  // 4 MB of 1 KiB sprites
  }
  const auto used = [&] {
    struct statvfs st {};
    ::statvfs((dir / "xfs").c_str(), &st);
    return uint64_t(st.f_blocks - st.f_bfree) * st.f_frsize;
  };
  // A snapshot sharing the old file's blocks keeps them in use after the edit, so what the
  // disk takes then is what the new library does not share.
  const fs::path old = dir / "xfs" / "lib.wil";
  ASSERT_EQ(
      std::system(
          ("cp --reflink=always '" + old.string() + "' '" + old.string() + ".snapshot'").c_str()),
      0);
  ::sync();
  const uint64_t before = used();
  for (const fs::path& folder : {plain, dir / "xfs"}) {
    TWIL wil;
    wil.FileName = (folder / "lib.wil").string();
    wil.Open();
    // The tail moves by 100 records of 1,032 bytes: not a whole number of blocks.
    ASSERT_TRUE(libedit::RemoveRange(wil, 1000, 1099).ok);
    ASSERT_TRUE(libedit::RemoveRange(wil, 0, 9).ok);
  }
  ::sync();
  EXPECT_EQ(Fingerprints(dir / "xfs" / "lib.wil"), Fingerprints(plain / "lib.wil"));
  EXPECT_EQ(Fingerprints(plain / "lib.wil").size(), 3890u);
  EXPECT_LT(used(), before + 256 * 1024) << "the unchanged blocks were copied, not shared";
}

// A rewrite of a large library lets the system drop the old data file from memory while it
// commits: the new library reads right, and a program still holding the old file reads all
// of its bytes, even those written so recently that they were not on the disk yet.
TEST_F(CommitTest, ALargeLibraryDroppedFromMemoryLosesNoByte) {
  WriteShadedLibrary(lib, 17000, 64);  // about 70 MB, just written
  Snapshot();
  ASSERT_GT(data.size(), size_t(64) << 20);
  const int held = ::open(lib.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  {
    TWIL wil;
    wil.FileName = lib.string();
    wil.Open();
    ASSERT_TRUE(libedit::RemoveRange(wil, 0, 9).ok);
  }
  EXPECT_EQ(Fingerprints(lib), std::vector<uint64_t>(entries.begin() + 10, entries.end()));
  std::vector<uint8_t> old(data.size() + 1);
  size_t got = 0;
  for (ssize_t n; (n = ::pread(held, old.data() + got, old.size() - got, off_t(got))) > 0;)
    got += size_t(n);
  ::close(held);
  old.resize(got);
  EXPECT_TRUE(old == data) << "the old file reads " << got << " bytes, not as written";
}
