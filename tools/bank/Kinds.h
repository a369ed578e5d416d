#pragma once
#include "services/bankcheck/Kinds.h"

#include <string>
#include <string_view>

namespace lq::bank {

// UTF-8 to CP1252; a BankError names the first character that has no byte.
std::string ToCp1252(std::string_view utf8);

} // namespace lq::bank
