// Saving over a file does what an in-place save does and no more: files the user may not
// write are refused, links are written through, and mode, owner and hard links are kept.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "LibraryBuilder.h"
#include "OrdinaryUser.h"
#include "Replace.h"
#include "ReplaceQueue.h"
#include "TempDir.h"

using namespace fixtures;

namespace {

const std::vector<uint8_t> kOld = {'o', 'l', 'd', '!'};
const std::vector<uint8_t> kNew = {'n', 'e', 'w', ' ', 'b', 'y', 't', 'e', 's'};

enum class Outcome { Written, Refused, Failed };

// Runs `save` as an ordinary user and tells how it ended.
Outcome SaveAsOrdinaryUser(const std::function<void()>& save) {
  const int result = AsOrdinaryUser([&] {
    try {
      save();
      return int(Outcome::Written);
    } catch (const std::runtime_error& e) {
      return int(std::string(e.what()).starts_with("Cannot create file") ? Outcome::Refused
                                                                         : Outcome::Failed);
    }
  });
  return result <= 2 ? Outcome(result) : Outcome::Failed;
}

struct stat Stat(const fs::path& p) {
  struct stat st {};
  ::lstat(p.c_str(), &st);
  return st;
}

class SafeReplaceTest : public TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    fs::permissions(dir, fs::perms::all);  // an ordinary user may make files here
  }
  fs::path File(const char* name, mode_t mode, uid_t owner = 0) {
    const fs::path p = dir / name;
    WriteFile(p, kOld);
    ::chmod(p.c_str(), mode);
    if (geteuid() == 0) {
      EXPECT_EQ(::chown(p.c_str(), owner, owner), 0);
    }
    return p;
  }
};

}  // namespace

TEST_F(SafeReplaceTest, WritesAsAnInPlaceSaveWouldAndKeepsWhatTheFileIs) {
  // A private file stays private; a new file is made.
  const fs::path own = File("own.bmp", 0600);
  filesafe::ReplaceFileContents(own, kNew);
  EXPECT_EQ(ReadFile(own), kNew);
  EXPECT_EQ(Stat(own).st_mode & 07777, 0600u);
  filesafe::ReplaceFileContents(dir / "new.bmp", kNew);
  EXPECT_EQ(ReadFile(dir / "new.bmp"), kNew);

  // A link is written through: it stays a link and its target takes the bytes.
  const fs::path target = File("target.bmp", 0644);
  fs::create_symlink("target.bmp", dir / "link.bmp");
  filesafe::ReplaceFileContents(dir / "link.bmp", kNew);
  EXPECT_TRUE(fs::is_symlink(dir / "link.bmp"));
  EXPECT_EQ(ReadFile(target), kNew);

  // Hard-linked twins both see the new picture.
  const fs::path twin = File("twin.bmp", 0644);
  fs::create_hard_link(twin, dir / "twin2.bmp");
  filesafe::ReplaceFileContents(twin, kNew);
  EXPECT_EQ(ReadFile(dir / "twin2.bmp"), kNew);
  EXPECT_EQ(Stat(twin).st_nlink, 2u);

  // Nothing of the work is left beside the files.
  for (const auto& f : fs::directory_iterator(dir)) {
    EXPECT_EQ(f.path().filename().string().find("saving"), std::string::npos) << f.path();
  }
}

TEST_F(SafeReplaceTest, AnOrdinaryUserNeverReplacesWhatTheyMayNotWrite) {
  if (geteuid() == 0 && ::access(dir.c_str(), W_OK) != 0) GTEST_SKIP();
  struct Case {
    const char* name;
    mode_t mode;
    uid_t owner;
    Outcome outcome;
    uid_t ownerAfter;
  };
  const uid_t me = geteuid() == 0 ? kNobody : geteuid();
  const uid_t other = geteuid() == 0 ? 0 : kNobody;
  for (const Case c : {
           Case{"others-read-only.bmp", 0444, other, Outcome::Refused, other},
           Case{"others-private.bmp", 0600, other, Outcome::Refused, other},
           // Writable by all: written, and still the owner's file with its mode.
           Case{"others-shared.bmp", 0666, other, Outcome::Written, other},
           Case{"mine.bmp", 0640, me, Outcome::Written, me},
       }) {
    SCOPED_TRACE(c.name);
    if (geteuid() != 0 && c.owner != me) continue;  // cannot make another's file here
    const fs::path p = File(c.name, c.mode, c.owner);
    EXPECT_EQ(SaveAsOrdinaryUser([&] { filesafe::ReplaceFileContents(p, kNew); }), c.outcome);
    EXPECT_EQ(ReadFile(p), c.outcome == Outcome::Written ? kNew : kOld);
    EXPECT_EQ(Stat(p).st_uid, c.ownerAfter);
    EXPECT_EQ(Stat(p).st_mode & 07777, c.mode);
  }
}

