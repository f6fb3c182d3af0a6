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

std::string convert(EngineState& state, const std::string& prefix, const UnitEntry& source,
                    const UnitEntry& target) {
    const std::string& text = state.currentToken.text;
    const double result = state.currentToken.result;
    double baseValue = 0;
    std::string sourceShown;
    if (source.isBase()) {
        if (!text.empty()) {
            baseValue = toBaseUnit(state, source, text);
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
            value = parseNumber(state, text, state.base);
            if (state.errorCode != ErrorCode::None) return overflowLine();
            valueText = state.base == 10 ? text : formatInBase(value, 10);
        } else {
            // The result as displayed, so it converts to the shown number of decimals.
            valueText = state.base == 10 ? formatNumber(state, result) : formatInBase(result, 10);
        }
        baseValue = toBaseUnit(state, source, valueText);
        sourceShown = formatNumber(state, value);
    }
    return prefix + sourceShown + " " + source.symbol + " = " +
           fromBaseUnit(state, target, baseValue) + " " + target.symbol;
}

}  // namespace

void selectLeftUnit(EngineState& state, const std::string& selected) {
    if (isHeading(selected)) {
        showStatus(state, message(MessageId::InvalidSelection));
        return;
    }
    state.leftUnitText = selected;
}

void selectRightUnit(EngineState& state, const std::string& selected) {
    if (isHeading(selected)) {
        showStatus(state, message(MessageId::InvalidSelection));
        return;
    }
    state.rightUnitText = selected;
}

void convertLeftToRight(EngineState& state) {
    showStatus(state, convertUnits(state, message(MessageId::ConversionTitle) + "-> ",
                                   state.leftUnitText, state.rightUnitText));
}

void convertRightToLeft(EngineState& state) {
    showStatus(state, convertUnits(state, message(MessageId::ConversionTitle) + "<- ",
                                   state.rightUnitText, state.leftUnitText));
}

std::string convertUnits(EngineState& state, const std::string& prefix,
                         const std::string& sourceName, const std::string& targetName) {
    const UnitEntry& source = findUnit(state, sourceName);
    const UnitEntry& target = findUnit(state, targetName);
    if (source.category != target.category) return message(MessageId::InvalidConversion);

    // In the sexagesimal mode values are counts of seconds written with h/°, mn and s, a form
    // no unit row reads or means; there a conversion reads and writes plain decimal numbers,
    // as in NORMAL (the base is always 10 in that mode).
    if (!state.isMode(ModeSexagesimal)) return convert(state, prefix, source, target);
    const std::string mode = state.modeText;
    state.modeText = ModeNormal;
    std::string line = convert(state, prefix, source, target);
    state.modeText = mode;
    return line;
}

}  // namespace abaquin
