#include "ArdentryApp.h"

#include <QFile>
#include <QFont>

#include "EditorSettings.h"
#include "Language.h"
#include "WindowFont.h"

TArdentryApplication::TArdentryApplication(int& argc, char** argv)
    : TErrorBoxApplication(argc, argv) {
  setApplicationName("Ardentry");
  // Ties the windows to the installed desktop entry and its icon.
  setDesktopFileName("io.github.ardentry.Ardentry");
  setApplicationDisplayName("Ardentry");
  uilanguage::Use("ardentry", uilanguage::Choose(EditorSettings::Language()));
}

void ApplySkin(QApplication& app) {
  Q_INIT_RESOURCE(editor);  // the resources live in a static library
  // "宋体" where it exists; otherwise a Simplified Chinese face, so Han characters keep
  // their Simplified Chinese forms instead of another locale's.
  QFont font;
  font.setFamilies(
      {"SimSun", "宋体", "Noto Sans CJK SC", "Noto Serif CJK SC", "WenQuanYi Zen Hei"});
  font.setPixelSize(12);
  // The style sheet first: setting it gives menus, message boxes and lists the platform's
  // faces again, which on Wine without its own fonts are serif.
  QFile skin(":/skin.ini");
  if (skin.open(QIODevice::ReadOnly)) app.setStyleSheet(QString::fromUtf8(skin.readAll()));
  app.setFont(font);
  uilanguage::UseWindowsFaces(app, {"SimSun", "宋体"}, 12);
}
