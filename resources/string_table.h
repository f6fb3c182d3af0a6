// The program's numbered texts, written in UTF-8 here and held as Windows-1252 at run time.
#pragma once

#include <span>

namespace abaquin {

struct StringTableRow {
    int number;
    const char* text;  // UTF-8
};

std::span<const StringTableRow> stringTable();

}  // namespace abaquin
