// Bedrock tests work in a device folder of their own, made fresh for each.
#pragma once

#include "wince/DeviceFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

class DeviceFolderFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        m_folder = std::filesystem::path(::testing::TempDir()) / (std::string("bedrock_") + test->name());
        std::filesystem::remove_all(m_folder);
        std::filesystem::create_directories(m_folder);
        wince::SetDeviceFolder(m_folder);
        wince::EnsureDeviceFolder();
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    std::filesystem::path m_folder;
};
