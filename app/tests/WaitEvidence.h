// When a test's wait for a running TovraII runs out: what the program shows
// and holds at that moment, saved for whoever reads the failure, in a folder
// of its own under $TOVRA_TEST_EVIDENCE (by default tovra-evidence in the
// temporary folder): the LCD as a picture, the terminal's rows, the device
// folder's logs, the labels printed so far and the spool file, and the
// process's state (each thread's state and where it waits, its open files).
#pragma once

#include "mfc/SharedScreen.h"
#include "mfc/SurfacePng.h"
#include "testkit/TestDeviceFolder.h"

#include <gtest/gtest.h>
#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>

namespace app_test {

namespace wait_evidence {

namespace fs = std::filesystem;

inline fs::path EvidenceRoot()
{
    if (const char* root = std::getenv("TOVRA_TEST_EVIDENCE"); root && *root) return root;
    std::error_code error;
    return fs::temp_directory_path(error) / "tovra-evidence";
}

// A new folder named after the running test.
inline fs::path NewEvidenceFolder()
{
    static std::atomic<int> count{0};
    std::string name = "test";
    if (const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info()) {
        name = std::string(test->test_suite_name()) + "." + test->name();
    }
    for (char& c : name) {
        if (c == '/') c = '_';
    }
    const fs::path folder = EvidenceRoot() / (name + "-" + std::to_string(getpid()) + "-" + std::to_string(++count));
    std::error_code error;
    fs::create_directories(folder, error);
    return folder;
}

inline std::string FileText(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The process's threads, each with its state and where it waits, and its
// open files, as /proc shows them.
inline std::string ProcessReport(pid_t pid)
{
    const fs::path process = fs::path("/proc") / std::to_string(pid);
    std::error_code error;
    if (!fs::exists(process, error)) return "the process has ended\n";
    std::ostringstream state;
    state << FileText(process / "status");
    for (const fs::directory_entry& task : fs::directory_iterator(process / "task", error)) {
        state << "\nthread " << task.path().filename().string() << ": " << FileText(task.path() / "stat")
              << "  waits in: " << FileText(task.path() / "wchan") << "\n"
              << FileText(task.path() / "stack");
    }
    state << "\nopen files:\n";
    for (const fs::directory_entry& fd : fs::directory_iterator(process / "fd", error)) {
        state << "  " << fd.path().filename().string() << " -> " << fs::read_symlink(fd.path(), error).string()
              << "\n";
    }
    return state.str();
}

inline void CopyIfThere(const fs::path& from, const fs::path& to)
{
    std::error_code error;
    fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
}

} // namespace wait_evidence

// Saves the evidence of the program (its process id) on the device and
// what its terminal shows; the text to add to the failure, naming the folder.
inline std::string SaveWaitEvidence(const testkit::TestDeviceFolder& device, pid_t program,
                                    const std::string& terminalRows)
{
    namespace fs = std::filesystem;
    using namespace wait_evidence;
    const fs::path folder = NewEvidenceFolder();
    if (const std::unique_ptr<mfc::SharedScreen> lcd = mfc::SharedScreen::Open(device / ".lcd")) {
        mfc::SavePng(lcd->Lcd(), folder / "lcd.png");
    }
    std::ofstream(folder / "terminal.txt") << terminalRows;
    std::ofstream(folder / "process.txt") << ProcessReport(program);
    std::error_code error;
    for (const fs::path& logs : {device / "SD/Store/Logging", device.Root()}) {
        for (const fs::directory_entry& entry : fs::directory_iterator(logs, error)) {
            const std::string name = entry.path().filename().string();
            if (entry.is_regular_file(error) && (name.ends_with(".TXT") || name.ends_with(".log"))) {
                CopyIfThere(entry.path(), folder / name);
            }
        }
    }
    CopyIfThere(device / "SD/Store/ktrdata.prn", folder / "ktrdata.prn");
    std::ofstream labels(folder / "labels.txt");
    for (const fs::directory_entry& label : fs::directory_iterator(device / "Output", error)) {
        labels << label.path().filename().string() << "\n";
    }
    return "the LCD, the terminal, the logs and the program's state are saved in " + folder.string();
}

} // namespace app_test
