// The work of the print_job driver: a file through the job road of the main
// program, on the device folder's simulated print engine.
#pragma once

#include <filesystem>

enum class PrintJobMode { Script, Commands, ConfigLabel, FontLabel, GraphicsLabel };

struct PrintJobOptions {
    PrintJobMode mode = PrintJobMode::Script;
    std::filesystem::path deviceFolder;
    std::filesystem::path file;
    bool answerNoTape = false;
    bool answerNoRibbon = false;
    bool answerNoErrors = false;
    // The printer's profile from the engine, as the main program takes it.
    bool engineProfile = false;
};

// Exit status of print_job.
constexpr int PRINT_JOB_DONE = 0;
constexpr int PRINT_JOB_USAGE = 1;
constexpr int PRINT_JOB_UNREADABLE = 2;
constexpr int PRINT_JOB_NO_JOB = 3;
constexpr int PRINT_JOB_NO_PARSER = 4;

// Runs the file and reports on standard output what the session posted and
// asked and which labels were printed; problems go to standard error.
int DrivePrintJob(const PrintJobOptions& options);
