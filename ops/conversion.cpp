#include "ops/conversion.h"

#include "core/messages.h"
#include "numbers/formatting.h"
#include "numbers/parsing.h"
#include "numbers/unit_values.h"
#include "ops/output.h"

namespace abaquin {
namespace {

bool isHeading(const std::string& item) {
    return !item.empty() && item.front() == '_';
}

std::string overflowLine() {
    return message(MessageId::Overflow) + " Conversion";
}

// `format` is the calculator's, except in the sexagesimal mode (see convertUnits).
std::string convert(EngineState& state, const NumberFormat& format, const std::string& prefix,
                    const UnitEntry& source, const UnitEntry& target) {
    const std::string& text = state.calculation.currentToken.text;
    const double result = state.calculation.currentToken.result;
    double baseValue = 0;
    std::string sourceShown;
    if (source.isBase()) {
        if (!text.empty()) {
            baseValue = toBaseUnit(format, source, text, state.errorCode);
            if (state.errorCode != ErrorCode::None) return overflowLine();
            sourceShown = text;
        } else {
            baseValue = result;
            sourceShown = formatInBase(result, source.radix());
        }
    } else {
        double value = result;
        std::string valueText;
        if (!text.empty()) {
            value = parseNumber(format, text, format.base, state.errorCode);
            if (state.errorCode != ErrorCode::None) return overflowLine();
            valueText = format.base == 10 ? text : formatInBase(value, 10);
        } else {
            // The result as displayed, so it converts to the shown number of decimals.
            valueText = format.base == 10 ? formatNumber(format, result) : formatInBase(result, 10);
        }
        baseValue = toBaseUnit(format, source, valueText, state.errorCode);
        sourceShown = formatNumber(format, value);
    }
    return prefix + sourceShown + " " + std::string(source.symbol) + " = " +
           fromBaseUnit(format, target, baseValue) + " " + std::string(target.symbol);
}

}  // namespace

void selectLeftUnit(EngineState& state, const std::string& selected) {
    if (isHeading(selected)) {
        showStatus(state, message(MessageId::InvalidSelection));
        return;
    }
    state.settings.leftUnitText = selected;
}

void selectRightUnit(EngineState& state, const std::string& selected) {
    if (isHeading(selected)) {
        showStatus(state, message(MessageId::InvalidSelection));
        return;
    }
    state.settings.rightUnitText = selected;
}

void convertLeftToRight(EngineState& state) {
    showStatus(state, convertUnits(state, message(MessageId::ConversionTitle) + "-> ",
                                   state.settings.leftUnitText, state.settings.rightUnitText));
}

void convertRightToLeft(EngineState& state) {
    showStatus(state, convertUnits(state, message(MessageId::ConversionTitle) + "<- ",
                                   state.settings.rightUnitText, state.settings.leftUnitText));
}

std::string convertUnits(EngineState& state, const std::string& prefix,
                         const std::string& sourceName, const std::string& targetName) {
    const UnitEntry& source = findUnit(sourceName);
    const UnitEntry& target = findUnit(targetName);
    if (source.category != target.category) return message(MessageId::InvalidConversion);

    // In the sexagesimal mode values are counts of seconds written with h/°, mn and s, a form
    // no unit row reads or means; there a conversion reads and writes plain decimal numbers,
    // as in NORMAL (the base is always 10 in that mode).
    NumberFormat format = state.numberFormat();
    if (format.notation == Notation::Sexagesimal) format.notation = notationOf(Mode::Normal);
    return convert(state, format, prefix, source, target);
}

}  // namespace abaquin
