#pragma once
// The cropper's dialogs; tests answer them through the queues.

#include <QSettings>
#include <QString>
#include <deque>
#include <functional>

#include "ErrorBoxApplication.h"

class QWidget;

struct TAnswer {
  bool confirmed = false;
  QString text;
};

// OpenPic and SavePic: picture file dialogs; and the folder browser.
class TPictureDialog {
 public:
  enum class Kind { Open, Save, Folder };
  TPictureDialog(QWidget* parent, Kind kind, QString title);
  bool Execute();
  // The kinds of picture offered (Qt's filter text); none for the folder browser.
  QString Filter() const;
  QString FileName;
  QString Title;
  static inline std::deque<TAnswer> answers;

 private:
  QWidget* parent_;
  Kind kind_;
};

// The cropper's application object; its error box is the one both windows share.
class TCropperApplication : public TErrorBoxApplication {
  Q_OBJECT
 public:
  TCropperApplication(int& argc, char** argv);
  // What the cropper remembers between runs: the language of its window.
  static QSettings Settings() { return QSettings("Ardentry", "PellaryCropper"); }
};
