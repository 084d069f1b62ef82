#pragma once
// Tables the database engine itself wrote, kept beside the project (../shared), never in it.
// Tests over them skip, saying why, where that folder is absent.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TempDir.h"

class ParadoxSampleTest : public TempDirTest {
 protected:
  static std::filesystem::path Samples() { return PARADOX_SAMPLES_DIR; }

  void SetUp() override {
    if (!std::filesystem::is_directory(Samples())) {
      GTEST_SKIP() << "the engine-written sample tables are not at " << Samples().string();
    }
    TempDirTest::SetUp();
  }

  // A writable copy in `dir` of the sample table `relative` ("fields/bcd.db") and of the
  // files beside it that share its stem (.MB, .PX, .VAL...): the samples themselves are
  // read-only.
  std::filesystem::path Copy(const std::string& relative) {
    namespace fs = std::filesystem;
    const fs::path table = Samples() / relative;
    for (const auto& entry : fs::directory_iterator(table.parent_path())) {
      if (entry.path().stem() != table.stem()) continue;
      const fs::path to = dir / entry.path().filename();
      fs::copy_file(entry.path(), to, fs::copy_options::overwrite_existing);
      fs::permissions(to, fs::perms::owner_write, fs::perm_options::add);
    }
    return dir / table.filename();
  }
};
