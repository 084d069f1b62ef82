#pragma once
#include "TempDir.h"
#include "mywil.h"

// A fresh folder and a library object, closed before the folder goes: Windows removes no file
// that is still open.
class LibraryDirTest : public TempDirTest {
 protected:
  void TearDown() override {
    wil.Close();
    TempDirTest::TearDown();
  }
  imagelib::TWIL wil;
};
