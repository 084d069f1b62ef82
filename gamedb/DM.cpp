#include "DM.h"

TFrmDM::TFrmDM(QObject* parent) : QObject(parent) {
  setObjectName("FrmDM");
  FrmDM = this;
}

TFrmDM::~TFrmDM() {
  if (FrmDM == this) FrmDM = nullptr;
}
