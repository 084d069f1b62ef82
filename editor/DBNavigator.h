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

  QToolButton* ButtonAt(Button b) const { return buttons_[b]; }
  void BtnClick(Button b);

 private:
  void UpdateButtons();
  TTable& table_;
  QToolButton* buttons_[kButtons];
};
