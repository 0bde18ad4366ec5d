#include "LabelSyncer.h"

#include "LabelImage.h"

#include "wince/DeviceFolder.h"
#include "wince/FileCalls.h"
#include "wince/RegularFiles.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

namespace devices {

LabelSyncer::~LabelSyncer()
{
    Stop();
}

void LabelSyncer::Add(const std::filesystem::path& folder, DWORD number)
{
    std::lock_guard lock(m_mutex);
    if (folder != m_folder) {
        CommitAdded();
        CloseFolder();
        m_folder = folder;
        m_dir = wince::OpenFolder(folder);
        m_error = m_dir < 0 ? errno : 0;
    }
    if (m_dir >= 0) {
        m_added.push_back(number);
    }
}

bool LabelSyncer::Commit()
{
    std::lock_guard lock(m_mutex);
    return CommitAdded();
}

bool LabelSyncer::CommitAdded()
{
    if (m_added.empty() && m_error == 0) {
        return true;
    }
    int error = std::exchange(m_error, 0);
    if (error == 0 && m_dir >= 0) {
        std::vector<std::string> names;
        names.reserve(m_added.size());
        for (const DWORD number : m_added) {
            names.push_back(LabelImageName(number));
        }
        error = wince::SyncFilesIn(m_dir, names) == 0 ? 0 : errno;
    }
    m_added.clear();
    if (m_dir < 0) {
        // Opened again by the next label; this commit fails.
        m_folder.clear();
    }
    errno = error;
    return error == 0;
}

void LabelSyncer::Stop()
{
    std::lock_guard lock(m_mutex);
    const std::filesystem::path folder = m_folder;
    if (!CommitAdded()) {
        wince::LogDeviceProblem(folder.parent_path(), "print engine: the labels printed cannot be put on the card: " +
                                                          std::string(std::strerror(errno)));
    }
    CloseFolder();
    m_folder.clear();
}

void LabelSyncer::LetGo()
{
    std::lock_guard lock(m_mutex);
    m_added.clear();
    m_error = 0;
    CloseFolder();
    m_folder.clear();
}

void LabelSyncer::CloseFolder()
{
    if (m_dir >= 0) ::close(m_dir);
    m_dir = -1;
}

} // namespace devices
