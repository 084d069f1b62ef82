#include "DBNavigator.h"

#include <QHBoxLayout>
#include <QToolButton>

#include "Table.h"

namespace {

// The texts are plain literals, so the table can be constexpr; the hint is marked for the
// TDBNavigator catalogue and goes through tr() when the button is built.
struct ButtonLook {
  const char* name;
  const char* glyph;
  const char* hint;
};
// Rows stand in the order of the Button enum, because the constructor uses one index for both. A
// new button needs its enum value and its row at the same place.
constexpr ButtonLook kLooks[] = {
    {"nbFirst", "|◀", QT_TRANSLATE_NOOP("TDBNavigator", "Go to the first record")},
    {"nbPrior", "◀", QT_TRANSLATE_NOOP("TDBNavigator", "Go to the previous record")},
    {"nbNext", "▶", QT_TRANSLATE_NOOP("TDBNavigator", "Go to the next record")},
    {"nbLast", "▶|", QT_TRANSLATE_NOOP("TDBNavigator", "Go to the last record")},
    {"nbInsert", "+", QT_TRANSLATE_NOOP("TDBNavigator", "Insert a new record here")},
    {"nbDelete", "−",
     QT_TRANSLATE_NOOP("TDBNavigator", "Delete this record from the table (asks first)")},
    {"nbEdit", "▲", QT_TRANSLATE_NOOP("TDBNavigator", "Edit this record")},
    {"nbPost", "✔",
     QT_TRANSLATE_NOOP("TDBNavigator", "Write the changed record to the table file")},
    {"nbCancel", "✖", QT_TRANSLATE_NOOP("TDBNavigator", "Drop the changes to this record")},
    {"nbRefresh", "⟳",
     QT_TRANSLATE_NOOP("TDBNavigator",
                       "Read the table file again, as another program may have changed it")},
};

}  // namespace

TDBNavigator::TDBNavigator(TTable& table, QWidget* parent) : QWidget(parent), table_(table) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  for (int b = 0; b < kButtons; ++b) {
    auto* button = new QToolButton(this);
    button->setObjectName(kLooks[b].name);
    button->setText(QString::fromUtf8(kLooks[b].glyph));
    button->setToolTip(tr(kLooks[b].hint));
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The index is captured by value, so each button keeps its own number after the loop has moved
    // on.
    connect(button, &QToolButton::clicked, this, [this, b] { BtnClick(Button(b)); });
    layout->addWidget(button);
    buttons_[b] = button;
  }
  connect(&table_, &TTable::StateChanged, this, &TDBNavigator::UpdateButtons);
  connect(&table_, &TTable::CursorMoved, this, &TDBNavigator::UpdateButtons);
  connect(&table_, &QAbstractItemModel::modelReset, this, &TDBNavigator::UpdateButtons);
  // No signal has come yet, so the first enabled states are set by hand.
  UpdateButtons();
}

void TDBNavigator::BtnClick(Button b) {
  switch (b) {
    case nbFirst:
      table_.First();
      break;
    case nbPrior:
      table_.Prior();
      break;
    case nbNext:
      table_.Next();
      break;
    case nbLast:
      table_.Last();
      break;
    case nbInsert:
      table_.Insert();
      if (Inserted) Inserted();
      break;
    case nbDelete:
      if (!ConfirmDelete || ConfirmDelete()) table_.Delete();
      break;
    case nbEdit:
      table_.Edit();
      break;
    case nbPost:
      table_.Post();
      break;
    case nbCancel:
      table_.Cancel();
      break;
    case nbRefresh:
      if (table_.DataState() != TTable::State::Browse) {
        if (ConfirmDropEdit && !ConfirmDropEdit()) break;
        table_.Cancel();
      }
      table_.Refresh();
      break;
    case kButtons:
      break;
  }
}

void TDBNavigator::UpdateButtons() {
  const bool active = table_.Active();
  const bool browsing = table_.DataState() == TTable::State::Browse;
  // Every state but Browse counts as editing, provided the table is open.
  const bool editing = active && !browsing;
  const bool writable = active && table_.ReadOnlyReason().isEmpty();
  const int rows = active ? table_.rowCount() : 0;
  const bool notFirst = rows > 0 && table_.RecNo() > 0;
  // RecNo counts from 0: with 5 rows and RecNo 4, 4 < 4 is false, so Next and Last are off while
  // First and Prior stay on. With no rows all four are off.
  const bool notLast = rows > 0 && table_.RecNo() < rows - 1;
  buttons_[nbFirst]->setEnabled(notFirst);
  buttons_[nbPrior]->setEnabled(notFirst);
  buttons_[nbNext]->setEnabled(notLast);
  buttons_[nbLast]->setEnabled(notLast);
  buttons_[nbInsert]->setEnabled(writable);
  // Delete stays on during an edit, whereas Edit also needs the Browse state.
  buttons_[nbDelete]->setEnabled(writable && rows > 0);
  buttons_[nbEdit]->setEnabled(writable && browsing && rows > 0);
  buttons_[nbPost]->setEnabled(editing);
  buttons_[nbCancel]->setEnabled(editing);
  buttons_[nbRefresh]->setEnabled(active);
}
