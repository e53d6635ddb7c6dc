/*
 * Holds the one decimal separator shared by the whole program, a dot until another is set.
 */
#include "game/economy/NumberCulture.hpp"

#include "engine/Log.hpp"

namespace pv {
namespace {

std::string& Separator() {
    // Created at the first call, so it is ready even for code that runs during static
    // initialisation.
    static std::string separator = ".";
    return separator;
}

}  // namespace

const std::string& NumberCulture::DecimalSeparator() { return Separator(); }

void NumberCulture::SetDecimalSeparator(std::string_view separator) {
    if (separator.empty()) {
        Log::Warning("[Format] Empty decimal separator ignored; keeping \"" + Separator() + "\"");
        return;
    }
    Separator() = std::string(separator);
}

void NumberCulture::Reset() { Separator() = std::string(1, '.'); }

}  // namespace pv
