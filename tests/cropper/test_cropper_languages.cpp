// The cropper in English and in Chinese: its window, menus, choosers, status and error
// texts show nothing of the other language; the language menu keeps the choice.
#include <QActionGroup>
#include <QDir>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QtTest>

#include "AutoUnit.h"
#include "CropperSeams.h"
#include "Grobals.h"
#include "Language.h"
#include "LanguageChecks.h"
#include "MainFrm.h"
#include "ui_MainFrm.h"

using namespace fixtures;

class TestCropperLanguages : public QObject {
  Q_OBJECT

 private slots:
  void everyTextInOneLanguage_data() {
    QTest::addColumn<QString>("language");
    QTest::newRow("English") << QString(uilanguage::kEnglish);
    QTest::newRow("Chinese") << QString(uilanguage::kChinese);
  }
  void everyTextInOneLanguage() {
    QFETCH(QString, language);
    uilanguage::Use("pellarycropper", language);
    const bool chinese = language == uilanguage::kChinese;
    QStringList foreign;
    auto check = [&](const QString& where, const QString& text) {
      if (InOtherLanguage(text, chinese)) foreign << where + ": " + text;
    };
    int errors = 0;
    TCropperApplication::ErrorBox = [&](const QString& text) {
      ++errors;
      check("error box", text);
    };
    Grobals = TGrobals();
    TMainFrm frm;
    frm.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frm));
    Ui::TMainFrm& ui = frm.Form();
    auto checkWindow = [&] {
      for (const QString& text : ShownTexts(frm)) check("window", text);
      check("status bar", frm.statusBar()->currentMessage());
    };
    checkWindow();
    for (const TPictureDialog* chooser : {&frm.OpenPic, &frm.SavePic, &frm.FolderBrowser}) {
      check("chooser", chooser->Title);
    }
    // Save Current with nothing open, the other box choice, and a folder run with a custom
    // box but no picture shown.
    try {
      frm.btnSaveThisClick();
      QFAIL("saved with no picture open");
    } catch (const ECropperError& e) {
      check("Save Current", QString::fromUtf8(e.what()));
    }
    ui.Menu_Mode_Automatic->trigger();
    checkWindow();
    QTemporaryDir root;
    QVERIFY(QDir(root.path()).mkdir("Stand"));
    QImage sprite(8, 8, QImage::Format_RGB32);
    sprite.fill(Qt::red);
    SavePictureAsBmp(sprite, root.filePath("Stand/a.bmp"));
    TPictureDialog::answers.push_back({true, root.path()});
    ui.btnOpenFolder->click();
    ui.dirStand->click();
    QTest::mouseClick(ui.chkBoxAtCust, Qt::LeftButton);
    checkWindow();
    QTest::mouseClick(ui.btnCropFolder, Qt::LeftButton);
    // A refusal of the routines the window shares with spritecrop: a box size typed wrong.
    ui.Menu_Mode_Manual->trigger();
    TPictureDialog::answers.push_back({true, root.filePath("Stand/a.bmp")});
    ui.btnOpen->click();
    ui.edBoxcH->setText("x");
    QTest::mouseClick(ui.btnDoCustBox, Qt::LeftButton);
    // A refusal of the file layer below: the picture shown is now a folder, so its save fails.
    QVERIFY(QFile::remove(root.filePath("Stand/a.bmp")) && QDir(root.path()).mkdir("Stand/a.bmp"));
    try {
      frm.btnSaveThisClick();
      QFAIL("saved over a folder");
    } catch (const ECropperError& e) {
      const QString text = QString::fromUtf8(e.what());
      QVERIFY2(text.contains(chinese ? "无法创建文件" : "Cannot create file"), qPrintable(text));
      check("Save Current", text);
    }
    ui.Menu_Language_System->trigger();
    checkWindow();
    TCropperApplication::ErrorBox = nullptr;

    QCOMPARE(errors, 2);
    QVERIFY2(foreign.isEmpty(), qPrintable(foreign.join('\n')));
  }

  // The choice is kept for the next start, where the menu shows it; the system's language
  // is kept as no choice.
  void languageMenuKeepsTheChoice() {
    TMainFrm frm;
    Ui::TMainFrm& ui = frm.Form();
    QVERIFY(ui.Menu_Language_System->isChecked());
    ui.Menu_Language_Chinese->trigger();
    QCOMPARE(uilanguage::Stored(TCropperApplication::Settings()), QString("zh_CN"));
    QVERIFY(!frm.statusBar()->currentMessage().isEmpty());  // it says when it applies
    TMainFrm next;
    QVERIFY(next.Form().Menu_Language_Chinese->isChecked());
    QVERIFY(!next.Form().Menu_Language_System->isChecked());
    next.Form().Menu_Language_System->trigger();
    QVERIFY(!TCropperApplication::Settings().contains("language"));
  }
};

int main(int argc, char** argv) {
  QTemporaryDir settings;
  qputenv("XDG_CONFIG_HOME", settings.path().toUtf8());
  TCropperApplication app(argc, argv);
  TestCropperLanguages test;
  return QTest::qExec(&test, argc, argv);
}

#include "test_cropper_languages.moc"
