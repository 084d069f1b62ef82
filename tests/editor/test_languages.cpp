// The editor in English and in Chinese: its windows, dialogs, choosers and messages show
// nothing of the other language, and the Chinese catalogue keeps the original texts.
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

#include "ArdentryApp.h"
#include "ArdentryShare.h"
#include "DBGridEh.h"
#include "DM.h"
#include "DatabasePage.h"
#include "EditorSettings.h"
#include "Language.h"
#include "LanguageChecks.h"
#include "LibraryBuilder.h"
#include "Lock.h"
#include "LockHolder.h"
#include "Main.h"
#include "OtherToolsPage.h"
#include "ParadoxBuilder.h"
#include "PathText.h"
#include "ui_Main.h"

using namespace fixtures;

class TestLanguages : public QObject {
  Q_OBJECT

 private:
  QTemporaryDir dir;
  bool chinese = false;
  QStringList foreign;  // what showed in the other language, and where
  int messages = 0;

  void Check(const QString& where, const QString& text) {
    if (InOtherLanguage(text, chinese)) foreign << where + ": " + text;
  }
  void CheckShown() {
    for (const QWidget* window : QApplication::topLevelWidgets()) {
      if (!window->isVisible()) continue;
      for (const QString& text : ShownTexts(*window)) Check(window->objectName(), text);
    }
  }

 private slots:
  void init() {
    foreign.clear();
    messages = 0;
    TSkinMessage::responder = [this](const TSkinMessage::Shown& shown) {
      ++messages;
      Check("message", shown.text);
      return int(mrOk);
    };
    TArdentryApplication::ErrorBox = [this](const QString& text) { Check("error box", text); };
  }

  void everyWindowInOneLanguage_data() {
    QTest::addColumn<QString>("language");
    QTest::newRow("English") << QString(uilanguage::kEnglish);
    QTest::newRow("Chinese") << QString(uilanguage::kChinese);
  }
  void everyWindowInOneLanguage() {
    QFETCH(QString, language);
    uilanguage::Use("ardentry", language);
    chinese = language == uilanguage::kChinese;
    // A server folder without tables: each tab says so, and so does a backup.
    ArdentryShare::SetServerRootDir(dir.path());
    const fs::path library = fs::path(dir.path().toStdString()) / "lib.wil";
    RawLibrary raw;
    for (int16_t i = 0; i < 3; ++i)
      raw.entries.push_back({4, 4, i, i, std::vector<uint8_t>(16, 20)});
    WriteRawLibrary(library, raw);

    TFrmMain main;
    TFrmDM dm;
    main.AttachDataModule(dm);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    TFileDialog::answers.push_back(
        TDialogAnswer::Confirm(QString::fromStdString(filesafe::PathText(library))));
    main.EditFileNameButtonClick();
    QTabWidget* pages = main.Form().bsSkinPageControl1;
    for (int page = 0; page < pages->count(); ++page) {
      pages->setCurrentIndex(page);
      QCoreApplication::processEvents();
      CheckShown();
    }

    // Each dialog as it opens, again after a choice that changes a label, and the message
    // of Start pressed with what is missing.
    int dialogs = 0;
    ModalInterceptor = [&](QDialog& dialog) {
      ++dialogs;
      dialog.show();
      if (!QTest::qWaitForWindowExposed(&dialog)) foreign << "not shown: " + dialog.objectName();
      CheckShown();
      if (auto* pictures = dialog.findChild<QRadioButton*>("RabtnPic")) {
        pictures->click();
        CheckShown();
      }
      if (auto* start = dialog.findChild<QPushButton*>("btninput")) start->click();
      return int(mrCancel);
    };
    for (void (TFrmMain::*open)() :
         {&TFrmMain::btnCreateClick, &TFrmMain::btnallinputClick, &TFrmMain::btnAddClick,
          &TFrmMain::btndeleteClick, &TFrmMain::btnallOutClick,
          &TFrmMain::bsSkinButtonLabel1Click}) {
      (main.*open)();
    }
    ModalInterceptor = nullptr;
    QCOMPARE(dialogs, 6);

    for (const TFileDialog* chooser :
         {main.OpenDialog1, main.SaveDialog1, main.OpenPictureDialog1, main.SavePictureDialog1}) {
      Check(chooser->objectName(), chooser->Title);
      Check(chooser->objectName(), chooser->Filter);
    }
    Check("folder chooser", main.bsSkinSelectDirectoryDialog1->Title);

    // The main window's own messages: a Lead in cancelled, an offset typed wrong.
    TFileDialog::answers.push_back(TDialogAnswer::Cancel());
    main.btninputClick();
    TInputDialog::answers.push_back(TDialogAnswer::Confirm("x"));
    main.btnxClick();
    // The database page: a backup of a table the server lacks, and a grid's find dialog.
    pages->setCurrentWidget(main.Form().bsSkinTabSheet1);
    main.findChild<QPushButton*>("BtnMagicBaseBak")->click();
    main.findChild<TDBGridEh*>("MagicDBGrid")->ShowFindDialog();
    CheckShown();

    QVERIFY(messages >= 8);
    QVERIFY2(foreign.isEmpty(), qPrintable(foreign.join('\n')));
  }

