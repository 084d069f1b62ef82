#include "OtherToolsPage.h"

#include <algorithm>

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QToolButton>

#include "ArdentryShare.h"
#include "DatabasePage.h"
#include "EditorSettings.h"
#include "ItemsExtension.h"
#include "Language.h"
#include "Main.h"
#include "PathText.h"
#include "SystemPalette.h"
#include "Table.h"

QColor PaletteColor(uint8_t index) {
  const auto& entry = imagelib::SystemPalette()[index];
  return QColor(entry.red, entry.green, entry.blue);
}

namespace {

// A number edit of 0 to 255 with a slider that pops up to its right and jumps to where it
// is clicked.
QWidget* TrackEdit(QSpinBox*& edit, const char* name) {
  auto* box = new QWidget;
  auto* row = new QHBoxLayout(box);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  edit = new QSpinBox;
  edit->setObjectName(name);
  edit->setRange(0, 255);
  edit->setMinimumWidth(60);
  auto* drop = new QToolButton;
  drop->setObjectName(QString(name) + "Slider");
  drop->setArrowType(Qt::RightArrow);
  row->addWidget(edit);
  row->addWidget(drop);

  auto* popup = new QFrame(box, Qt::Popup);
  popup->setFrameShape(QFrame::StyledPanel);
  auto* slider = new QSlider(Qt::Horizontal, popup);
  slider->setRange(0, 255);
  slider->setFixedWidth(256 + 16);
  (new QHBoxLayout(popup))->addWidget(slider);
  QSpinBox* target = edit;
  QObject::connect(slider, &QSlider::valueChanged, target, &QSpinBox::setValue);
  QObject::connect(slider, &QSlider::sliderPressed, slider, [slider] {
    // A click sets the value under the mouse instead of paging towards it.
    const QPoint at = slider->mapFromGlobal(QCursor::pos());
    slider->setValue(QStyle::sliderValueFromPosition(slider->minimum(), slider->maximum(), at.x(),
                                                     slider->width()));
  });
  QObject::connect(drop, &QToolButton::clicked, box, [=] {
    slider->setValue(target->value());
    popup->adjustSize();
    popup->move(drop->mapToGlobal(QPoint(drop->width(), 0)));
    popup->show();
  });
  return box;
}

}  // namespace

