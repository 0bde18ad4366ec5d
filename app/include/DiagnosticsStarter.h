// The diagnostics program's starter on the sample USB drive. TovraII's
// diagnostics page starts "\Hard Disk\Diagnostics\Diagnostics.exe"; here that
// is a small script that runs Tovra2Diagnostics on the same device folder.
#pragma once

#include <filesystem>

namespace app {

inline constexpr const wchar_t* kDiagnosticsStarterPath = L"\\Hard Disk\\Diagnostics\\Diagnostics.exe";

enum class StarterInstall {
    Written,  // there was none, or ours named another program
    Kept,     // ours, naming this program already
    UserFile, // something the user put there: left as it is
    Failed,   // it could not be written
};

// Puts the starter of program in place, never over a file the user put there.
StarterInstall InstallDiagnosticsStarter(const std::filesystem::path& program);

// Tovra2Diagnostics beside the running program.
std::filesystem::path DiagnosticsProgramBeside();

} // namespace app
