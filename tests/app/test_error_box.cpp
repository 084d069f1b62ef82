// The error box both windows are built on: an error that leaves an event handler is shown,
// and the event loop goes on.

#include <QTest>
#include <QTimer>
#include <stdexcept>

#include "ErrorBoxApplication.h"
#include "Message.h"

namespace {

// Throws what it is given from its event handler.
class TThrower : public QObject {
 public:
  std::function<void()> raise;

 protected:
  bool event(QEvent* e) override {
    if (e->type() == QEvent::User) raise();
    return QObject::event(e);
  }
};

}  // namespace

class TestErrorBox : public QObject {
  Q_OBJECT
 private slots:
  void init() {
    shown.clear();
    TErrorBoxApplication::ErrorBox = [this](const QString& text) { shown << text; };
  }

  void AnErrorThatLeavesAHandlerIsShownAndTheLoopGoesOn() {
    struct Case {
      const char* name;
      std::function<void()> raise;
      QString shown;
    };
    const Case cases[] = {
        {"a library's error", [] { throw std::runtime_error("The disk is full"); },
         "The disk is full"},
        {"a message template",
         [] { throw filesafe::Error(TR_TEXT("filesafe", "Cannot open \"%1\""), "a.wil"); },
         "Cannot open \"a.wil\""},
        {"anything else", [] { throw 42; }, "Unknown error"},
    };
    for (const Case& c : cases) {
      init();
      TThrower thrower;
      thrower.raise = c.raise;
      bool after = false;
      QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
      QTimer::singleShot(0, [&] { after = true; });
      QTRY_VERIFY2(after, c.name);
      QCOMPARE(shown, QStringList{c.shown});
    }
  }

  void AnEventThatThrowsNothingShowsNoBox() {
    TThrower thrower;
    thrower.raise = [] {};
    QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
    QCoreApplication::processEvents();
    QVERIFY(shown.isEmpty());
  }

 private:
  QStringList shown;
};

int main(int argc, char** argv) {
  TErrorBoxApplication app(argc, argv);
  TestErrorBox test;
  return QTest::qExec(&test, argc, argv);
}

#include "test_error_box.moc"
