// Ardentry: the image library editor.

#include "Main.h"
#include "ArdentryApp.h"
#include "DM.h"

int main(int argc, char** argv) {
  TArdentryApplication app(argc, argv);
  ApplySkin(app);
  TFrmMain main;
  TFrmDM dm;
  main.show();
  return app.exec();
}
