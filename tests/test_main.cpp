#include <clocale>
#include <cstdio>

#include <gtest/gtest.h>

// The whole suite runs under a French locale, the hostile case for number conversions: a
// printf or strtod slipping into the engine would write or expect a comma.
int main(int argc, char** argv) {
    if (std::setlocale(LC_ALL, "fr_FR.UTF-8") == nullptr) {
        std::fputs("the fr_FR.UTF-8 locale is missing: run `make setup` as root\n", stderr);
        return 1;
    }
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