TOtherToolsPage::TOtherToolsPage(TFrmMain& main, TDatabasePage& database, QWidget* sheet)
    : QWidget(sheet), main_(main), database_(database) {
  setObjectName("OtherToolsPage");
  auto* sheetLayout = new QVBoxLayout(sheet);
  sheetLayout->setContentsMargins(0, 0, 0, 0);
  sheetLayout->addWidget(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(4, 4, 4, 4);

  auto* colours = new QGroupBox(tr("颜色配置"));
  colours->setObjectName("bsSkinGroupBox2");
  colours->setFixedHeight(97);
  auto* colourRow = new QHBoxLayout(colours);
  colourRow->addWidget(TrackEdit(TrackEditColor1, "TrackEditColor1"));
  RzLabel1 = new QLabel(tr("Ardentry 示例文字"));
  RzLabel1->setObjectName("RzLabel1");
  RzLabel1->setAlignment(Qt::AlignCenter);
  RzLabel1->setMinimumWidth(160);
  colourRow->addWidget(RzLabel1, 1);
  colourRow->addWidget(TrackEdit(TrackEditColor2, "TrackEditColor2"));
  layout->addWidget(colours);
  connect(TrackEditColor1, &QSpinBox::valueChanged, this, &TOtherToolsPage::TrackEditColor1Change);
  connect(TrackEditColor2, &QSpinBox::valueChanged, this, &TOtherToolsPage::TrackEditColor2Change);

  auto* extension = new QGroupBox(tr("物品数据库扩展"));
  extension->setObjectName("bsSkinGroupBox5");
  extension->setFixedHeight(96);
  auto* grid = new QGridLayout(extension);
  bsSkinCheckRadioBox4 = new QCheckBox(tr("物品重新排序"));
  bsSkinCheckRadioBox4->setObjectName("bsSkinCheckRadioBox4");
  bsSkinCheckRadioBox4->setChecked(true);
  connect(bsSkinCheckRadioBox4, &QCheckBox::clicked, this,
          &TOtherToolsPage::bsSkinCheckRadioBox4Click);
  auto* pathLabel = new QLabel(tr("保存路径："));
  pathLabel->setObjectName("bsSkinStdLabel8");
  bsSkinFileEdit1 = new QLineEdit;
  bsSkinFileEdit1->setObjectName("bsSkinFileEdit1");
  QAction* choose = bsSkinFileEdit1->addAction(style()->standardIcon(QStyle::SP_DirOpenIcon),
                                               QLineEdit::TrailingPosition);
  choose->setObjectName("bsSkinFileEdit1Button");
  connect(choose, &QAction::triggered, this, &TOtherToolsPage::bsSkinFileEdit1ButtonClick);
  bsSkinButton1 = new QPushButton(tr("数据库转换"));
  bsSkinButton1->setObjectName("bsSkinButton1");
  bsSkinButton1->setEnabled(false);
  connect(bsSkinButton1, &QPushButton::clicked, this, &TOtherToolsPage::bsSkinButton1Click);
  grid->addWidget(bsSkinCheckRadioBox4, 0, 0, 1, 3);
  grid->addWidget(pathLabel, 1, 0);
  grid->addWidget(bsSkinFileEdit1, 1, 1);
  grid->addWidget(bsSkinButton1, 1, 2);
  layout->addWidget(extension);

  auto* language = new QGroupBox(tr("Language"));
  language->setObjectName("GroupBoxLanguage");
  auto* languageRow = new QHBoxLayout(language);
  ComboBoxLanguage = new QComboBox;
  ComboBoxLanguage->setObjectName("ComboBoxLanguage");
  // Each language named in itself, so it can be found whichever one is shown.
  ComboBoxLanguage->addItem(tr("System language"), QString());
  ComboBoxLanguage->addItem("English", uilanguage::kEnglish);
  ComboBoxLanguage->addItem("简体中文", uilanguage::kChinese);
  ComboBoxLanguage->setCurrentIndex(
      std::max(0, ComboBoxLanguage->findData(EditorSettings::Language())));
  connect(ComboBoxLanguage, &QComboBox::currentIndexChanged, this,
          [this] { EditorSettings::SaveLanguage(ComboBoxLanguage->currentData().toString()); });
  auto* note = new QLabel(tr("Used from the next start of Ardentry."));
  note->setObjectName("LabelLanguageNote");
  languageRow->addWidget(ComboBoxLanguage);
  languageRow->addWidget(note, 1);
  layout->addWidget(language);
  layout->addStretch(1);
}

// Through the style sheet: the skin's sheet would hide a palette's colours. Until an edit
// changes, the sample keeps the page's own colours (both edits start at 0, black on black).
void TOtherToolsPage::TrackEditColor1Change() {
  background_ = PaletteColor(uint8_t(TrackEditColor1->value())).name();
  ShowSampleColours();
}

void TOtherToolsPage::TrackEditColor2Change() {
  text_ = PaletteColor(uint8_t(TrackEditColor2->value())).name();
  ShowSampleColours();
}

void TOtherToolsPage::ShowSampleColours() {
  QString sheet;
  if (!background_.isEmpty()) sheet += "background-color: " + background_ + ";";
  if (!text_.isEmpty()) sheet += "color: " + text_ + ";";
  RzLabel1->setStyleSheet(sheet);
}

void TOtherToolsPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  ReorderItems = bsSkinCheckRadioBox4->isChecked();
}

void TOtherToolsPage::bsSkinCheckRadioBox4Click() {
  ReorderItems = bsSkinCheckRadioBox4->isChecked();
}

void TOtherToolsPage::bsSkinFileEdit1ButtonClick() {
  TSelectDirectoryDialog& chooser = *main_.bsSkinSelectDirectoryDialog1;
  if (!chooser.Execute()) return;
  bsSkinFileEdit1->setText(chooser.Directory);
  if (!bsSkinFileEdit1->text().isEmpty()) bsSkinButton1->setEnabled(true);
}

void TOtherToolsPage::bsSkinButton1Click() {
  bsSkinCheckRadioBox4->setEnabled(false);
  // A failure ends the run here with the error box; the check box stays disabled and the
  // button enabled, so the run can be made again.
  const TTable* items = database_.OpenItemsTable();
  if (!items) {  // no server folder chosen
    bsSkinCheckRadioBox4->setEnabled(true);
    return;
  }
  gamedb::ExtendItems(items->FilePath,
                      filesafe::PathFromText(ArdentryShare::VADOVU().toStdString()),
                      filesafe::PathFromText(bsSkinFileEdit1->text().toStdString()), ReorderItems);
  main_.bsSkinMessage1->MessageDlg(tr("Item database extension completed！"),
                                   TMsgDlgType::mtInformation);
  bsSkinButton1->setEnabled(false);
  bsSkinCheckRadioBox4->setEnabled(true);
}
