#pragma once
// The "其他工具" page: a preview of the palette's colours, and the item database extension
// that copies the server's item table into a new table "NewStdItems" with a Desc field.

#include <QColor>
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TDatabasePage;
class TFrmDM;
class TFrmMain;

// The colour of a palette entry.
QColor PaletteColor(uint8_t index);

class TOtherToolsPage : public QWidget {
  Q_OBJECT
 public:
  TOtherToolsPage(TFrmMain& main, TDatabasePage& database, QWidget* sheet);

  QSpinBox* TrackEditColor1;
  QSpinBox* TrackEditColor2;
  QLabel* RzLabel1;
  QCheckBox* bsSkinCheckRadioBox4;
  QLineEdit* bsSkinFileEdit1;
  QPushButton* bsSkinButton1;
  // The language of the windows: the system's, English or Chinese, from the next start.
  QComboBox* ComboBoxLanguage;
  bool ReorderItems = false;

 public slots:
  void TrackEditColor1Change();
  void TrackEditColor2Change();
  void bsSkinCheckRadioBox4Click();
  void bsSkinFileEdit1ButtonClick();
  void bsSkinButton1Click();

 protected:
  void showEvent(QShowEvent* event) override;  // bsSkinTabSheet2Show

 private:
  void ShowSampleColours();
  QString background_, text_;  // the sample's colours once an edit has set them
  TFrmMain& main_;
  TDatabasePage& database_;
};
