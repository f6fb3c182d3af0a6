// The about box: the program's picture, name and version.
#pragma once

#include <QDialog>

namespace abaquin {

class AboutDialog : public QDialog {
  public:
    explicit AboutDialog(QWidget* parent);
};

}  // namespace abaquin
