#pragma once

namespace pv {

// Registers the builders and level fields of the stage manager and school manager windows
// ("StageManagerWindow", "SchoolManagerWindow").
void RegisterManagerWindowComponents();

// Forgets their class-wide references, as a new process would.
void ResetManagerWindowStatics();

}  // namespace pv
