#include "SpoolRecord.h"

#include "EngineLabels.h"

#include "wince/FileCalls.h"
#include "wince/RegularFiles.h"
#include "wince/ReplacementFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <string_view>
#include <vector>

namespace jobgate {

namespace {

constexpr std::string_view kHeader = "print server spool record 1\n";
// Lines of some ten bytes a step: millions of jobs between two starts.
constexpr std::size_t kMostRecordBytes = 64 * 1024 * 1024;

std::vector<std::string_view> Words(std::string_view line)
{
    std::vector<std::string_view> words;
    while (!line.empty()) {
        const std::size_t space = line.find(' ');
        words.push_back(line.substr(0, space));
        line.remove_prefix(space == std::string_view::npos ? line.size() : space + 1);
    }
    return words;
}

template <typename Number>
bool ParseNumber(std::string_view text, Number& number)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

std::string Line(std::string_view step, unsigned long number, std::string_view rest = {})
{
    std::string line = std::string(step) + ' ' + std::to_string(number);
    if (!rest.empty()) line += ' ' + std::string(rest);
    return line + '\n';
}

// What a line says of its job; false for a line that is no step.
bool Apply(std::map<unsigned long, RecordedJob>& jobs, std::string_view line)
{
    const std::vector<std::string_view> words = Words(line);
    unsigned long number = 0;
    if (words.size() < 2 || !ParseNumber(words[1], number) || number == 0) return false;
    const std::string_view step = words[0];
    if (step == "take" && words.size() == 2) {
        jobs[number] = RecordedJob{true, false, 0, 0};
    } else if (step == "void" && words.size() == 2) {
        jobs.erase(number);
    } else if (step == "end" && words.size() == 2) {
        jobs[number].ended = true;
    } else if (step == "from" && words.size() == 4) {
        RecordedJob& job = jobs[number];
        if (!ParseNumber(words[2], job.labelsBefore) || !ParseNumber(words[3], job.firstLabel)) return false;
    } else if (step == "after" && words.size() == 3) {
        RecordedJob& job = jobs[number];
        if (!ParseNumber(words[2], job.labelsBefore)) return false;
        job.firstLabel = 0;
    } else {
        return false;
    }
    return true;
}

// The jobs of a record's text, and where its whole lines end; false for a
// text that is no record, or one damaged before its last line.
bool Parse(const std::string& text, std::map<unsigned long, RecordedJob>& jobs, std::size_t& whole)
{
    if (!text.starts_with(kHeader)) return false;
    // Lines are appended one at a time, each on the card before the next: a
    // power cut can leave only the last one short (or zeros in its place).
    whole = kHeader.size();
    for (std::size_t at = whole; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        if (end == std::string::npos) break;
        if (!Apply(jobs, std::string_view(text).substr(at, end - at))) {
            return text.find('\n', end + 1) == std::string::npos;
        }
        at = whole = end + 1;
    }
    return true;
}

// A new record, made whole beside its name and then put there, its folder
// synced: a power cut never leaves one cut short at its first line. A card
// that can put no file at a name only while it is free (exFAT through FUSE)
// has it made in place instead. True when one stands at the name by then.
bool Make(const std::filesystem::path& path, int folder)
{
    wince::ReplacementFile made(path, 0644);
    const bool placed = made.fd() >= 0 && made.Write(kHeader) && wince::SyncToDisk(made.fd()) == 0 &&
                        made.Place() != wince::NewFile::Failed;
    if (!placed) {
        const int fd = wince::OpenRegularFileIn(folder, path.filename().c_str(), O_WRONLY | O_CREAT | O_EXCL);
        if (fd < 0 && errno != EEXIST) return false;
        if (fd >= 0) close(fd);
    }
    return wince::SyncToDisk(folder) == 0;
}

// A record made in place as a power cut may leave it: short, or with zeros
// for the bytes not yet on the card.
bool HeaderCutShort(std::string_view text)
{
    if (text.size() > kHeader.size() || text == kHeader) return false;
    const std::size_t written = text.find_last_not_of('\0');
    return kHeader.starts_with(text.substr(0, written == std::string_view::npos ? 0 : written + 1));
}

} // namespace

long long LabelsPrinted(const RecordedJob& job)
{
    return job.firstLabel != 0 ? job.labelsBefore + LabelsOnTheCardFrom(job.firstLabel) : job.labelsBefore;
}

std::string SpoolRecord::NameFor(const std::string& spoolName)
{
    return spoolName + ".taken";
}

std::string RecordText(const std::map<unsigned long, RecordedJob>& jobs)
{
    std::string text(kHeader);
    for (const auto& [number, job] : jobs) {
        if (!job.taken) continue;
        text += Line("take", number);
        if (job.firstLabel != 0) {
            text += Line("from", number, std::to_string(job.labelsBefore) + ' ' + std::to_string(job.firstLabel));
        } else if (job.labelsBefore != 0) {
            text += Line("after", number, std::to_string(job.labelsBefore));
        }
        if (job.ended) text += Line("end", number);
    }
    return text;
}

std::shared_ptr<SpoolRecord> SpoolRecord::Open(const std::filesystem::path& folderPath, const std::string& spoolName,
                                               std::string& problem)
{
    const std::string name = NameFor(spoolName);
    const int folder = wince::OpenFolder(folderPath);
    if (folder < 0) {
        problem = "its folder cannot be opened: " + std::string(std::strerror(errno));
        return nullptr;
    }
    // What a kill left of a record being written anew goes.
    wince::RemoveLeftReplacements(folderPath, [&](std::string_view made) { return made == name; });
    int fd = wince::OpenRegularFileIn(folder, name.c_str(), O_RDWR | O_APPEND);
    if (fd < 0 && errno == ENOENT && Make(folderPath / name, folder)) {
        fd = wince::OpenRegularFileIn(folder, name.c_str(), O_RDWR | O_APPEND);
    }
    if (fd < 0) {
        problem = name + " cannot be opened: " + std::strerror(errno);
        close(folder);
        return nullptr;
    }
    std::shared_ptr<SpoolRecord> record(new SpoolRecord(folderPath, folder, name, fd));
    if (!record->Read(problem)) return nullptr;
    return record;
}

SpoolRecord::SpoolRecord(std::filesystem::path folderPath, int folder, std::string name, int fd)
    : m_folderPath(std::move(folderPath)), m_folder(folder), m_name(std::move(name)), m_fd(fd)
{
}

SpoolRecord::~SpoolRecord()
{
    close(m_fd);
    close(m_folder);
}


std::map<unsigned long, RecordedJob> ReadRecordedJobs(const std::filesystem::path& folder, const std::string& spoolName)
{
    std::string text;
    std::map<unsigned long, RecordedJob> jobs;
    std::size_t whole = 0;
    if (wince::ReadRegularFile(folder / SpoolRecord::NameFor(spoolName), text, kMostRecordBytes) !=
            wince::FileRead::Read ||
        !Parse(text, jobs, whole)) {
        jobs.clear();
    }
    return jobs;
}

bool SpoolRecord::Read(std::string& problem)
{
    struct stat st {};
    if (fstat(m_fd, &st) != 0) {
        problem = m_name + " cannot be read: " + std::strerror(errno);
        return false;
    }
    if (static_cast<std::uintmax_t>(st.st_size) > kMostRecordBytes) {
        problem = m_name + " holds " + std::to_string(st.st_size) + " bytes, more than a record of taken jobs";
        return false;
    }
    std::string text(static_cast<std::size_t>(st.st_size), '\0');
    if (wince::ReadUpTo(m_fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
        problem = m_name + " cannot be read: " + std::strerror(errno);
        return false;
    }
    if (HeaderCutShort(text)) {
        // Made in place, and cut short by a power cut as it was: no record to keep.
        if (wince::TruncateTo(m_fd, 0) != 0 || !wince::WriteAll(m_fd, kHeader.data(), kHeader.size()) ||
            wince::SyncToDisk(m_fd) != 0 || wince::SyncToDisk(m_folder) != 0) {
            problem = m_name + " cannot be written: " + std::strerror(errno);
            return false;
        }
        m_size = kHeader.size();
        return true;
    }
    if (!text.starts_with(kHeader)) {
        problem = m_name + " is no record of the jobs this printer took";
        return false;
    }
    std::size_t whole = 0;
    if (!Parse(text, m_jobs, whole)) {
        problem = m_name + " is damaged: it holds lines that are no steps of taken jobs";
        return false;
    }
    if (whole < text.size() && wince::TruncateTo(m_fd, static_cast<off_t>(whole)) != 0) {
        problem = m_name + " cannot be written: " + std::strerror(errno);
        return false;
    }
    m_size = whole;
    return true;
}

std::optional<RecordedJob> SpoolRecord::Job(unsigned long number) const
{
    const auto found = m_jobs.find(number);
    if (found == m_jobs.end()) return std::nullopt;
    return found->second;
}

bool SpoolRecord::Append(const std::string& line, bool onTheCardFirst)
{
    if (!wince::WriteAll(m_fd, line.data(), line.size())) return false;
    m_size += line.size();
    Apply(m_jobs, std::string_view(line).substr(0, line.size() - 1));
    return !onTheCardFirst || wince::SyncToDisk(m_fd) == 0;
}

bool SpoolRecord::Taking(unsigned long number)
{
    return Append(Line("take", number), true);
}

bool SpoolRecord::NotTaken(unsigned long number)
{
    return Append(Line("void", number), false);
}

bool SpoolRecord::LabelsFrom(unsigned long number, long long labelsBefore, DWORD firstLabel)
{
    return Append(Line("from", number, std::to_string(labelsBefore) + ' ' + std::to_string(firstLabel)), true);
}

bool SpoolRecord::LabelsDone(unsigned long number, long long labels)
{
    return Append(Line("after", number, std::to_string(labels)), false);
}

bool SpoolRecord::Ended(unsigned long number, bool onTheCardFirst)
{
    return Append(Line("end", number), onTheCardFirst);
}

void SpoolRecord::Compact(const std::map<unsigned long, RecordedJob>& kept)
{
    const std::string text = RecordText(kept);
    wince::ReplacementFile replacement(m_folderPath / m_name, 0644);
    if (replacement.fd() < 0 || !replacement.Write(text) || !replacement.Commit()) return;
    const int fd = wince::OpenRegularFileIn(m_folder, m_name.c_str(), O_RDWR | O_APPEND);
    if (fd < 0) return;
    // Whichever the card keeps, the old record or the new, says the same
    // of every job kept.
    close(m_fd);
    m_fd = fd;
    m_size = text.size();
    m_jobs = kept;
}

} // namespace jobgate
