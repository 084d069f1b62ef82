#pragma once
// Finds the texts a window shows in the other language than the one chosen: Han characters
// or full-width punctuation in English, English words where Chinese is chosen.

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QStringList>
#include <QTabWidget>
#include <QTextDocumentFragment>
#include <QWidget>
#include <algorithm>

namespace fixtures {

// Words that read the same in both languages.
inline const QStringList kNeutralWords = {
    "Ardentry", "PellaryCropper",  // the programs' names
    // The cropper's action folders, named as they are on the disk.
    "Stand", "Walk", "Run", "Hit", "Hit1", "Hit2", "Spell", "Harvest", "Struck", "Die", "ReadyHit"};

// Lists whose choices after the first are the user's data: the find dialog's columns are the
// table's own field names.
inline const QStringList kDataChoices = {"findColumn"};

// The language choice names each language in itself.
inline const QStringList kLanguageNames = {"English", "简体中文"};

inline bool HasChinese(const QString& text) {
  for (const QChar c : text) {
    if ((c.unicode() >= 0x3000 && c.unicode() <= 0x9FFF) ||
        (c.unicode() >= 0xFF00 && c.unicode() <= 0xFFEF)) {
      return true;
    }
  }
  return false;
}

// A word of two letters or more, outside paths and file patterns ("*.bmp"), which are the
// user's: "X", "Y", "W" and the like label coordinates in both languages.
inline bool HasEnglishWord(QString text) {
  for (const QString& word : kNeutralWords) {
    text.remove(QRegularExpression("\\b" + QRegularExpression::escape(word) + "\\b"));
  }
  text.remove(QRegularExpression("\\S*/\\S*"));
  text.remove(QRegularExpression("\\*?\\.[A-Za-z]+"));
  return text.contains(QRegularExpression("[A-Za-z]{2,}"));
}

inline bool InOtherLanguage(const QString& text, bool chinese) {
  if (kLanguageNames.contains(text)) return false;
  return chinese ? !HasChinese(text) && HasEnglishWord(text) : HasChinese(text);
}

// What a person reads on the window: its title, the labels, buttons, group boxes, tabs and
// tooltips of the widgets shown, the choices of its lists, the notes it shows, and every
// menu's entries.
inline QStringList ShownTexts(const QWidget& window) {
  QStringList texts{window.windowTitle()};
  for (const QWidget* w : window.findChildren<QWidget*>()) {
    if (const auto* menu = qobject_cast<const QMenu*>(w)) {
      texts << menu->title();
      for (const QAction* action : menu->actions()) texts << action->text();
      continue;
    }
    if (!w->isVisibleTo(&window)) continue;
    texts << w->toolTip();
    if (const auto* label = qobject_cast<const QLabel*>(w)) {
      texts << QTextDocumentFragment::fromHtml(label->text()).toPlainText();
    } else if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
      texts << button->text();
    } else if (const auto* group = qobject_cast<const QGroupBox*>(w)) {
      texts << group->title();
    } else if (const auto* tabs = qobject_cast<const QTabWidget*>(w)) {
      for (int i = 0; i < tabs->count(); ++i) texts << tabs->tabText(i);
    } else if (const auto* choice = qobject_cast<const QComboBox*>(w)) {
      texts << choice->placeholderText();
      const int shown = kDataChoices.contains(choice->objectName()) ? 1 : choice->count();
      for (int i = 0; i < std::min(shown, choice->count()); ++i) texts << choice->itemText(i);
    } else if (const auto* list = qobject_cast<const QListWidget*>(w)) {
      for (int i = 0; i < list->count(); ++i) texts << list->item(i)->text();
    } else if (const auto* notes = qobject_cast<const QPlainTextEdit*>(w)) {
      texts << notes->toPlainText().split('\n');
    }
  }
  texts.removeAll(QString());
  return texts;
}

}  // namespace fixtures
