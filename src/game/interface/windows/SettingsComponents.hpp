#pragma once

namespace pv {

// Registers the builders and level fields of the settings window and the local SDK's privacy card
// ("SettingsWindow", "PrivacyCard"). Safe to call more than once.
void RegisterSettingsComponents();

// Forgets the settings window's class-wide references, as a new process would.
void ResetSettingsStatics();

}  // namespace pv
