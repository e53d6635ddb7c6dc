/*
 * Checks an address, logs it and hands it to the installed opener, or to a fallback that launches
 * nothing. The check and the log lines sit in Open, so an opener supplies just Launch and Name.
 */
#include "engine/BrowserOpener.hpp"

#include "engine/InstalledSlot.hpp"
#include "engine/Log.hpp"

namespace pv {
namespace {

class LoggingOpener : public BrowserOpener {
protected:
    // Reports success so that Open adds no error line after its normal one.
    bool Launch(const std::string&) override { return true; }
    const char* Name() const override { return "no browser in this run"; }
};

InstalledSlot<BrowserOpener>& Slot() {
    static InstalledSlot<BrowserOpener> slot;
    return slot;
}

}  // namespace

bool BrowserOpener::IsWebAddress(const std::string& url) {
    const bool scheme = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
    if (!scheme || url.size() > 2048) return false;
    // Without the cast, bytes from 0x80 up could compare as negative and be refused as control
    // bytes.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
    return true;
}

void BrowserOpener::Open(const std::string& url) {
    if (!IsWebAddress(url)) {
        Log::Error("[Browser] Not a web address, not opened: \"" + url + "\"");
        return;
    }
    Log::Info(std::string("[Browser] Open ") + url + " (" + Name() + ")");
    if (!Launch(url)) Log::Error("[Browser] The desktop's opener could not be started for " + url);
}

BrowserOpener& BrowserOpener::Current() {
    static LoggingOpener logging;
    BrowserOpener* installed = Slot().Get();
    return installed != nullptr ? *installed : logging;
}

void BrowserOpener::Install(BrowserOpener* opener) { Slot().Set(opener); }

}  // namespace pv
