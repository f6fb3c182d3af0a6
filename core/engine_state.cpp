#include "core/engine_state.h"

#include <cassert>

namespace abaquin {

Token TokenList::takeFromFront() {
    assert(!tokens_.empty());
    Token token = std::move(tokens_.front());
    tokens_.pop_front();
    return token;
}

bool contains(std::string_view charClass, char ch) {
    return charClass.find(ch) != std::string_view::npos;
}

}  // namespace abaquin
