// Bedrock tests work in a device folder of their own, made fresh for each
// with its defaults.
#pragma once

#include "testkit/DeviceFolderTest.h"

class DeviceFolderFixture : public testkit::DeviceFolderTest {
protected:
    void SetUp() override
    {
        DeviceFolderTest::SetUp();
        MakeDefaultFolders();
        m_folder = Folder();
    }

    std::filesystem::path m_folder;
};
