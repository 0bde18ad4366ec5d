// print_job: prints a script file as the main program prints one from a USB
// drive, on the simulated print engine of a device folder, and leaves the
// printed labels in the folder's Output/. A test driver for the job road.
#include "PrintJobDriver.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Printed to standard output for --help and to standard error after any command-line error.
const char kUsage[] =
    "usage: print_job [options] DEVICE_FOLDER FILE\n"
    "\n"
    "Prints FILE as the main program prints a script file: the whole file to the\n"
    "job intake in one call, then the label session on the job, then printing.\n"
    "The device folder is created when it is missing; the printed labels are the\n"
    "PNG files that appear in its Output/ folder.\n"
    "\n"
    "What FILE holds:\n"
    "  (default)          a script file in ZPL, DPL, JPL, KVN or XKVN\n"
    "  --commands         label commands, one a line: id|param|param|...\n"
    "  --config-label     the text of the configuration label\n"
    "  --font-label       font names, one a line\n"
    "  --graphics-label   lines of the graphics label, one a line\n"
    "\n"
    "Options:\n"
    "  --engine-profile   print at the resolution, printhead width, label size and\n"
    "                     media rotation the engine reports, as the main program\n"
    "                     does; without it, on the drawing library's own printer\n"
    "                     (4 inch wide, 203 dpi, upright)\n"
    "  --answer-no[=tape,ribbon,errors]\n"
    "                     answer the session's questions (a tape or ribbon part\n"
    "                     that differs, script errors) with no: all of them, or\n"
    "                     those listed; every question is answered OK otherwise\n"
    "\n"
    "Exit status: 0 when the job went through the session (whether or not a label\n"
    "printed), 1 for a bad command line, 2 when FILE cannot be read or is empty,\n"
    "3 when FILE holds no complete job, 4 when the job's language has no parser.\n";

// An empty list means every question; otherwise each comma-separated item must be tape, ribbon or
// errors exactly. An empty item fails, so "tape," fails on the empty text after the comma. Flags
// are only ever set, so repeated options add up.
bool ParseAnswers(const std::string& list, PrintJobOptions& options)
{
    if (list.empty()) {
        options.answerNoTape = options.answerNoRibbon = options.answerNoErrors = true;
        return true;
    }
    size_t start = 0;
    // Using <= reads the empty item after a trailing comma rather than skipping it.
    while (start <= list.size()) {
        const size_t comma = list.find(',', start);
        const std::string item = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (item == "tape") {
            options.answerNoTape = true;
        } else if (item == "ribbon") {
            options.answerNoRibbon = true;
        } else if (item == "errors") {
            options.answerNoErrors = true;
        } else {
            return false;
        }
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    PrintJobOptions options;
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Help exits 0 at once, ignoring the arguments after it.
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        // Mode options overwrite each other, so the last one given wins.
        if (arg == "--commands") {
            options.mode = PrintJobMode::Commands;
        } else if (arg == "--config-label") {
            options.mode = PrintJobMode::ConfigLabel;
        } else if (arg == "--font-label") {
            options.mode = PrintJobMode::FontLabel;
        } else if (arg == "--graphics-label") {
            options.mode = PrintJobMode::GraphicsLabel;
        } else if (arg == "--engine-profile") {
            options.engineProfile = true;
        } else if (arg == "--answer-no" || arg.rfind("--answer-no=", 0) == 0) {
            if (!ParseAnswers(arg.size() > 11 ? arg.substr(12) : std::string(), options)) {
                std::fprintf(stderr, "print_job: unknown question in %s\n%s", arg.c_str(), kUsage);
                return 1;
            }
        } else if (arg.rfind("--", 0) == 0) {
            std::fprintf(stderr, "print_job: unknown option %s\n%s", arg.c_str(), kUsage);
            return 1;
        } else {
            positional.push_back(arg);
        }
    }
    // Exactly two positionals: the device folder, then the file.
    if (positional.size() != 2) {
        std::fputs(kUsage, stderr);
        return 1;
    }
    options.deviceFolder = positional[0];
    options.file = positional[1];
    return DrivePrintJob(options);
}