namespace {

std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

}  // namespace

// A batch changes nothing a reader sees until it is flushed; then every file is new, new files
// included, and nothing else is left. A batch dropped unflushed leaves every file as it was.
TEST_F(SafeReplaceTest, ABatchReplacesItsFilesWhenFlushedAndNotBefore) {
  for (const bool flushed : {true, false}) {
    SCOPED_TRACE(flushed ? "flushed" : "dropped");
    const fs::path a = File("a.bmp", 0644), b = File("b.bmp", 0600);
    fs::remove(dir / "c.bmp");
    {
      filesafe::ReplaceBatch batch;
      for (const fs::path& p : {a, b, dir / "c.bmp"}) batch.Add(p, kNew);
      EXPECT_EQ(batch.Pending(), 3u);
      EXPECT_EQ(ReadFile(a), kOld);
      EXPECT_FALSE(fs::exists(dir / "c.bmp"));
      if (flushed) {
        for (const filesafe::Message& m : batch.Flush()) EXPECT_TRUE(m.empty()) << m;
      }
    }
    for (const fs::path& p : {a, b}) EXPECT_EQ(ReadFile(p), flushed ? kNew : kOld);
    EXPECT_EQ(fs::exists(dir / "c.bmp"), flushed);
    EXPECT_EQ(Stat(b).st_mode & 07777, 0600u);
    if (flushed) {
      const mode_t mask = ::umask(0);
      ::umask(mask);
      EXPECT_EQ(Stat(dir / "c.bmp").st_mode & 07777, 0666u & ~mask) << "what any new file gets";
      EXPECT_EQ(Stat(dir / "c.bmp").st_nlink, 1u);
    }
    EXPECT_EQ(Names(dir).size(), flushed ? 3u : 2u) << "no new file left beside them";
  }
}

// A new file whose name another program takes before the batch is flushed replaces that
// program's file, as a save over it would.
TEST_F(SafeReplaceTest, ANewFileReplacesOneMadeUnderItsNameMeanwhile) {
  const fs::path c = dir / "c.bmp";
  fs::remove(c);
  filesafe::ReplaceBatch batch;
  batch.Add(c, kNew);
  WriteFile(c, kOld);
  const std::vector<filesafe::Message> outcome = batch.Flush();
  ASSERT_EQ(outcome.size(), 1u);
  EXPECT_TRUE(outcome[0].empty()) << outcome[0];
  EXPECT_EQ(ReadFile(c), kNew);
  EXPECT_EQ(Names(dir), (std::set<std::string>{"c.bmp"}));
}

// A file that cannot take its new contents when the batch is flushed stops the batch there:
// the files before it are replaced, it and the ones after it stay as they were, each named.
TEST_F(SafeReplaceTest, ABatchStopsAtTheFirstFileThatFails) {
  const fs::path a = File("a.bmp", 0644), c = File("c.bmp", 0644);
  const fs::path b = dir / "b.bmp";
  filesafe::ReplaceBatch batch;
  batch.Add(a, kNew);
  batch.Add(b, kNew);
  batch.Add(c, kNew);
  // b becomes a folder with something in it: the rename over it fails.
  fs::create_directories(b / "inside");
  std::vector<std::string> outcome;
  for (const filesafe::Message& m : batch.Flush()) outcome.push_back(m.Text());
  ASSERT_EQ(outcome.size(), 3u);
  EXPECT_EQ(outcome[0], "");
  EXPECT_TRUE(outcome[1].starts_with("Cannot create file \"" + b.string() + "\"")) << outcome[1];
  EXPECT_NE(outcome[2].find("Not saved: the save of \"" + b.string() + "\" before it failed"),
            std::string::npos)
      << outcome[2];
  EXPECT_EQ(ReadFile(a), kNew);
  EXPECT_EQ(ReadFile(c), kOld);
  EXPECT_EQ(Names(dir), (std::set<std::string>{"a.bmp", "b.bmp", "c.bmp"}));
}

