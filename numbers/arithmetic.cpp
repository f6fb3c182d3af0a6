#include "numbers/arithmetic.h"

#include <cmath>

#include "core/unit_table.h"
#include "numbers/formatting.h"
#include "numbers/unit_values.h"

namespace abaquin {

ErrorCode classifyResult(double value) {
    if (std::isnan(value)) return ErrorCode::NegativeOperand;
    if (std::isinf(value)) return ErrorCode::Overflow;
    return ErrorCode::None;
}

// The angle goes through its display text so that the function sees the angle as it is shown.
double toRadians(const NumberFormat& format, const UnitEntry& angleUnit, double angle) {
    // Only a base row can fail to read, and no angle row is one.
    ErrorCode unused = ErrorCode::None;
    return toBaseUnit(format, angleUnit, formatNumber(format, angle), unused);
}

double fromRadians(const NumberFormat& format, const UnitEntry& angleUnit, double radians) {
    // A NaN (the arc tangent of one) has no digits to round; its display text would read as 0.
    if (std::isnan(radians)) return radians;
    return readDecimal(fromBaseUnit(format, angleUnit, radians));
}

}  // namespace abaquin
