// Why a file operation failed, in French for a French desktop: the common cases in our own
// words, the system's text otherwise.
#pragma once

#include <string>

namespace abaquin {

// The reason for the error number `error` (an errno value), UTF-8.
std::string frenchReason(int error);

}  // namespace abaquin