namespace {

std::vector<uint8_t> Contents(int i, size_t size) {
  std::vector<uint8_t> bytes(size);
  for (size_t k = 0; k < size; ++k) bytes[k] = uint8_t(i * 31 + k);
  return bytes;
}

// `count` files "f<i>.bmp" in `dir`, each with Contents(i, size).
std::vector<fs::path> NumberedFiles(const fs::path& dir, int count, size_t size) {
  std::vector<fs::path> files;
  for (int i = 0; i < count; ++i) {
    files.push_back(dir / ("f" + std::to_string(i) + ".bmp"));
    WriteFile(files.back(), Contents(i, size));
  }
  return files;
}

}  // namespace

// A queue of many saves: each file ends with its new contents and its own permissions, each
// save is told once, in order, and nothing is left beside the files.
TEST_F(SafeReplaceTest, AQueuePutsEveryFileInPlaceInOrderAndLeavesNothingBeside) {
  constexpr int kFiles = 120;
  for (int i = 0; i < kFiles; ++i) {
    const fs::path p = dir / ("f" + std::to_string(i) + ".bmp");
    WriteFile(p, Contents(i, 300 + 7 * i));
    ::chmod(p.c_str(), i % 3 ? 0644 : 0600);
  }
  std::vector<int> told;
  {
    filesafe::ReplaceQueue queue(16, 1 << 20);
    for (int i = 0; i < kFiles; ++i) {
      queue.Add(dir / ("f" + std::to_string(i) + ".bmp"), Contents(i + 1000, i % 2 ? 100 : 2000),
                [&told, i](const filesafe::Message& error) {
                  EXPECT_TRUE(error.empty()) << error.Text();
                  told.push_back(i);
                });
    }
    queue.Finish();
    std::vector<int> inOrder(kFiles);
    for (int i = 0; i < kFiles; ++i) inOrder[i] = i;
    EXPECT_EQ(told, inOrder);
    EXPECT_EQ(Names(dir).size(), size_t(kFiles)) << "nothing left beside the files";
  }
  for (int i = 0; i < kFiles; ++i) {
    const fs::path p = dir / ("f" + std::to_string(i) + ".bmp");
    EXPECT_EQ(ReadFile(p), Contents(i + 1000, i % 2 ? 100 : 2000)) << p;
    EXPECT_EQ(Stat(p).st_mode & 07777, i % 3 ? 0644u : 0600u) << p;
  }
}

// Batches are put on the disk while the ones before them are put in place: files saved again
// in each next batch end with their last contents.
TEST_F(SafeReplaceTest, AFileSavedAgainInTheNextBatchEndsWithItsLastContents) {
  constexpr int kFiles = 4, kRounds = 12;
  for (int f = 0; f < kFiles; ++f) WriteFile(dir / ("f" + std::to_string(f)), Contents(f, 50));
  int told = 0;
  {
    filesafe::ReplaceQueue queue(kFiles, 1 << 20);  // a batch a round
    for (int round = 0; round < kRounds; ++round) {
      for (int f = 0; f < kFiles; ++f) {
        queue.Add(dir / ("f" + std::to_string(f)), Contents(100 * round + f, 100 + 37 * round),
                  [&told, round, f](const filesafe::Message& error) {
                    EXPECT_TRUE(error.empty()) << error.Text();
                    EXPECT_EQ(told++, round * kFiles + f) << "told in the order of the saves";
                  });
      }
    }
    queue.Finish();
  }
  EXPECT_EQ(told, kFiles * kRounds);
  for (int f = 0; f < kFiles; ++f) {
    EXPECT_EQ(ReadFile(dir / ("f" + std::to_string(f))),
              Contents(100 * (kRounds - 1) + f, 100 + 37 * (kRounds - 1)));
  }
  EXPECT_EQ(Names(dir).size(), size_t(kFiles)) << "nothing left beside the files";
}

