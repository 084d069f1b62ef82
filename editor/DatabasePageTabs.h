#pragma once
// What the database page's files share: each tab's names and texts, and small helpers.

#include <QCoreApplication>
#include <string>
#include <string_view>

#include "DatabasePage.h"

namespace database_page {

// An item kind's name or note line in the window's language; the catalogue keeps each under
// its own Chinese text.
inline QString KindText(std::string_view text) {
  return QCoreApplication::translate("ItemKinds", std::string(text).c_str());
}

template <typename T>
T* Named(T* widget, const char* name) {
  widget->setObjectName(name);
  return widget;
}

// What differs between the three tabs. Its texts are marked for the catalogues and shown
// through tr().
struct TabLayout {
  const char* title;
  const char* findEdit;
  const char* findButton;
  const char* backup;
  const char* restore;
  const char* exportAll;
  const char* print;
  const char* navigator;
  const char* grid;
  const char* searchedField;
  const char* notFound;  // the backup's message when the server has no such table
  int firstColumnWidth;
  const char* nothingToExport;
  const char* exported;
  void (TDatabasePage::*exportAllClick)();
  void (TDatabasePage::*printClick)();
};
extern const TabLayout kTabs[3];

}  // namespace database_page
