// Ardentry: the image library editor. `Ardentry [LIBRARY]` opens the library given.

#include <QTimer>

#include "ArdentryApp.h"
#include "DM.h"
#include "Main.h"

int main(int argc, char** argv) {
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
