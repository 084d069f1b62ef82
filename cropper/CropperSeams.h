#pragma once
// The cropper's dialogs and its one error box; tests answer them through the queues.

#include <QApplication>
#include <QSettings>
#include <QString>
#include <deque>
#include <functional>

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
  QString FileName;
  QString Title;
  static inline std::deque<TAnswer> answers;

 private:
  QWidget* parent_;
  Kind kind_;
};

class TCropperApplication : public QApplication {
  Q_OBJECT
 public:
  TCropperApplication(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
  // What the cropper remembers between runs: the language of its window.
  static QSettings Settings() { return QSettings("Ardentry", "PellaryCropper"); }
  // The one error box; tests replace it to record the text.
  static inline std::function<void(const QString&)> ErrorBox;
};
