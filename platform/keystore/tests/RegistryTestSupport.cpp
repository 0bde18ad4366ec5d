/*
 * Byte-level file helpers and the launcher for the helper program. ReplaceFile writes a sibling
 * ".new" file, then renames it over the target. StartChild forks and execs the helper without
 * waiting. RunChild waits for that child and turns its wait status into an exit code.
 */
#include "RegistryTestSupport.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace keystore_test {

std::vector<fs::path> DeviceFolderTest::AsideFiles() const
{
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(m_folder)) {
        // Only names with this prefix count, and the scan does not descend into subfolders such as
        // SD.
        if (entry.path().filename().string().starts_with("registry.corrupt-")) {
            found.push_back(entry.path());
        }
    }
    return found;
}

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

void ReplaceFile(const fs::path& path, const std::string& bytes)
{
    const fs::path temp = path.string() + ".new";
    WriteFile(temp, bytes);
    fs::rename(temp, path);
}

int StartChild(const fs::path& folder, const std::vector<std::string>& args)
{
    // The helper is looked for beside the running test binary, so both must be built into one
    // folder.
    const fs::path helper = fs::read_symlink("/proc/self/exe").parent_path() / "keystore_test_child";
    std::vector<std::string> all{helper.string(), folder.string()};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& arg : all) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    // In the child, exit code 127 reports that execv failed, for example because the helper is
    // missing.
    if (pid == 0) {
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    return pid;
}

int RunChild(const fs::path& folder, const std::vector<std::string>& args)
{
    const int pid = StartChild(folder, args);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child ended by a signal, such as a SIGKILL, gives -1 instead of an exit code.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace keystore_test
