// Ardentry: the image library editor. `Ardentry [LIBRARY]` opens the library given.

#include <QTimer>

#include "ArdentryApp.h"
#include "DM.h"
#include "HelpVersion.h"
#include "Main.h"

int main(int argc, char** argv) {
  // Answered before the application object, which would need a display.
  if (const int answered = app::AnswerHelpOrVersion(argc, argv, "Ardentry",
                                                    "usage: Ardentry [LIBRARY]\n"
                                                    "       Ardentry --help | --version\n"
                                                    "Opens the image library LIBRARY (a .wil "
                                                    "with its .wix, or a .wis) when given.\n"
                                                    "ARDENTRY_LANG=en or zh_CN chooses the "
                                                    "window's language for one run.\n");
      answered >= 0) {
    return answered;
  }
  TArdentryApplication app(argc, argv);
  ApplySkin(app);
  TFrmMain main;
  TFrmDM dm;
  main.AttachDataModule(dm);
  main.show();
  if (const QStringList args = app.arguments(); args.size() > 1) {
    // From the event loop, where an error is shown like any other.
    QTimer::singleShot(0, &main, [&main, path = args[1]] { main.OpenLibraryFile(path); });
  }
  return app.exec();
}
