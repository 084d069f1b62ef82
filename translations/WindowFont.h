#pragma once
// The face of the windows on Windows. Qt takes the system's faces there, for the whole
// program and, apart, for menus, message boxes, lists and tips; where the system lacks them
// (Wine without its own fonts) Latin text falls back to a serif face. Elsewhere the desktop's
// faces stay.

#include <QApplication>
#include <QFont>
#include <QStringList>

namespace uilanguage {

// The faces tried in turn for Latin and Simplified Chinese text: Windows' own, then those of
// a Linux desktop that runs the program under Wine.
inline const QStringList& WindowsFaces() {
  static const QStringList faces{"Segoe UI", "Microsoft YaHei", "Noto Sans CJK SC", "DejaVu Sans"};
  return faces;
}

// Gives `font` to the whole program and to every kind of widget the platform gives a face of
// its own.
inline void UseFontEverywhere(QApplication& app, const QFont& font) {
  app.setFont(font);
  for (const char* kind :
       {"QMenuBar", "QMenu", "QMessageBox", "QStatusBar", "QAbstractItemView", "QHeaderView",
        "QTipLabel", "QDockWidgetTitle", "QMdiSubWindowTitleBar"}) {
    app.setFont(font, kind);
  }
}

// On Windows: the program's font in WindowsFaces() after `first` (the platform's size where
// `pixelSize` is 0); elsewhere nothing.
inline void UseWindowsFaces(QApplication& app, const QStringList& first = {}, int pixelSize = 0) {
  if (QGuiApplication::platformName() != "windows") return;
  QFont font = QApplication::font();
  font.setFamilies(first + WindowsFaces());
  if (pixelSize > 0) font.setPixelSize(pixelSize);
  UseFontEverywhere(app, font);
}

}  // namespace uilanguage
