#pragma once
// The editor's shared message box and dialogs. Each is a small object with Execute();
// tests answer them through the static queues instead of a person.

#include <QObject>
#include <QString>
#include <deque>
#include <functional>

class QDialog;
class QWidget;

// Every modal dialog of the editor is shown through this. Tests set the interceptor to
// look at and drive the dialog instead of running its loop; it returns the modal result.
int ShowModal(QDialog& dialog);
inline std::function<int(QDialog&)> ModalInterceptor;

// What a test answers to a dialog: confirmed with a text, or cancelled.
struct TDialogAnswer {
  bool confirmed = false;
  QString text;
  bool keep = false;  // confirmed with what the dialog offered, as OK pressed at once
  static TDialogAnswer Confirm(const QString& text) { return {true, text}; }
  static TDialogAnswer Cancel() { return {false, {}}; }
  static TDialogAnswer Keep() { return {true, {}, true}; }
};

enum class TMsgDlgType { mtInformation, mtWarning, mtError, mtConfirmation };
enum class TMsgButtons { mbOK, mbYesNo, mbOKCancel };
enum TModalResult { mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

// bsSkinMessage1: every message box of the editor.
class TSkinMessage : public QObject {
  Q_OBJECT
 public:
  explicit TSkinMessage(QWidget* parent);
  int MessageDlg(const QString& text, TMsgDlgType type, TMsgButtons buttons = TMsgButtons::mbOK);

  struct Shown {
    QString text;
    TMsgDlgType type;
    TMsgButtons buttons;
  };
  // Set by tests: records each box and gives the answer instead of showing it.
  static inline std::function<int(const Shown&)> responder;

 private:
  QWidget* parent_;
};

// OpenDialog1, SaveDialog1, OpenPictureDialog1, SavePictureDialog1.
// A filter written "Description|patterns|Description|patterns" (patterns ';'-separated) as
// Qt's file dialogs take it, each description shown once with its patterns.
QString QtFileFilter(const QString& filter);

class TFileDialog : public QObject {
  Q_OBJECT
 public:
  enum class Kind { Open, Save };
  TFileDialog(QWidget* parent, Kind kind, const QString& title, const QString& filter);
  bool Execute();

  QString Title, Filter, FileName;
  bool mustExist = false;
  // Queued by tests: a path chosen, or nothing for Cancel.
  static inline std::deque<TDialogAnswer> answers;

 private:
  QWidget* parent_;
  Kind kind_;
};

// InputDialog: one line of text.
class TInputDialog : public QObject {
  Q_OBJECT
 public:
  explicit TInputDialog(QWidget* parent);
  // Shows the prompt with `value` in the edit; true and the edited text when confirmed.
  bool InputQuery(const QString& title, const QString& prompt, QString& value);

  static inline std::deque<TDialogAnswer> answers;

 private:
  QWidget* parent_;
};

// bsSkinSelectDirectoryDialog1.
class TSelectDirectoryDialog : public QObject {
  Q_OBJECT
 public:
  TSelectDirectoryDialog(QWidget* parent, const QString& title);
  bool Execute();

  QString Title, Directory;
  static inline std::deque<TDialogAnswer> answers;

 private:
  QWidget* parent_;
};