  // What the libraries say reaches the windows in their language: a damaged library's
  // warning and the refusals on its buttons, a change refused while another program holds
  // the library, and a value the table engine refuses on the database page.
  void libraryMessagesInTheWindowsLanguage_data() { everyWindowInOneLanguage_data(); }
  void libraryMessagesInTheWindowsLanguage() {
    QFETCH(QString, language);
    uilanguage::Use("ardentry", language);
    chinese = language == uilanguage::kChinese;
    QStringList said;
    TSkinMessage::responder = [&](const TSkinMessage::Shown& shown) {
      said << shown.text;
      Check("message", shown.text);
      return int(mrOk);
    };
    TArdentryApplication::ErrorBox = [&](const QString& text) {
      said << text;
      Check("error box", text);
    };
    QTemporaryDir server;
    const fs::path root = server.path().toStdString();
    fs::create_directories(root / "Mud2" / "DB");
    WriteParadox(root / "Mud2" / "DB" / "Magic.DB", MagicTable());
    WriteParadox(root / "Mud2" / "DB" / "StdItems.DB", StdItemsTable());
    ArdentryShare::SetServerRootDir(server.path());

    // The header counts five entries, the index lists three.
    const fs::path damaged = root / "damaged.wil";
    RawLibrary raw;
    for (int16_t i = 0; i < 3; ++i)
      raw.entries.push_back({4, 4, i, i, std::vector<uint8_t>(16, 20)});
    raw.imageCount = 5;
    WriteRawLibrary(damaged, raw);
    raw.imageCount.reset();
    const fs::path held = root / "held.wil";
    WriteRawLibrary(held, raw);

    TFrmMain main;
    TFrmDM dm;
    main.AttachDataModule(dm);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    TFileDialog::answers.push_back(
        TDialogAnswer::Confirm(QString::fromStdString(filesafe::PathText(damaged))));
    main.EditFileNameButtonClick();
    QCOMPARE(said.size(), 1);
    QVERIFY2(said[0].contains(chinese ? "条目数已损坏" : "the count is damaged"),
             qPrintable(said[0]));
    QVERIFY(!main.Form().btndelete->isEnabled());
    QVERIFY2(main.Form().btndelete->toolTip().contains(chinese ? "不能修改" : "cannot be changed"),
             qPrintable(main.Form().btndelete->toolTip()));
    CheckShown();

    TFileDialog::answers.push_back(
        TDialogAnswer::Confirm(QString::fromStdString(filesafe::PathText(held))));
    main.EditFileNameButtonClick();
    LockHolder holder(filesafe::LockFileFor(held), std::chrono::seconds(30));
    QVERIFY(holder.Holds());
    TInputDialog::answers.push_back(TDialogAnswer::Confirm("5"));
    QMetaObject::invokeMethod(&main, "btnxClick", Qt::QueuedConnection);
    QTRY_COMPARE_WITH_TIMEOUT(said.size(), 2, 10000);
    holder.LetGo();
    QVERIFY2(
        said[1].contains(chinese ? "正被另一个程序修改" : "is being changed by another program"),
        qPrintable(said[1]));

    main.Form().bsSkinPageControl1->setCurrentWidget(main.Form().bsSkinTabSheet1);
    QCoreApplication::processEvents();
    QAbstractItemModel* model = main.findChild<TDBGridEh*>("MagicDBGrid")->View()->model();
    // The page reads its tables once shown, which a busy machine may not have done yet.
    QTRY_VERIFY_WITH_TIMEOUT(model->rowCount() > 0, 10000);
    QVERIFY(!model->setData(model->index(0, 0), "x1", Qt::EditRole));
    QCOMPARE(said.size(), 3);
    QVERIFY2(said[2].contains(chinese ? "不是整数" : "is not a whole number"), qPrintable(said[2]));

    // The items tab's filter and the notes of each kind.
    main.findChild<QTabWidget*>("bsSkinPageControl2")->setCurrentIndex(2);
    QCoreApplication::processEvents();
    auto* kinds = main.findChild<QComboBox*>("ComboBoxFilterItemsMode");
    QCOMPARE(kinds->itemText(1), QString(chinese ? "0-药品" : "0-Potions"));
    for (int i = 0; i < kinds->count(); ++i) {
      kinds->setCurrentIndex(i);
      QCoreApplication::processEvents();
      CheckShown();
    }
    QCOMPARE(said.size(), 3);
    QVERIFY2(foreign.isEmpty(), qPrintable(foreign.join('\n')));
  }

