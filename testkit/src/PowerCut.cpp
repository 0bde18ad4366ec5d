/*
 * Cuts power under a run on the device folder. A forked child does the work under a
 * FileCallRecorder, which kills it at the n-th file call on the card and leaves a record. The
 * parent reads that record back, moves what the run left into the work folder's cut folder, and
 * builds a CutCard from it and the kept bytes, with cards chosen by the seed. The second
 * constructor starts from a killed PowerCut and carries its record, kept bytes and seed on; the
 * destructor removes the work folder.
 */
#include "testkit/PowerCut.h"

#include "CardChoices.h"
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

fs::path MakeWorkFolder()
{
    // mkdtemp writes the name it made over the XXXXXX in place.
    std::string name = (fs::temp_directory_path() / "powercut-XXXXXX").string();
    if (!::mkdtemp(name.data())) {
        ADD_FAILURE() << "cannot make the power cut's folder " << name;
    }
    fs::create_directory(fs::path(name) / "kept");
    return name;
}

// Runs run in a child process whose file calls on root are noted; the
// record it leaves, read back.
cut::CardRecord RecordRun(const fs::path& root, const fs::path& work, int n, const std::function<void()>& run,
                          RenameOver renameOver, const Overlooked& overlooked, const cut::CardRecord* carried)
{
    const fs::path recordFile = work / "record";
    std::fflush(nullptr); // nothing buffered is printed twice
    const pid_t child = ::fork();
    if (child == 0) {
        // The child ends with _exit, so the test program's exit handlers do not run a second time.
        // When the n-th call comes, the recorder writes the record and kills the child before End
        // is reached.
        cut::FileCallRecorder recorder(root, work / "kept", n, renameOver, overlooked, recordFile,
                                       carried ? std::optional(*carried) : std::nullopt);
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
    // No readable record means the child ended without the recorder writing it down.
    if (!cut::Read(in, record)) {
        ADD_FAILURE() << "the run ended before the power failed (wait status " << status << ")";
    }
    for (const std::string& change : record.unseen) {
        ADD_FAILURE() << "the power cut cannot place " << change;
    }
    return record;
}

} // namespace

PowerCut::PowerCut(const TestDeviceFolder& device, int n, const std::function<void()>& run, RenameOver renameOver,
                   const Overlooked& overlooked)
    : m_root(device.Root()), m_work(MakeWorkFolder()), m_seed(static_cast<unsigned>(n))
{
    Run(n, run, renameOver, overlooked, nullptr);
}

PowerCut::PowerCut(const PowerCut& killed, int n, const std::function<void()>& run, RenameOver renameOver,
                   const Overlooked& overlooked)
    : m_root(killed.m_root), m_work(MakeWorkFolder()), m_seed(killed.m_seed * 1000003u + static_cast<unsigned>(n))
{
    // The killed run's bytes, which the record names, kept here too.
    for (const fs::directory_entry& copy : fs::directory_iterator(killed.m_work / "kept")) {
        // Hard links keep these bytes even when the killed PowerCut's destructor removes its own
        // work folder.
        fs::create_hard_link(copy.path(), m_work / "kept" / copy.path().filename());
    }
    const cut::CardRecord carried = killed.m_card->LayAfterAKill(m_root);
    Run(n, run, renameOver, overlooked, &carried);
}

void PowerCut::Run(int n, const std::function<void()>& run, RenameOver renameOver, const Overlooked& overlooked,
                   const cut::CardRecord* carried)
{
    cut::CardRecord record = RecordRun(m_root, m_work, n, run, renameOver, overlooked, carried);
    // The card as the run left it, moved aside: the device folder itself
    // stays, as the program holds it open.
    const fs::path cut = m_work / "cut";
    fs::create_directory(cut);
    // Each entry is moved out, leaving the device folder itself in place and empty.
    for (const fs::directory_entry& entry : fs::directory_iterator(m_root)) {
        fs::rename(entry.path(), cut / entry.path().filename());
    }
    m_card = std::make_unique<cut::CutCard>(std::move(record), cut, m_work / "kept",
                                            renameOver == RenameOver::OrdersNothing);
    m_cards = cut::ChooseCards(*m_card, m_seed);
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
    // At a cut the recorder takes back its count, so this is n - 1: the calls made before the
    // n-th.
    return m_card->Record().calls;
}

void PowerCut::Lay(const CardAfterCut& card) const
{
    m_card->Lay(card, m_root);
}

} // namespace testkit
