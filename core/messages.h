// The numbered texts of the string table (resources/string_table.cpp), as Windows-1252 bytes.
#pragma once

#include <string>

namespace abaquin {

// The numbers are those of the string table; code names a message only through these.
enum class MessageId : int {
    AboutMenuItem = 101,
    LogOfNegative = 102,
    DigitNotInBase = 103,
    DivisionByZero = 104,
    NegativeFirstOperand = 105,
    SqrtOfNegative = 106,
    InvalidExpression = 107,
    Version = 108,
    ButtonsMode = 109,
    KeyboardMode = 110,
    PrecisionNotice = 111,
    SinCosRange = 139,
    InvalidCharacter = 141,
    MissingOpenParenthesis = 142,
    RateSet = 143,
    RatePrompt = 144,
    BaseSet = 145,
    BasePrompt = 146,
    InvalidConversion = 147,
    ConversionTitle = 148,
    DecimalsSet = 149,
    DecimalsPrompt = 150,
    NotImplemented = 151,
    AnglesIn = 152,
    ModeSet = 153,
    OpenParenthesis = 154,
    ExitQuestion = 155,
    InvalidSelection = 156,
    Overflow = 157,
    ScienceOnly = 158,
    Sexagesimal = 159,
    InvalidInMode = 160,
    InvalidBase = 161,
    InvalidDecimals = 162,
    InvalidRate = 163,
    LineTooLong = 164,
    TooManyFunctions = 165,
    HelpHint = 57345,
};

// The text of a message; an empty text for one the table does not hold.
const std::string& message(MessageId id);

}  // namespace abaquin
