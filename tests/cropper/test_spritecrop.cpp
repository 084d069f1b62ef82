/*
 * Runs the spritecrop command-line tool as a separate process on small pictures and checks its
 * exit code, its printed report and the files it leaves. A helper starts the tool through the
 * shell and gathers what it prints. The single test works in one temporary folder, and its steps
 * depend on their order: the in-place crop changes pictures that later checks measure again.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QDir>
#include <QTemporaryDir>
#include <cstdio>

#include "AutoUnit.h"
#include "Sprites.h"

namespace {

struct ToolRun {
  int exitCode;
  std::string out;
};

ToolRun Spritecrop(const std::string& args) {
  // The arguments pass through a shell, so callers quote paths themselves; stderr is merged so
  // that error texts can be searched too.
  FILE* pipe = popen((std::string(SPRITECROP_PATH) + " " + args + " 2>&1").c_str(), "r");
  std::string out;
  char buf[4096];
  // Reads to end of file before pclose, so the tool cannot block on a full pipe and the exit
  // status comes after all its output.
  for (size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;) out.append(buf, n);
  return {WEXITSTATUS(pclose(pipe)), out};
}

}  // namespace

TEST(Spritecrop, ScansBoxesAndCopies) {
  QTemporaryDir dir;
  const QString in = dir.path() + "/in";
  QDir().mkpath(in);
  SavePictureAsBmp(Sprite(100, 80, {10, 20, 5, 5}), in + "/a.bmp");
  SavePictureAsBmp(Sprite(60, 60, {}), in + "/b.BMP");
  const std::string folder = in.toStdString();

  ToolRun scan =
      Spritecrop("--scan --border 2 --out '" + dir.path().toStdString() + "/out' '" + folder + "'");
  EXPECT_EQ(scan.exitCode, 0) << scan.out;
  // The 5 x 5 block at (10,20) with a border of 2 starts at (8,18) and spans 9 x 9; the expected
  // width is 10, one column more.
  EXPECT_NE(scan.out.find("a.bmp: (8,18)-(18,27) 10 x 9\n"), std::string::npos) << scan.out;
  EXPECT_NE(scan.out.find("b.BMP: nothing to crop, unchanged\n"), std::string::npos);
  EXPECT_NE(scan.out.find("Cropped: 1, unchanged: 1, failed: 0\n"), std::string::npos);
  // Copies under the folder's name; the blank frame is copied too, so none is missing.
  EXPECT_EQ(LoadPicture(dir.path() + "/out/in/a.bmp").size(), QSize(10, 9));
  EXPECT_EQ(LoadPicture(dir.path() + "/out/in/b.BMP").size(), QSize(60, 60));
  EXPECT_EQ(LoadPicture(in + "/a.bmp").size(), QSize(100, 80));  // --out leaves the source

  // A box around the first picture's centre, files replaced in place.
  ToolRun box = Spritecrop("--box 20,10 '" + folder + "/a.bmp' '" + folder + "/b.BMP'");
  EXPECT_EQ(box.exitCode, 0) << box.out;
  // The centre of 100 x 80 is (50,40), so a 20 x 10 box runs from (40,35) to (60,45), which also
  // just fits the blank 60 x 60 picture.
  EXPECT_NE(box.out.find("a.bmp: (40,35)-(60,45) 20 x 10\n"), std::string::npos) << box.out;
  EXPECT_EQ(LoadPicture(in + "/b.BMP").size(), QSize(20, 10));

  for (auto [border, says] : {std::pair{"x", "'x' is not a valid integer value"},
                              {"2147483647", "not a valid border size"}}) {
    ToolRun bad = Spritecrop(std::string("--border ") + border + " " + folder);
    // Exit code 2 marks a refused command line, while 1 below marks a run in which a file failed.
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_NE(bad.out.find(says), std::string::npos) << bad.out;
  }
  EXPECT_EQ(LoadPicture(in + "/a.bmp").size(), QSize(20, 10));  // untouched by those

  // Two actions' frames of one name keep apart; two inputs for one copy are refused first.
  const QString walk = dir.path() + "/Walk", run = dir.path() + "/Run";
  QDir().mkpath(walk);
  QDir().mkpath(run);
  SavePictureAsBmp(Sprite(30, 30, {5, 5, 5, 5}), walk + "/000.bmp");
  SavePictureAsBmp(Sprite(30, 30, {1, 1, 9, 9}), run + "/000.bmp");
  const std::string out2 = "'" + dir.path().toStdString() + "/out2'";
  ToolRun both =
      Spritecrop("--out " + out2 + " '" + walk.toStdString() + "' '" + run.toStdString() + "'");
  EXPECT_EQ(both.exitCode, 0) << both.out;
  EXPECT_EQ(LoadPicture(dir.path() + "/out2/Walk/000.bmp").size(), QSize(14, 13));
  EXPECT_EQ(LoadPicture(dir.path() + "/out2/Run/000.bmp").size(), QSize(18, 17));
  // Files named directly are copied without their folder's name, so both would become 000.bmp.
  ToolRun clash = Spritecrop("--out '" + dir.path().toStdString() + "/out3' '" +
                             walk.toStdString() + "/000.bmp' '" + run.toStdString() + "/000.bmp'");
  EXPECT_EQ(clash.exitCode, 2);
  EXPECT_NE(clash.out.find("would both be copied to 000.bmp"), std::string::npos) << clash.out;
  EXPECT_FALSE(QDir(dir.path() + "/out3").exists());
  ToolRun missing = Spritecrop("'" + folder + "/none.bmp'");
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.out.find("failed: 1"), std::string::npos);
}
