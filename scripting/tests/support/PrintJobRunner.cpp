/*
 * Runs the print_job program through a shell pipe and collects its merged output, its exit status
 * and the PNG files it added to the device folder's Output folder, found by comparing that
 * folder's listing before and after the run. LoadLabelImage and BlackDots then let a test measure
 * the printed labels.
 */
#include "PrintJobRunner.h"

#include "easel/ImageFile.h"

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <set>

namespace fs = std::filesystem;

namespace {

std::set<fs::path> Images(const fs::path& deviceFolder)
{
    std::set<fs::path> images;
    std::error_code error;
    // The error code keeps a missing Output folder from throwing, and the set is then empty.
    for (const auto& entry : fs::directory_iterator(deviceFolder / "Output", error)) {
        if (entry.path().extension() == ".png") {
            images.insert(entry.path());
        }
    }
    return images;
}

// Single-quotes text for the shell, writing each quote as '\'', so it's becomes 'it'\''s'.
std::string Quoted(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

} // namespace

fs::path PrintJobProgram()
{
    return TOVRA_PRINT_JOB;
}

PrintJobResult RunPrintJob(const fs::path& deviceFolder, const fs::path& file, const std::vector<std::string>& options)
{
    const std::set<fs::path> before = Images(deviceFolder);
    std::string command = Quoted(PrintJobProgram().string());
    for (const std::string& option : options) {
        command += " " + Quoted(option);
    }
    command += " " + Quoted(deviceFolder.string()) + " " + Quoted(file.string()) + " 2>&1";

    PrintJobResult result;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        result.output = "print_job could not be started";
        return result;
    }
    char buffer[4096];
    size_t read;
    while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        result.output.append(buffer, read);
    }
    const int status = ::pclose(pipe);
    // A run ended by a signal, not by exiting, gets -1.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Only files that were not there before the run count, taken in the order of their paths.
    for (const fs::path& image : Images(deviceFolder)) {
        if (!before.count(image)) {
            result.labels.push_back(image);
        }
    }
    return result;
}

std::shared_ptr<const easel::Raster> LoadLabelImage(const fs::path& png)
{
    std::wstring error;
    return easel::LoadImageFile(png, error);
}

int BlackDots(const easel::Raster& raster, int x0, int y0, int x1, int y1)
{
    int count = 0;
    // The rectangle is clipped to the raster: x0 = -5 and x1 = 10 on a width of 8 count columns 0
    // to 7.
    for (int y = std::max(y0, 0); y < std::min(y1, raster.Height()); ++y) {
        for (int x = std::max(x0, 0); x < std::min(x1, raster.Width()); ++x) {
            count += raster.Get(x, y) ? 1 : 0;
        }
    }
    return count;
}
