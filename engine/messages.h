// The numbered texts of the string table (resources/string_table.cpp), as Windows-1252 bytes.
#pragma once

#include <string>

namespace abaquin {

// The text of message `number`; an empty text for a number the table does not hold.
const std::string& message(int number);

}  // namespace abaquin