// A file with a second name is written in place at once, and still told in its turn: once,
// after the files added before it.
TEST_F(SafeReplaceTest, AFileWrittenInPlaceIsToldInItsTurn) {
  constexpr int kFiles = 6;
  const std::vector<fs::path> files = NumberedFiles(dir, kFiles, 200);
  const fs::path second = dir / "second name";
  fs::create_hard_link(files[2], second);
  for (const size_t batchFiles : {size_t(4), size_t(kFiles)}) {
    SCOPED_TRACE(batchFiles);
    std::vector<int> told;
    filesafe::ReplaceQueue queue(batchFiles, 1 << 20);
    for (int i = 0; i < kFiles; ++i) {
      queue.Add(files[i], Contents(i + int(batchFiles) * 100, 90), [&told, i](auto& error) {
        EXPECT_TRUE(error.empty()) << error.Text();
        told.push_back(i);
      });
    }
    queue.Finish();
    EXPECT_EQ(told, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    for (int i = 0; i < kFiles; ++i) {
      EXPECT_EQ(ReadFile(files[i]), Contents(i + int(batchFiles) * 100, 90));
    }
    EXPECT_EQ(ReadFile(second), ReadFile(files[2]));
    EXPECT_EQ(Stat(second).st_nlink, 2u);
    EXPECT_EQ(Names(dir).size(), size_t(kFiles + 1));
  }
}

// An old file that another program still reads, or that carries attributes of its own (an
// access list), is never written over: the reader goes on reading the old contents.
TEST_F(SafeReplaceTest, AQueueNeverWritesOverAnOldFileThatIsOpenOrCarriesAttributes) {
  constexpr int kFiles = 40;
  const std::vector<fs::path> files = NumberedFiles(dir, kFiles, 500);
  // Readers of the first batch's old files, one a descriptor, one a mapping only.
  const int reader = ::open(files[1].c_str(), O_RDONLY);
  ASSERT_GE(reader, 0);
  const int mapped = ::open(files[2].c_str(), O_RDONLY);
  void* map = ::mmap(nullptr, 500, PROT_READ, MAP_SHARED, mapped, 0);
  ASSERT_NE(map, MAP_FAILED);
  ::close(mapped);
  const bool hasAttribute = ::setxattr(files[3].c_str(), "user.note", "x", 1, 0) == 0;
  {
    filesafe::ReplaceQueue queue(8, 1 << 20);
    for (int i = 0; i < kFiles; ++i) queue.Add(files[i], Contents(i + 1000, 300), [](auto&) {});
    queue.Finish();
  }
  std::vector<uint8_t> seen(500);
  EXPECT_EQ(::pread(reader, seen.data(), seen.size(), 0), 500);
  EXPECT_EQ(seen, Contents(1, 500));
  EXPECT_EQ(std::vector<uint8_t>(static_cast<uint8_t*>(map), static_cast<uint8_t*>(map) + 500),
            Contents(2, 500));
  ::munmap(map, 500);
  ::close(reader);
  for (int i = 0; i < kFiles; ++i) {
    EXPECT_EQ(ReadFile(files[i]), Contents(i + 1000, 300));
    if (hasAttribute) {
      EXPECT_EQ(::getxattr(files[i].c_str(), "user.note", nullptr, 0), i == 3 ? 1 : -1)
          << files[i] << ": an attribute is kept where it was, and given to no other file";
    }
  }
  EXPECT_EQ(Names(dir).size(), size_t(kFiles));
}

namespace {

// An access list as the kernel keeps it (what `setfacl -m u:USER:rw` on a file of mode 640
// writes): the owner rw, `user` rw, the owning group r, a mask rw, others nothing.
std::string AccessListWith(uid_t user) {
  struct Entry {
    uint16_t tag, perm;
    uint32_t id;
  };
  constexpr uint32_t kAnyone = 0xFFFFFFFF;
  const Entry entries[] = {{0x01, 6, kAnyone},
                           {0x02, 6, user},
                           {0x04, 4, kAnyone},
                           {0x10, 6, kAnyone},
                           {0x20, 0, kAnyone}};
  std::string list(4, '\0');
  list[0] = 2;  // the format's version
  for (const Entry& e : entries) list.append(reinterpret_cast<const char*>(&e), sizeof e);
  return list;
}

std::string Attribute(const fs::path& p, const char* name) {
  char value[256];
  const ssize_t n = ::getxattr(p.c_str(), name, value, sizeof value);
  return n < 0 ? std::string("(none)") : std::string(value, size_t(n));
}

// What decides who may use a file.
struct Access {
  mode_t mode;
  uid_t owner;
  gid_t group;
  std::string list, note, label;
  friend bool operator==(const Access&, const Access&) = default;
};

Access AccessOf(const fs::path& p) {
  const struct stat st = Stat(p);
  return {st.st_mode & 07777,
          st.st_uid,
          st.st_gid,
          Attribute(p, "system.posix_acl_access"),
          Attribute(p, "user.note"),
          Attribute(p, "security.note")};
}

std::ostream& operator<<(std::ostream& out, const Access& a) {
  return out << std::oct << a.mode << std::dec << " " << a.owner << ":" << a.group << " list "
             << a.list.size() << " bytes, note '" << a.note << "', label '" << a.label << "'";
}

constexpr uid_t kDaemon = 1;

// A file of mode 640 that daemon may read and write by its access list, with attributes of
// the user and security namespaces (the latter only root may give).
void GiveAccessList(const fs::path& p, gid_t group) {
  ASSERT_EQ(::chown(p.c_str(), geteuid(), group), 0);
  ASSERT_EQ(::chmod(p.c_str(), 0640), 0);
  const std::string list = AccessListWith(kDaemon);
  ASSERT_EQ(::setxattr(p.c_str(), "system.posix_acl_access", list.data(), list.size(), 0), 0)
      << std::strerror(errno);
  ASSERT_EQ(::setxattr(p.c_str(), "user.note", "kept", 4, 0), 0) << std::strerror(errno);
  ASSERT_EQ(::setxattr(p.c_str(), "security.note", "label", 5, 0), 0) << std::strerror(errno);
}

}  // namespace

// A save keeps who may use the file: its mode, owner, group, access list and attributes,
// whichever way it is saved.
TEST_F(SafeReplaceTest, ASaveKeepsTheAccessListAndAttributes) {
  if (geteuid() != 0) GTEST_SKIP() << "attributes of the security namespace need root";
  const std::vector<std::pair<const char*, std::function<void(const fs::path&)>>> saves = {
      {"one file", [](const fs::path& p) { filesafe::ReplaceFileContents(p, kNew); }},
      {"a batch",
       [](const fs::path& p) {
         filesafe::ReplaceBatch batch;
         batch.Add(p, kNew);
         for (const filesafe::Message& m : batch.Flush()) EXPECT_TRUE(m.empty()) << m;
       }},
      {"a queue",
       [](const fs::path& p) {
         filesafe::ReplaceQueue queue(4, 1 << 20);
         queue.Add(p, kNew, [](const filesafe::Message& m) { EXPECT_TRUE(m.empty()) << m; });
         queue.Finish();
       }},
  };
  for (const auto& [name, save] : saves) {
    SCOPED_TRACE(name);
    const fs::path p = File("a.bmp", 0644);
    GiveAccessList(p, kNobody);
    const Access before = AccessOf(p);
    ASSERT_EQ(before.list, AccessListWith(kDaemon));
    EXPECT_EQ(before.mode, 0660u) << "the group bits show the list's mask";
    save(p);
    EXPECT_EQ(ReadFile(p), kNew);
    EXPECT_EQ(AccessOf(p), before);
    EXPECT_EQ(Names(dir), (std::set<std::string>{"a.bmp"}));
  }
}

// A new file given the old one's place also loses nothing that its folder would have given
// it: a folder's default access list that the old file did not have is not added.
TEST_F(SafeReplaceTest, ASaveAddsNoAccessListFromTheFolder) {
  const fs::path p = File("a.bmp", 0640, geteuid());
  const Access before = AccessOf(p);
  std::string folderList = AccessListWith(kDaemon);
  ASSERT_EQ(
      ::setxattr(dir.c_str(), "system.posix_acl_default", folderList.data(), folderList.size(), 0),
      0)
      << std::strerror(errno);
  filesafe::ReplaceFileContents(p, kNew);
  EXPECT_EQ(ReadFile(p), kNew);
  EXPECT_EQ(AccessOf(p), before);
}

// Where a new file cannot be given all of it (a group the user is not in, an attribute only
// root may set), the file is written in place: it keeps all it had, and takes the new bytes.
TEST_F(SafeReplaceTest, AFileWhoseAccessCannotBeGivenIsWrittenInPlace) {
  if (geteuid() != 0) GTEST_SKIP() << "needs another user's group and root's attributes";
  struct Case {
    const char* name;
    gid_t group;
    bool label;
  };
  for (const Case c :
       {Case{"another group", kDaemon, false}, Case{"a security label", kNobody, true}}) {
    SCOPED_TRACE(c.name);
    const fs::path p = File("a.bmp", 0666, kNobody);
    ASSERT_EQ(::chown(p.c_str(), kNobody, c.group), 0);
    if (c.label) {
      ASSERT_EQ(::setxattr(p.c_str(), "security.note", "label", 5, 0), 0);
    }
    const Access before = AccessOf(p);
    const ino_t inode = Stat(p).st_ino;
    EXPECT_EQ(SaveAsOrdinaryUser([&] { filesafe::ReplaceFileContents(p, kNew); }),
              Outcome::Written);
    EXPECT_EQ(ReadFile(p), kNew);
    EXPECT_EQ(AccessOf(p), before);
    EXPECT_EQ(Stat(p).st_ino, inode) << "written in place";
    fs::remove(p);
  }
}

namespace {

std::atomic<int> flushes;

}  // namespace

// A flush that throws (an allocation that fails, say) tells each of its files as failed and
// leaves them as they were; the batches after it are saved, and the queue ends normally.
TEST_F(SafeReplaceTest, AFlushThatThrowsTellsItsFilesAsFailedAndTheQueueGoesOn) {
  constexpr int kFiles = 6;
  const std::vector<fs::path> files = NumberedFiles(dir, kFiles, 100);
  flushes = 0;
  filesafe::SetStepHook([](const char* step) {
    if (std::string(step) == "flush" && flushes++ == 0) throw std::bad_alloc();
  });
  std::vector<std::string> told(kFiles, "(not told)");
  {
    filesafe::ReplaceQueue queue(2, 1 << 20);
    for (int i = 0; i < kFiles; ++i) {
      queue.Add(files[i], Contents(i + 100, 50),
                [&told, i](const filesafe::Message& error) { told[i] = error.Text(); });
    }
    queue.Finish();
  }
  filesafe::SetStepHook(nullptr);
  for (int i = 0; i < kFiles; ++i) {
    SCOPED_TRACE(i);
    if (i < 2) {
      EXPECT_TRUE(told[i].starts_with("Cannot create file \"" + files[i].string() + "\"."))
          << told[i];
      EXPECT_EQ(ReadFile(files[i]), Contents(i, 100));
    } else {
      EXPECT_EQ(told[i], "");
      EXPECT_EQ(ReadFile(files[i]), Contents(i + 100, 50));
    }
  }
  EXPECT_EQ(Names(dir).size(), size_t(kFiles)) << "nothing left beside the files";
}

namespace {

// Holds the first batch of a queue back before it is put in place, until the second batch is
// in place or half a second has gone by. Batches reach "flush" in their order, on a thread
// each, so the thread's count of them tells which batch a step is of.
std::atomic<int> batchesFlushed;
thread_local int thisBatch = -1;
std::mutex placedMutex;
std::condition_variable placedChanged;
bool secondPlaced = false;

void HoldTheFirstBatchsPlacing(const char* step) {
  const std::string s = step;
  if (s == "flush") thisBatch = batchesFlushed++;
  if (s == "placed" && thisBatch == 1) {
    const std::lock_guard<std::mutex> lock(placedMutex);
    secondPlaced = true;
    placedChanged.notify_all();
  }
  if (s == "place" && thisBatch == 0) {
    std::unique_lock<std::mutex> lock(placedMutex);
    placedChanged.wait_for(lock, std::chrono::milliseconds(500), [] { return secondPlaced; });
  }
}

}  // namespace

// A batch put on the disk while the one before it is held up still waits for it to be put in
// place: the file saved in both ends with the second's contents.
TEST_F(SafeReplaceTest, ABatchIsPutInPlaceOnlyAfterTheOneBeforeIt) {
  const fs::path p = dir / "f.bmp";
  WriteFile(p, Contents(0, 50));
  batchesFlushed = 0;
  secondPlaced = false;
  filesafe::SetStepHook(HoldTheFirstBatchsPlacing);
  std::vector<int> told;
  {
    filesafe::ReplaceQueue queue(1, 1 << 20);  // a batch a file
    for (int save = 1; save <= 2; ++save) {
      queue.Add(p, Contents(save, 50 + 10 * save), [&told, save](const filesafe::Message& error) {
        EXPECT_TRUE(error.empty()) << error.Text();
        told.push_back(save);
      });
    }
    queue.Finish();
  }
  filesafe::SetStepHook(nullptr);
  EXPECT_EQ(batchesFlushed.load(), 2);
  EXPECT_EQ(ReadFile(p), Contents(2, 70));
  EXPECT_EQ(told, (std::vector<int>{1, 2}));
  EXPECT_EQ(Names(dir).size(), 1u) << "nothing left beside the file";
}

namespace {

bool Hidden(const fs::path& p) {
  return p.filename().string().starts_with(".");
}

// A child process that saves every file of `files` again and again through a queue, as the
// cropper's runs do; its pid.
pid_t SaveInAChild(const std::vector<fs::path>& files, int rounds) {
  const pid_t child = fork();
  if (child == 0) {
    filesafe::ReplaceQueue queue(16, 1 << 20);
    for (int round = 0; round < rounds; ++round) {
      for (size_t i = 0; i < files.size(); ++i) {
        queue.Add(files[i], Contents(int(i) + round, 200 + 50 * (round % 3)), [](auto&) {});
      }
    }
    queue.Finish();
    _exit(0);
  }
  return child;
}

}  // namespace

// A neighbour that opens and hard-links every hidden file it finds while a run saves (a
// backup, an indexer, a snapshot) neither ends the run nor sees a linked file change: no
// file is written once another program may have reached it. (A file saved again later is
// written in place where the neighbour's link gave it a second name, as hard links are
// kept; so each file is saved once here.)
TEST_F(SafeReplaceTest, ANeighbourOfHiddenFilesNeitherEndsARunNorSeesThemChange) {
  const std::vector<fs::path> files = NumberedFiles(dir, 800, 300);
  const fs::path links = dir.parent_path() / (dir.filename().string() + "-links");
  fs::create_directories(links);
  std::vector<std::pair<fs::path, std::vector<uint8_t>>> linked;
  const pid_t child = SaveInAChild(files, 1);
  int status = 0;
  while (waitpid(child, &status, WNOHANG) == 0) {
    for (const auto& entry : fs::directory_iterator(dir)) {
      if (!Hidden(entry.path())) continue;
      const int reader = ::open(entry.path().c_str(), O_RDONLY);
      if (reader >= 0) ::close(reader);
      const fs::path link = links / std::to_string(linked.size());
      if (::link(entry.path().c_str(), link.c_str()) == 0) linked.push_back({link, ReadFile(link)});
    }
  }
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  for (const auto& [link, bytes] : linked) EXPECT_EQ(ReadFile(link), bytes) << link;
  for (size_t i = 0; i < files.size(); ++i) EXPECT_EQ(ReadFile(files[i]), Contents(int(i), 200));
  fs::remove_all(links);
}

// Runs killed at any moment leave every file old or new, and a complete run after them
// leaves nothing hidden beside the files.
TEST_F(SafeReplaceTest, AfterKilledRunsACompleteRunLeavesNoHiddenFiles) {
  const std::vector<fs::path> files = NumberedFiles(dir, 200, 300);
  std::mt19937 random(12345);
  for (int run = 0; run < 12; ++run) {
    const pid_t child = SaveInAChild(files, 3);
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 40000));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
  }
  for (size_t i = 0; i < files.size(); ++i) {
    const std::vector<uint8_t> bytes = ReadFile(files[i]);
    bool whole = bytes == Contents(int(i), 300);
    for (int round = 0; round < 3; ++round) {
      whole = whole || bytes == Contents(int(i) + round, 200 + 50 * (round % 3));
    }
    EXPECT_TRUE(whole) << files[i];
  }
  int status = 0;
  ::waitpid(SaveInAChild(files, 1), &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  for (const std::string& name : Names(dir)) EXPECT_FALSE(name.starts_with(".")) << name;
  EXPECT_EQ(Names(dir).size(), files.size());
}

