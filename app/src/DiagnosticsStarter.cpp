#include "DiagnosticsStarter.h"

#include "wince/DeviceFolder.h"
#include "wince/LinkFreeFiles.h"
#include "wince/RegularFiles.h"
#include "wince/ReplacementFile.h"

#include <sys/stat.h>

#include <optional>
#include <string>
#include <system_error>

namespace app {

namespace {

namespace fs = std::filesystem;

const std::string kHeader = "#!/bin/sh\n"
                            "# Starts the diagnostics program on this device folder; written by TovraII.\n";
const std::string kExec = "exec ";
const std::string kArguments = " --device \"${TOVRA_DEVICE:-$(dirname \"$0\")/../..}\" \"$@\"\n";

std::string ShellQuoted(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

std::string StarterText(const fs::path& program)
{
    return kHeader + kExec + ShellQuoted(program.string()) + kArguments;
}

// The program a starter of ours runs; nullopt for any other file.
std::optional<fs::path> ProgramOfOurStarter(const std::string& text)
{
    if (!text.starts_with(kHeader + kExec + "'")) {
        return std::nullopt;
    }
    // The quoted path, where '\'' stands for a quote.
    const std::string escapedQuote = "'\\''";
    std::string program;
    size_t i = kHeader.size() + kExec.size() + 1;
    while (i < text.size()) {
        if (text.compare(i, escapedQuote.size(), escapedQuote) == 0) {
            program += '\'';
            i += escapedQuote.size();
        } else if (text[i] == '\'') {
            break;
        } else {
            program += text[i++];
        }
    }
    if (StarterText(program) != text) {
        return std::nullopt;
    }
    return fs::path(program);
}

// Empty for a file that cannot be read, or is far larger than a starter: no
// starter of ours, so it is never written over.
std::string Contents(const fs::path& file)
{
    std::string text;
    wince::ReadRegularFile(file, text, wince::kDeviceFileLimit);
    return text;
}

} // namespace

StarterInstall InstallDiagnosticsStarter(const fs::path& program)
{
    const std::optional<fs::path> starter = wince::MapCePath(kDiagnosticsStarterPath);
    if (!starter) {
        return StarterInstall::Failed;
    }
    // Looked at itself, through no link: a link there is the user's.
    struct stat st {};
    if (wince::LookUpName(*starter, st)) {
        if (!S_ISREG(st.st_mode)) {
            return StarterInstall::UserFile;
        }
        const std::optional<fs::path> named = ProgramOfOurStarter(Contents(*starter));
        if (!named) {
            return StarterInstall::UserFile;
        }
        if (*named == program) {
            return StarterInstall::Kept;
        }
    }
    // Written beside it, through no link, and renamed into place, so that no
    // half-written starter is ever run.
    if (!wince::MakeFolderWithoutLinks(starter->parent_path())) {
        return StarterInstall::Failed;
    }
    wince::ReplacementFile written(*starter, 0755);
    if (!written.Write(StarterText(program)) || ::fchmod(written.fd(), 0755) != 0 ||
        !written.Commit(wince::ReplacementFile::Sync::None)) {
        return StarterInstall::Failed;
    }
    return StarterInstall::Written;
}

fs::path DiagnosticsProgramBeside()
{
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    return (error ? fs::path() : self.parent_path()) / "Tovra2Diagnostics";
}

} // namespace app