  // The Chinese catalogue lists the original texts themselves, and the English one gives
  // English for each.
  void chineseCatalogueKeepsTheOriginalTexts() {
    QTranslator zh, en;
    QVERIFY(zh.load(":/i18n/ardentry_zh_CN.qm"));
    QVERIFY(en.load(":/i18n/ardentry_en.qm"));
    const struct {
      const char* context;
      const char* text;
      const char* english;
    } kTexts[] = {
        {"TFrmAddWil", "批量导入成功！", "Batch import succeeded!"},
        {"TFrmAddWil", "图片所在文件夹：", "Pictures folder:"},
        {"TFrmAbout", "关于", "About"},
        {"TDatabasePage", "没有可导出的数据,请复核!!!",
         "There is no data to export. Please check!"},
        {"ItemKinds", "0-药品", "0-Potions"},
    };
    for (const auto& t : kTexts) {
      QCOMPARE(zh.translate(t.context, t.text), QString::fromUtf8(t.text));
      QCOMPARE(en.translate(t.context, t.text), QString(t.english));
    }
    // Texts first written in English have Chinese of their own.
    QCOMPARE(zh.translate("TFrmMain", "Successful import!"), QString("导入图片成功！"));
    QCOMPARE(zh.translate("TFrmMain", "Open Picture"), QString("打开图片"));
    // The two "Cords" boxes say in English what each does, as the View menu does.
    QCOMPARE(en.translate("TFrmMain", "Cords", "cross-hair"), QString("Cross-hair"));
    QCOMPARE(en.translate("TFrmMain", "Cords", "place by offsets"), QString("Place by offsets"));
    QCOMPARE(en.translate("TFrmMain", "图库"), QString("Libraries"));
  }

  // The choice on the other tools page is kept for the next start; the system's language
  // is kept as no choice.
  void languageChosenOnTheOtherToolsPage() {
    TFrmMain main;
    TFrmDM dm;
    main.AttachDataModule(dm);
    QComboBox* choice = main.OtherToolsPage->ComboBoxLanguage;
    QCOMPARE(choice->currentIndex(), 0);
    for (const QString code : {"zh_CN", "en", ""}) {
      choice->setCurrentIndex(choice->findData(code));
      QCOMPARE(EditorSettings::Language(), code);
    }
    EditorSettings::SaveLanguage(uilanguage::kChinese);
    TFrmMain again;
    again.AttachDataModule(dm);
    QCOMPARE(again.OtherToolsPage->ComboBoxLanguage->currentData().toString(), QString("zh_CN"));
    EditorSettings::SaveLanguage({});
  }

  // The override for one run beats the stored choice, which beats the system's language.
  void languageChoice_data() {
    QTest::addColumn<QString>("forced");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("chosen");
    const QString system = uilanguage::SystemLanguage();
    QTest::newRow("nothing: the system's") << ""
                                           << "" << system;
    QTest::newRow("stored") << ""
                            << "zh_CN"
                            << "zh_CN";
    QTest::newRow("stored English") << ""
                                    << "en"
                                    << "en";
    QTest::newRow("unknown stored: the system's") << ""
                                                  << "fr" << system;
    QTest::newRow("forced over stored") << "en"
                                        << "zh_CN"
                                        << "en";
    QTest::newRow("unknown forced: stored") << "de"
                                            << "zh_CN"
                                            << "zh_CN";
  }
  void languageChoice() {
    QFETCH(QString, forced);
    QFETCH(QString, stored);
    QFETCH(QString, chosen);
    qputenv(uilanguage::kEnvironmentVariable, forced.toUtf8());
    QCOMPARE(uilanguage::Choose(stored), chosen);
    qunsetenv(uilanguage::kEnvironmentVariable);
  }
};

int main(int argc, char** argv) {
  QTemporaryDir settings;
  qputenv("XDG_CONFIG_HOME", settings.path().toUtf8());
  TArdentryApplication app(argc, argv);
  ApplySkin(app);
  TestLanguages test;
  return QTest::qExec(&test, argc, argv);
}

#include "test_languages.moc"
