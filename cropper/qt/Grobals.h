#pragma once
// The cropper's one process-wide state record, shared by the window and AutoUnit.

#include <QPoint>
#include <QString>
#include <array>

#include "CropFiles.h"

using crop::kActionFolderCount;

struct TGrobals {
  int CropMode = 1;  // 1 manual, 2 automatic
  QPoint StartPoint{0, 0};
  QPoint EndPoint{0, 0};
  bool Dragging = false;
  QString CurrentFile;
  int BorderSize = 0;
  QString RootFolder;  // ends in the path separator
  std::array<QString, kActionFolderCount> ActionFolders;
  QString ListFolder;   // ends in the path separator
  int ActionIndex = 0;  // 1..11, 0 for none
};

extern TGrobals Grobals;
