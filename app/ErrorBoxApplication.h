#pragma once
// The application object both windows build on: an error that reaches the event loop is
// shown in one error box, in the window's language, and the program goes on.

#include <QApplication>
#include <functional>

class TErrorBoxApplication : public QApplication {
  Q_OBJECT
 public:
  TErrorBoxApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;

  // Shows an error that no handler caught; tests replace it to record the text.
  static inline std::function<void(const QString&)> ErrorBox;
};
