#pragma once
// TFrmDM: the data module that will hold the game server's tables.

#include <QObject>

class TFrmDM : public QObject {
  Q_OBJECT
 public:
  explicit TFrmDM(QObject* parent = nullptr);
  static inline TFrmDM* FrmDM = nullptr;  // the program's one data module, while it exists
  ~TFrmDM() override;
};
