// PellaryCropper: crops sprite bitmaps by hand, around the centre or to their content.

#include "CropperSeams.h"
#include "HelpVersion.h"
#include "MainFrm.h"

int main(int argc, char** argv) {
  // Answered before the application object, which would need a display.
  if (const int answered =
          app::AnswerHelpOrVersion(argc, argv, "PellaryCropper",
                                   "usage: PellaryCropper\n"
                                   "       PellaryCropper --help | --version\n"
                                   "Crops sprite bitmaps; spritecrop does it from scripts.\n"
                                   "ARDENTRY_LANG=en or zh_CN chooses the window's language "
                                   "for one run.\n");
      answered >= 0) {
    return answered;
  }
  TCropperApplication app(argc, argv);
  TMainFrm window;
  window.show();
  return app.exec();
}
