#pragma once
// What the editing dialogs share: while a run goes on, "Start" does nothing, "Exit" stops
// the run instead of closing, and the dialog cannot be closed.

#include <QApplication>
#include <QDialog>
#include <QProgressBar>
#include <QPushButton>
#include <atomic>
#include <vector>

class QLineEdit;
class TFrmMain;

class TRunDialog : public QDialog {
  Q_OBJECT
 public:
  explicit TRunDialog(TFrmMain& main);
  ~TRunDialog() override;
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
  // Runs job(progress, stopFlag) with the bar shown and kept up to date, "Start" inert and
  // "Exit" stopping it; the bar is hidden again however the job ends.
  template <typename Job>
  auto RunWithProgress(QProgressBar* bar, QPushButton* start, QPushButton* exit, Job job) {
    Run run(*this, start, exit);
    bar->setValue(0);
    bar->setVisible(true);
    auto result = job(
        [bar](int done, int total) {
          bar->setMaximum(std::max(total, 1));
          bar->setValue(done);
          QApplication::processEvents();  // repaints, and lets "Exit" stop the run
        },
        run.StopFlag());
    bar->setVisible(false);
    return result;
  }

  // "Exit": stops a run, or closes the dialog.
  void ExitOrStop();
  // The main window's folder chooser, titled "Select folder"; the choice goes into `edit`.
  // It starts at the folder in `edit`, else at the one last chosen in this dialog.
  void ChooseFolderInto(QLineEdit* edit);
  // The fields (line edits, check boxes, radio buttons, lists to choose from) start as the
  // user left them when this dialog last closed, and are kept when it closes. Called once the
  // form is set up.
  void KeepChoices(std::initializer_list<QWidget*> fields);

  TFrmMain& main_;
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  QString ChoiceKey(const QString& field) const;
  std::vector<QWidget*> kept_;  // children: alive until QWidget's destructor, after ours
  bool running_ = false;
  std::atomic<bool> stop_{false};
};
