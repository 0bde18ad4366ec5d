// Runs the print_job driver of this build from a test and collects what it
// printed: the exit status, its output and the label images it added.
#pragma once

#include "easel/Raster.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct PrintJobResult {
    int exitCode = -1;
    // Standard output and standard error of the run: the codes the session
    // posted ("posted: 0x22 0"), the questions it asked, the labels printed.
    std::string output;
    // The PNG files the run added to the device folder's Output/, in print
    // order.
    std::vector<std::filesystem::path> labels;
};

// The path of the print_job program.
std::filesystem::path PrintJobProgram();

// print_job [options] deviceFolder file; options such as "--answer-no" or
// "--commands".
PrintJobResult RunPrintJob(const std::filesystem::path& deviceFolder, const std::filesystem::path& file,
                           const std::vector<std::string>& options = {});

// A printed label as a one-bit raster (black dots set); null when the file
// cannot be read.
std::shared_ptr<const easel::Raster> LoadLabelImage(const std::filesystem::path& png);

// The black dots of the raster in the rectangle x0 <= x < x1, y0 <= y < y1.
int BlackDots(const easel::Raster& raster, int x0, int y0, int x1, int y1);
