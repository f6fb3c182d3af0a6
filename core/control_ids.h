// The window's control numbers. Scripts, the help map and the window table use these numbers, so
// they never change; code names a control only through these constants.
#pragma once

namespace abaquin {

inline constexpr int WindowControl = 102;   // the window itself (its background)
inline constexpr int NoControlNumber = -1;  // the "Conversions" title has no number
inline constexpr int ExitButton = 2;
inline constexpr int HelpButton = 57670;
inline constexpr int DefaultButton = 1061;  // hidden; takes the Enter key

// The fields.
inline constexpr int ExpressionField = 1019;
inline constexpr int StatusLine = 1046;
inline constexpr int ResultField = 1071;
inline constexpr int MemoryField = 1066;

// The selectors, whose edit text the engine writes, and their labels.
inline constexpr int ModeSelector = 1027;
inline constexpr int BaseSelector = 1052;
inline constexpr int RateSelector = 1055;
inline constexpr int DecimalsSelector = 1059;
inline constexpr int LeftUnitList = 1063;
inline constexpr int RightUnitList = 1064;
inline constexpr int AngleSelector = 1065;
inline constexpr int ModeLabel = 1028;
inline constexpr int BaseLabel = 1053;
inline constexpr int DecimalsLabel = 1060;
inline constexpr int AngleLabel = 1077;
inline constexpr int ResultLabel = 1078;

// Number entry. "6" comes before "5" in the numbering.
inline constexpr int ZeroKey = 1001;
inline constexpr int OneKey = 1004;
inline constexpr int TwoKey = 1005;
inline constexpr int ThreeKey = 1006;
inline constexpr int FourKey = 1007;
inline constexpr int SixKey = 1008;
inline constexpr int FiveKey = 1009;
inline constexpr int SevenKey = 1010;
inline constexpr int EightKey = 1011;
inline constexpr int NineKey = 1012;
inline constexpr int DigitAKey = 1020;
inline constexpr int DigitBKey = 1021;
inline constexpr int DigitCKey = 1022;
inline constexpr int DigitDKey = 1023;
inline constexpr int DigitEKey = 1024;
inline constexpr int DigitFKey = 1025;
inline constexpr int PointKey = 1029;
inline constexpr int MinusSignKey = 1003;  // the sign of the number being typed
inline constexpr int ExponentKey = 1031;
inline constexpr int PiKey = 1032;
inline constexpr int EConstantKey = 1035;

// '=' and the operator keys.
inline constexpr int EqualsKey = 1000;
inline constexpr int PlusKey = 1013;
inline constexpr int MinusKey = 1014;
inline constexpr int TimesKey = 1015;
inline constexpr int DivideKey = 1016;
inline constexpr int PercentKey = 1017;
inline constexpr int SquareRootKey = 1018;
inline constexpr int PercentLessKey = 1026;
inline constexpr int CubeRootKey = 1030;
inline constexpr int ExpKey = 1033;
inline constexpr int PowerKey = 1034;
inline constexpr int PercentPlusKey = 1037;
inline constexpr int CosKey = 1038;
inline constexpr int SinKey = 1039;
inline constexpr int LogKey = 1040;
inline constexpr int TanKey = 1043;
inline constexpr int ArcCosKey = 1044;
inline constexpr int ArcSinKey = 1045;
inline constexpr int ReciprocalKey = 1047;
inline constexpr int TaxKey = 1049;
inline constexpr int SquareKey = 1056;
inline constexpr int LnKey = 1062;
inline constexpr int ArcTanKey = 1067;
inline constexpr int PaymentKey = 1069;
inline constexpr int InvestmentKey = 1070;
inline constexpr int IntegerDivisionKey = 1072;
inline constexpr int AnnuityKey = 1073;
inline constexpr int FactorialKey = 1074;

// Parentheses, editing and memory.
inline constexpr int OpenParenthesisKey = 1050;
inline constexpr int CloseParenthesisKey = 1051;
inline constexpr int ClearAllKey = 1002;
inline constexpr int ClearEntryKey = 1054;
inline constexpr int BackspaceKey = 1036;
inline constexpr int ChangeSignKey = 1048;
inline constexpr int MemoryAddKey = 1041;
inline constexpr int MemorySubtractKey = 1068;
inline constexpr int MemoryRecallKey = 1042;

// Conversion.
inline constexpr int ConvertLeftToRightKey = 1057;
inline constexpr int ConvertRightToLeftKey = 1058;

}  // namespace abaquin
