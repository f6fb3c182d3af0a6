// The mode selector's edit field turns typed letters into capitals as they are typed.
#pragma once

#include <QValidator>

namespace abaquin {

class CapitalsValidator : public QValidator {
  public:
    using QValidator::QValidator;
    State validate(QString& input, int& position) const override;
};

}  // namespace abaquin
