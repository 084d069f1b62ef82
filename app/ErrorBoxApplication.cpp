#include "ErrorBoxApplication.h"

#include <QMessageBox>
#include <exception>

#include "Translated.h"

TErrorBoxApplication::TErrorBoxApplication(int& argc, char** argv) : QApplication(argc, argv) {
  if (!ErrorBox) {
    ErrorBox = [](const QString& text) {
      QMessageBox::critical(activeWindow(), applicationName(), text);
    };
  }
}

bool TErrorBoxApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& e) {
    ErrorBox(uilanguage::ErrorText(e));
  } catch (...) {
    ErrorBox(tr("Unknown error"));
  }
  return false;
}
