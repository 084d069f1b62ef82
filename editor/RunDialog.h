#pragma once
// What the editing dialogs share: while a run goes on, "Start" does nothing, "Exit" stops
// the run instead of closing, and the dialog cannot be closed.

#include <QDialog>
#include <QPushButton>
#include <atomic>

class QLineEdit;
class TFrmMain;

class TRunDialog : public QDialog {
  Q_OBJECT
 public:
  explicit TRunDialog(TFrmMain& main);
  bool Running() const { return running_; }

 protected:
  // Marks a run from construction to destruction.
  class Run {
   public:
    Run(TRunDialog& dialog, QPushButton* start, QPushButton* exit);
    ~Run();
    const std::atomic<bool>* StopFlag() const { return &dialog_.stop_; }

   private:
    TRunDialog& dialog_;
    QPushButton* start_;
    QPushButton* exit_;
    QString exitText_;
  };
  // "Exit": stops a run, or closes the dialog.
  void ExitOrStop();
  // The main window's folder chooser, titled "Select folder"; the choice goes into `edit`.
  void ChooseFolderInto(QLineEdit* edit);

  TFrmMain& main_;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  bool running_ = false;
  std::atomic<bool> stop_{false};
};
