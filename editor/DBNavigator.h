#pragma once
// TDBNavigator: the ten record buttons of a table (first, prior, next, last, insert, delete,
// edit, post, cancel, refresh), each enabled when it can act; delete asks first.

#include <QWidget>
#include <functional>

class QToolButton;
class TTable;

class TDBNavigator : public QWidget {
  Q_OBJECT
 public:
  enum Button {
    nbFirst,
    nbPrior,
    nbNext,
    nbLast,
    nbInsert,
    nbDelete,
    nbEdit,
    nbPost,
    nbCancel,
    nbRefresh,
    kButtons
  };
  TDBNavigator(TTable& table, QWidget* parent = nullptr);

  // Asks whether to delete the current record; true goes on. Set by the page.
  std::function<bool()> ConfirmDelete;
  // Asks whether to drop the record being edited before reading the table again (after a
  // write was refused, posting it again would be refused again); true drops it.
  std::function<bool()> ConfirmDropEdit;
  // Called once a new record is inserted, so the page can give it the keyboard.
  std::function<void()> Inserted;

  QToolButton* ButtonAt(Button b) const { return buttons_[b]; }
  void BtnClick(Button b);

 private:
  void UpdateButtons();
  TTable& table_;
  QToolButton* buttons_[kButtons];
};
