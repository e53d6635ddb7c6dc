#pragma once

#include <string>
#include <string_view>

namespace pv {

// The device's number culture as far as the short formats need it: only the decimal separator.
// Set once at start-up from the platform's locale; "." until then.
class NumberCulture {
public:
    static const std::string& DecimalSeparator();
    // An empty separator is refused (the text "12.5" would read as "125").
    static void SetDecimalSeparator(std::string_view separator);
    static void Reset();
};

}  // namespace pv
