#include "AboutUnit.h"

#include <QDesktopServices>
#include <QLinearGradient>
#include <QPainter>
#include <QUrl>

#include "ui_AboutUnit.h"

namespace {
// The logo, drawn rather than stored: the product name on a band of the skin's colours.
QPixmap Logo(QSize size) {
  QPixmap logo(size);
  QPainter p(&logo);
  QLinearGradient band(0, 0, size.width(), 0);
  band.setColorAt(0, QColor(0x2b, 0x4a, 0x6f));
  band.setColorAt(1, QColor(0x6f, 0x93, 0xb8));
  p.fillRect(logo.rect(), band);
  p.setPen(Qt::white);
  QFont f = p.font();
  f.setPixelSize(22);
  f.setBold(true);
  p.setFont(f);
  p.drawText(logo.rect(), Qt::AlignCenter, "Ardentry");
  return logo;
}
}  // namespace

TFrmAbout::TFrmAbout(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::TFrmAbout>()) {
  ui->setupUi(this);
  // Tight margins so that every row reads whole at the designed 366 x 266 in the CJK face;
  // where a face's lines are taller still, the dialog grows rather than overlapping them.
  layout()->setContentsMargins(6, 2, 6, 4);
  layout()->setSpacing(2);
  ui->versionLayout->setContentsMargins(8, 0, 8, 2);
  ui->versionLayout->setVerticalSpacing(0);
  // The logo beside the first three rows, not making the first row as tall as itself.
  ui->versionLayout->addWidget(ui->Image1, 0, 2, 3, 1, Qt::AlignRight | Qt::AlignTop);
  ui->noticeLayout->setContentsMargins(8, 0, 8, 2);
  ui->bsSkinLinkLabelOk->setFlat(false);  // a button that looks like one
  setFixedSize(QSize(366, 266).expandedTo(minimumSizeHint()));
  ui->EditProductName->setText("Ardentry");
  ui->EditVersion->setText(ARDENTRY_VERSION);
  ui->EditUpDateTime->setText(ARDENTRY_BUILD_DATE);
  ui->EditProgram->setText(tr("Ardentry project"));
  // No web sites of ours exist: the link labels stay empty rather than point anywhere.
  ui->EditWebSite->setText("");
  ui->EditBbsSite->setText("");
  for (QLabel* link : {ui->EditWebSite, ui->EditBbsSite}) {
    connect(link, &QLabel::linkActivated,
            [](const QString& url) { QDesktopServices::openUrl(QUrl(url)); });
  }
  ui->Image1->setPixmap(Logo(QSize(162, 50)));
  connect(ui->bsSkinLinkLabelOk, &QPushButton::clicked, this, &QDialog::accept);
}

TFrmAbout::~TFrmAbout() = default;
