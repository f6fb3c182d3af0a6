// A window that shows nothing: for tests that need an EngineState but look only at its fields
// or at the values operations return.
#pragma once

#include <functional>
#include <string>

#include "ops/output.h"

namespace abaquin {

class NullDisplay : public Display {
  public:
    void setExpressionField(const std::string&) override {}
    void setStatusLine(const std::string&) override {}
    void setResultField(const std::string&) override {}
    void setMemoryField(const std::string&) override {}
    void setSelectorText(int, const std::string&) override {}
    void beep() override {}
    void writeExpressionField(const std::string&) override {}
    void caretToEnd() override {}
    void selectInExpressionField(std::size_t) override {}
    void focusExpressionField() override {}
};

}  // namespace abaquin