namespace {

const char* killAt = "";

void KillAtStep(const char* step) {
  if (std::string(step) == killAt) ::raise(SIGKILL);
}

// A child that saves `bytes` over `file` with ReplaceFileContents and is killed at `step`;
// whether it was.
bool SaveKilledAt(const fs::path& file, const std::vector<uint8_t>& bytes, const char* step) {
  const pid_t child = fork();
  if (child == 0) {
    killAt = step;
    filesafe::SetStepHook(KillAtStep);
    filesafe::ReplaceFileContents(file, bytes);
    _exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

std::set<std::string> HiddenNames(const fs::path& folder) {
  std::set<std::string> hidden;
  for (const std::string& name : Names(folder)) {
    if (name.starts_with(".")) hidden.insert(name);
  }
  return hidden;
}

}  // namespace

// A file with two names is written in place, after a copy of its old bytes: a save killed at
// any step after the copy leaves it for the next save, which puts the old bytes back whole
// before it writes (a save killed before the copy has not touched the file).
TEST_F(SafeReplaceTest, ASaveInPlaceKilledAtAnyStepIsPutBackWhole) {
  const std::vector<uint8_t> old = Contents(1, 6000), shorter = Contents(2, 100);
  for (const char* step : {"copied", "written", "resized", "flushed"}) {
    SCOPED_TRACE(step);
    const fs::path p = dir / "twin.bmp", second = dir / "second name";
    fs::remove(p);
    fs::remove(second);
    WriteFile(p, old);
    fs::create_hard_link(p, second);
    ASSERT_TRUE(SaveKilledAt(p, shorter, step));
    EXPECT_EQ(HiddenNames(dir).size(), 1u) << "the copy of the old bytes";
    if (std::string(step) == "written") {
      EXPECT_NE(ReadFile(p), old) << "torn: the new bytes over the old";
      EXPECT_NE(ReadFile(p), shorter);
    }
    filesafe::MendInterrupted(p);
    EXPECT_EQ(ReadFile(p), old);
    EXPECT_EQ(ReadFile(second), old);
    EXPECT_EQ(HiddenNames(dir), std::set<std::string>{});
    ASSERT_TRUE(SaveKilledAt(p, shorter, "written"));
    filesafe::ReplaceFileContents(p, Contents(3, 50));  // puts back, then saves
    EXPECT_EQ(ReadFile(second), Contents(3, 50));
    EXPECT_EQ(Stat(p).st_nlink, 2u);
    EXPECT_EQ(HiddenNames(dir), std::set<std::string>{});
  }
}

// The same at random moments: a save in place killed anywhere, once mended, leaves the old
// bytes or the new ones, never a mix.
TEST_F(SafeReplaceTest, ASaveInPlaceKilledAtRandomIsNeverTorn) {
  const std::vector<std::vector<uint8_t>> versions = {Contents(1, 8 << 20), Contents(2, 6 << 20),
                                                      Contents(3, 7 << 20)};
  const fs::path p = dir / "big.bmp", second = dir / "second name";
  WriteFile(p, versions[0]);
  fs::create_hard_link(p, second);
  std::mt19937 random(777);
  for (int run = 0; run < 30; ++run) {
    const pid_t child = fork();
    if (child == 0) {
      for (int i = 1;; ++i) filesafe::ReplaceFileContents(p, versions[1 + i % 2]);
    }
    std::this_thread::sleep_for(std::chrono::microseconds(2000 + random() % 60000));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    filesafe::MendInterrupted(p);
    const std::vector<uint8_t> now = ReadFile(p);
    ASSERT_TRUE(std::find(versions.begin(), versions.end(), now) != versions.end())
        << "torn after run " << run << ": " << now.size() << " bytes";
    EXPECT_EQ(HiddenNames(dir), std::set<std::string>{});
  }
}
