// Trading with merchants.
#pragma once
#include <string>

// The whole trade with the merchant of that key ("porter", "eeru", ...); returns when
// its screen closes. Stand-in until the trade screen lands: the call is only
// recorded. Always 0.
int Trade_Mode(const std::string& key);
