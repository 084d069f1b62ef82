#pragma once
// The editor's application object: the language of the windows, the skin and fonts; the
// error box for errors that reach the event loop is the one both windows share.

#include "ErrorBoxApplication.h"

class TArdentryApplication : public TErrorBoxApplication {
  Q_OBJECT
 public:
  TArdentryApplication(int& argc, char** argv);
};

// The skin (one style sheet from the program's resources) and the 12-pixel CJK font.
void ApplySkin(QApplication& app);
