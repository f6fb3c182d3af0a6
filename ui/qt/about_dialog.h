// The about box: the program's picture, name and version.
#pragma once

#include <QDialog>

namespace abaquin {

class CAboutDlg : public QDialog {
  public:
    explicit CAboutDlg(QWidget* parent);
};

}  // namespace abaquin
