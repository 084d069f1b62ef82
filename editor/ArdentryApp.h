#pragma once
// The editor's application object: the language of the windows, the skin and fonts, and
// the one error box for errors that reach the event loop.

#include <QApplication>
#include <functional>

class TArdentryApplication : public QApplication {
  Q_OBJECT
 public:
  TArdentryApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;

  // Shows an error that no handler caught; tests replace it to record the text.
  static inline std::function<void(const QString&)> ErrorBox;
};

// The skin (one style sheet from the program's resources) and the 12-pixel CJK font.
void ApplySkin(QApplication& app);
