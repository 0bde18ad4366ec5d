#include "testkit/PowerCut.h"

#include "CutCard.h"
#include "FileCallRecorder.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace testkit {

namespace fs = std::filesystem;

namespace {

using Names = CardAfterCut::Names;
using Bytes = CardAfterCut::Bytes;

fs::path MakeWorkFolder()
{
    std::string name = (fs::temp_directory_path() / "powercut-XXXXXX").string();
    if (!::mkdtemp(name.data())) {
        ADD_FAILURE() << "cannot make the power cut's folder " << name;
    }
    return name;
}

// Runs run in a child process whose file calls on root are noted; the
// record it leaves, read back.
cut::CardRecord RecordRun(const fs::path& root, const fs::path& work, int n, const std::function<void()>& run,
                          RenameOver renameOver, const Overlooked& overlooked)
{
    const fs::path recordFile = work / "record";
    fs::create_directory(work / "kept");
    std::fflush(nullptr); // nothing buffered is printed twice
    const pid_t child = ::fork();
    if (child == 0) {
        cut::FileCallRecorder recorder(root, work / "kept", n, renameOver, overlooked, recordFile);
        run();
        recorder.End();
        ::_exit(0);
    }
    int status = 0;
    if (child < 0) {
        ADD_FAILURE() << "the run cannot be started: " << std::strerror(errno);
        return {};
    }
    ::waitpid(child, &status, 0);
    cut::CardRecord record;
    std::ifstream in(recordFile, std::ios::binary);
    if (!cut::Read(in, record)) {
        ADD_FAILURE() << "the run ended before the power failed (wait status " << status << ")";
    }
    for (const std::string& change : record.unseen) {
        ADD_FAILURE() << "the power cut cannot place " << change;
    }
    return record;
}

// The worst first, then the cases between it and nothing lost; none that
// lays the same card as another.
std::vector<CardAfterCut> CardsOf(const cut::CutCard& card)
{
    const std::map<cut::NodeId, std::string> folders = card.ChangedFolders();
    const bool bytes = card.BytesChanged();
    if (folders.empty() && !bytes) {
        return {{"everything synced", Names::AsWritten, Bytes::AsWritten}};
    }
    std::vector<CardAfterCut> cards{{"only what was synced", Names::AsSynced, Bytes::AsSynced}};
    if (bytes) {
        cards.push_back({"every name kept, the bytes since their sync lost", Names::AsWritten, Bytes::AsSynced});
        cards.push_back({"every name kept, the bytes since their sync cut short", Names::AsWritten, Bytes::CutShort});
        cards.push_back({"every name kept, with sizes kept and zeros for the bytes since their sync",
                         Names::AsWritten, Bytes::SizeWithoutBytes});
    }
    if (folders.size() > 1) {
        for (const auto& [id, path] : folders) {
            cards.push_back({"only the names in " + path + " kept", Names::AsSynced, Bytes::AsSynced, id});
            cards.push_back({"every name kept but those in " + path, Names::AsWritten, Bytes::AsSynced, id});
        }
    }
    cards.push_back({"nothing lost", Names::AsWritten, Bytes::AsWritten});
    return cards;
}

} // namespace

PowerCut::PowerCut(const TestDeviceFolder& device, int n, const std::function<void()>& run, RenameOver renameOver,
                   const Overlooked& overlooked)
    : m_root(device.Root()), m_work(MakeWorkFolder())
{
    cut::CardRecord record = RecordRun(m_root, m_work, n, run, renameOver, overlooked);
    // The card as the run left it, moved aside: the device folder itself
    // stays, as the program holds it open.
    const fs::path cut = m_work / "cut";
    fs::create_directory(cut);
    for (const fs::directory_entry& entry : fs::directory_iterator(m_root)) {
        fs::rename(entry.path(), cut / entry.path().filename());
    }
    m_card = std::make_unique<cut::CutCard>(std::move(record), cut, m_work / "kept");
    m_cards = CardsOf(*m_card);
}

PowerCut::~PowerCut()
{
    std::error_code ignored;
    fs::remove_all(m_work, ignored);
}

bool PowerCut::CameBeforeTheEnd() const
{
    return m_card->Record().cutShort;
}

int PowerCut::Calls() const
{
    return m_card->Record().calls;
}

void PowerCut::Lay(const CardAfterCut& card) const
{
    m_card->Lay(card, m_root);
}

} // namespace testkit
