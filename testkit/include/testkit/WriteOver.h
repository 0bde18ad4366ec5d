// A file written over in place as a user's copy with -p leaves it: the same
// file, new bytes, its modification time put back.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace testkit {

// Writes bytes over the file from its start (a file of their size stays that
// size) and puts its access and modification times back.
inline void WriteOverKeepingTimes(const std::filesystem::path& file, const std::string& bytes)
{
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0) << file;
    const int fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0) << file;
    const bool written = ::pwrite(fd, bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size());
    const timespec times[2] = {before.st_atim, before.st_mtim};
    const bool timesPut = ::futimens(fd, times) == 0;
    ::close(fd);
    ASSERT_TRUE(written && timesPut) << file;
}

} // namespace testkit
