// A test fixture for script files printed end to end through print_job: the
// printer's device folder and its graphics store, the folder's test data, the
// labels a run printed, how black parts of a label are, and the lines of a
// parser's log.
#pragma once

#include "DeviceFolderFixture.h"
#include "support/PrintJobRunner.h"

#include "easel/ImageFile.h"
#include "testkit/TestDeviceFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

// A part of a label and how much of it is black.
struct LabelRegion {
    const char* what;
    int x0, y0, x1, y1;
    double blackAtLeast, blackAtMost;
};

class PrintJobFixture : public DeviceFolderFixture {
protected:
    void SetUp() override
    {
        DeviceFolderFixture::SetUp();
        device = m_folder / "printer";
    }

    // A file of the test data folder.
    static std::filesystem::path Data(const std::string& name)
    {
        return testkit::TestDataFolder() / name;
    }

    // A file of the test's own folder with the text.
    std::filesystem::path WriteFile(const std::string& name, const std::string& text)
    {
        const std::filesystem::path file = m_folder / name;
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

    // The printer's graphics store, made when missing.
    std::filesystem::path GraphicsStore() const
    {
        const std::filesystem::path store = device / "SD" / "Store" / "Graphics";
        std::filesystem::create_directories(store);
        return store;
    }

    // A black square of side dots in the printer's graphics store.
    void StoreGraphic(const std::string& name, int side = 20)
    {
        easel::Raster square(side, side);
        square.FillRect(0, 0, side, side);
        ASSERT_TRUE(easel::WritePng(square, GraphicsStore() / name));
    }

    // A file of the test data copied into the printer's graphics store.
    void StoreDataGraphic(const std::string& name)
    {
        std::filesystem::copy_file(Data(name), GraphicsStore() / name,
                                   std::filesystem::copy_options::overwrite_existing);
    }

    // The labels a run printed, in print order; the run must have gone
    // through.
    static std::vector<std::shared_ptr<const easel::Raster>> Labels(const PrintJobResult& result)
    {
        EXPECT_EQ(result.exitCode, 0) << result.output;
        std::vector<std::shared_ptr<const easel::Raster>> labels;
        for (const std::filesystem::path& png : result.labels) {
            labels.push_back(LoadLabelImage(png));
            EXPECT_NE(labels.back(), nullptr) << png;
        }
        return labels;
    }

    static void ExpectRegions(const easel::Raster& label, std::initializer_list<LabelRegion> regions)
    {
        for (const LabelRegion& r : regions) {
            const double area = double(r.x1 - r.x0) * (r.y1 - r.y0);
            const double black = BlackDots(label, r.x0, r.y0, r.x1, r.y1) / area;
            EXPECT_GE(black, r.blackAtLeast) << r.what;
            EXPECT_LE(black, r.blackAtMost) << r.what;
        }
    }

    // A log of the printer's device folder, without time stamps.
    std::vector<std::string> LogOf(const std::string& name) const
    {
        std::ifstream file(device / "SD" / "Store" / "Logging" / name);
        std::vector<std::string> lines;
        for (std::string line; std::getline(file, line);) {
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            lines.push_back(line.substr(line.find("] ") + 2));
        }
        return lines;
    }

    bool Logged(const std::string& name, const std::string& line) const
    {
        const std::vector<std::string> lines = LogOf(name);
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    std::filesystem::path device;
};
