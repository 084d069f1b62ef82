// PellaryCropper: crops sprite bitmaps by hand, around the centre or to their content.

#include "CropperSeams.h"
#include "MainFrm.h"

int main(int argc, char** argv) {
  TCropperApplication app(argc, argv);
  TMainFrm window;
  window.show();
  return app.exec();
}
