// The print engine's labels, test print and cuts.
#include "devices/PrintEngine.h"

#include "DeviceFiles.h"
#include "EngineRequest.h"
#include "LabelImage.h"
#include "LabelSyncer.h"
#include "RasterLabel.h"
#include "devices/PrinterConditions.h"
#include "devices/PrinterDriverCodes.h"
#include "wince/RegularFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace devices {

namespace {

// Upper bound on a raster line's stored length; HeaderProblem refuses any bytesPerLine above it.
constexpr DWORD kMaxBytesPerLine = 8192;
// A job of more labels commits them as it goes, this many at a time: what
// the engine keeps of them, and what a power cut can take, stays bounded.
constexpr size_t kMostUncommittedLabels = 4096;
// Resolution range for a header that names one; a dpi of 0 passes, and StartLabel then uses the
// engine's own resolution.
constexpr DWORD kMinDpi = 50;
constexpr DWORD kMaxDpi = 2400;

// A problem with a raster header, or "" when it is sound.
std::string HeaderProblem(const RasterLabelHeader& header, DWORD printheadWidth)
{
    if (header.size < sizeof(RasterLabelHeader)) {
        return "header size " + std::to_string(header.size);
    }
    if (header.widthDots == 0 || header.widthDots > printheadWidth) {
        return "width " + std::to_string(header.widthDots) + " dots, the printhead has " +
               std::to_string(printheadWidth);
    }
    if (header.heightLines == 0 || header.heightLines > RASTER_MAX_LINES) {
        return "height " + std::to_string(header.heightLines) + " lines";
    }
    // A line must hold every dot, rounded up to whole bytes: 203 dots need (203 + 7) / 8 = 26
    // bytes, so 25 is refused.
    if (header.bytesPerLine < (header.widthDots + 7) / 8 || header.bytesPerLine > kMaxBytesPerLine) {
        return std::to_string(header.bytesPerLine) + " bytes per line for " + std::to_string(header.widthDots) +
               " dots";
    }
    if (header.dpi != 0 && (header.dpi < kMinDpi || header.dpi > kMaxDpi)) {
        return "resolution " + std::to_string(header.dpi) + " dpi";
    }
    // RASTER_MSB_FIRST is the only flag bit allowed; any other set bit refuses the label.
    if ((header.flags & ~RASTER_MSB_FIRST) != 0) {
        return "unknown flags " + std::to_string(header.flags);
    }
    return {};
}

} // namespace

DWORD PrintEngine::Print(RasterLabel& label, DWORD* number)
{
    if (label.spoiled) {
        return ERROR_NOT_READY_TO_PRINT;
    }
    const std::filesystem::path folder = m_folder / kOutputFolderName;
    MakeLabelFolder(folder);
    if (wince::NameExists(folder / LabelImageName(m_state.nextLabel))) {
        // The number was set back (an edit of the state file): never overwrite.
        m_state.nextLabel = NextFreeLabelNumber(folder);
    }
    const std::filesystem::path image = folder / LabelImageName(m_state.nextLabel);
    const std::optional<std::uintmax_t> bytes = WriteLabelImage(image, label);
    if (!bytes) {
        LogDeviceProblem(m_folder, "print engine: cannot write " + image.string());
        // The engine's own failure: the user learns that the label did not print.
        m_pending.push_back(CatchAllError);
        return ERROR_WRITE_FAULT;
    }
    if (number) {
        *number = m_state.nextLabel;
    }
    // The syncer is told of each image written, with its size; nothing is committed here unless
    // the count reaches kMostUncommittedLabels below.
    m_syncer->Add(folder, m_state.nextLabel, *bytes);
    ++m_uncommitted;
    m_lastUncommitted = m_state.nextLabel;
    // Numbers wrap from 0xFFFFFFFF to 1, skipping 0.
    m_state.nextLabel = m_state.nextLabel == 0xFFFFFFFF ? 1 : m_state.nextLabel + 1;
    m_state.printedDots += label.Height();
    m_lastImage = image;
    CountersChanged();
    m_pending.push_back(PrintingDone);
    // Example: with 4095 labels uncommitted, this call makes 4096 and commits them all. The OR
    // keeps an earlier failure recorded until CommitPrinted reports it.
    if (m_uncommitted >= kMostUncommittedLabels) {
        // The label printed; a commit that fails here fails the job's own.
        m_commitFailed = CommitPrinted() != ERROR_SUCCESS || m_commitFailed;
    }
    return ERROR_SUCCESS;
}

DWORD PrintEngine::CommitPrinted()
{
    // The count and the failure flag are both taken and cleared on entry, so each failure is
    // reported by one call only.
    const size_t labels = std::exchange(m_uncommitted, 0);
    const bool failedBefore = std::exchange(m_commitFailed, false);
    if (labels == 0) {
        // With nothing new to commit, a failure from a mid-job commit is still reported.
        return failedBefore ? ERROR_WRITE_FAULT : ERROR_SUCCESS;
    }
    // After an earlier failed commit, a successful one still answers ERROR_WRITE_FAULT and leaves
    // committedLabel where it was; std::max keeps it from moving back.
    if (m_syncer->Commit()) {
        // A start looks again only at labels past these.
        if (!failedBefore) m_state.committedLabel = std::max(m_state.committedLabel, m_lastUncommitted);
        CountersChanged();
        return failedBefore ? ERROR_WRITE_FAULT : ERROR_SUCCESS;
    }
    LogDeviceProblem(m_folder, "print engine: the labels printed cannot be put on the card: " +
                                   std::string(std::strerror(errno)));
    return ERROR_WRITE_FAULT;
}

DWORD PrintEngine::CommitLabels(Request&)
{
    return CommitPrinted();
}

DWORD PrintEngine::StartLabel(Request& request)
{
    RasterLabelHeader header;
    if (!request.Input(header)) {
        return ERROR_INVALID_PARAMETER;
    }
    // The header is checked before the stop check, so a malformed header is not counted in
    // m_labelsRefused.
    if (const std::string problem = HeaderProblem(header, m_state.printheadWidth); !problem.empty()) {
        LogDeviceProblem(m_folder, "print engine: label refused: " + problem);
        return ERROR_INVALID_PARAMETER;
    }
    if (StoppingCondition()) {
        ++m_labelsRefused;
        return RefuseWhileStopped();
    }
    if (m_label) {
        LogDeviceProblem(m_folder, "print engine: a label started before the last one ended; the last one is dropped");
    }
    ++m_labelsStarted;
    m_label = std::make_unique<RasterLabel>(
        RasterLabel::Announced(header, header.dpi != 0 ? header.dpi : m_state.resolution));
    m_pending.push_back(PrintingStarted);
    return ERROR_SUCCESS;
}

DWORD PrintEngine::EndLabel(Request& request)
{
    // Only an announced label ends here; a test pattern, which is plain, ends in EndTestPattern.
    if (!m_label || !m_label->IsAnnounced()) {
        return ERROR_INVALID_FUNCTION;
    }
    // Taken out of m_label first, so no label stays open afterwards, even when Print fails.
    const std::unique_ptr<RasterLabel> label = std::move(m_label);
    DWORD number = 0;
    const DWORD error = Print(*label, &number);
    // The number is answered only on success and only into a buffer that holds a DWORD.
    if (error == ERROR_SUCCESS && request.out && request.outSize >= sizeof number) {
        request.Answer(number);
    }
    return error;
}

DWORD PrintEngine::GetPrintState(Request& request)
{
    RasterPrintState state;
    state.stoppedBy = StoppingCondition().value_or(0);
    state.labelsStarted = m_labelsStarted;
    state.labelsRefused = m_labelsRefused;
    // Searches m_conditions from its end back, for the last recorded code whose table entry stops
    // printing; 0 when there is none.
    const auto latest = std::find_if(m_conditions.rbegin(), m_conditions.rend(),
                                     [](UINT code) { return FindPrinterCondition(code)->stopsPrinting; });
    state.latestStop = latest != m_conditions.rend() ? *latest : 0;
    return request.Answer(state);
}

DWORD PrintEngine::PrepareTestPrint(Request&)
{
    if (StoppingCondition()) {
        return RefuseWhileStopped();
    }
    // A plain label already open means this is the second preparation call: that label and its
    // data are kept.
    if (m_label && !m_label->IsAnnounced()) {
        return ERROR_SUCCESS; // the second preparation step
    }
    if (m_label) {
        LogDeviceProblem(m_folder, "print engine: a test print started before the last label ended; the label is dropped");
    }
    m_label = std::make_unique<RasterLabel>(RasterLabel::Plain(m_state.printheadWidth, m_state.resolution));
    m_pending.push_back(PrintingStarted);
    return ERROR_SUCCESS;
}

DWORD PrintEngine::EndTestPattern(Request&)
{
    // Needs the open plain label made by PrepareTestPrint; an announced label is left in place.
    if (!m_label || m_label->IsAnnounced()) {
        return ERROR_INVALID_FUNCTION;
    }
    const std::unique_ptr<RasterLabel> pattern = std::move(m_label);
    // A pattern with no data received prints nothing and counts nothing, yet succeeds.
    if (pattern->Height() == 0) {
        return ERROR_SUCCESS;
    }
    // A test print is a job of one label.
    const DWORD error = Print(*pattern, nullptr);
    // Committed at once, unlike the labels of EndLabel, which wait for CommitLabels or the mid-job
    // limit.
    return error == ERROR_SUCCESS ? CommitPrinted() : error;
}

DWORD PrintEngine::CleanUpTestPrint(Request&)
{
    if (m_label && !m_label->IsAnnounced()) {
        m_label.reset();
    }
    return ERROR_SUCCESS;
}

DWORD PrintEngine::CancelPrinting(Request&)
{
    m_label.reset();
    return ERROR_SUCCESS;
}

DWORD PrintEngine::SetTestPrintParameter(Request& request)
{
    return request.Input(m_testPrintParameter) ? ERROR_SUCCESS : ERROR_INVALID_PARAMETER;
}

// ---- cutting ----

DWORD PrintEngine::QueryFeedAndCut(Request& request)
{
    // A stopping condition answers kCutNotReady even with no cutter fitted.
    DWORD status = kCutReady;
    if (StoppingCondition()) {
        status = kCutNotReady;
    } else if (!(m_state.installedOptions & INSTALLED_OPTION_CUTTER) ||
               (m_state.removableOptions[0] & REMOVABLE_MEDIA_CANNOT_CUT)) {
        status = kCutNoCutter;
    }
    return request.Answer(status);
}

// Feeds the media out; with a cutter and media that can be cut, cuts it.
DWORD PrintEngine::FeedAndCut(Request&)
{
    if (StoppingCondition()) {
        return RefuseWhileStopped();
    }
    // Without a cutter, or with uncuttable media, the request still succeeds but queues no events
    // and counts no cut.
    if ((m_state.installedOptions & INSTALLED_OPTION_CUTTER) &&
        !(m_state.removableOptions[0] & REMOVABLE_MEDIA_CANNOT_CUT)) {
        m_pending.push_back(CuttingStarted);
        // The cut counter stops at 0xFFFFFFFF instead of wrapping.
        if (m_state.cuts != 0xFFFFFFFF) {
            ++m_state.cuts;
        }
        CountersChanged();
        m_pending.push_back(CuttingDone);
    }
    return ERROR_SUCCESS;
}

DWORD PrintEngine::GetCutterClockTime(Request& request)
{
    return request.Answer(m_state.cutterClockTime);
}

DWORD PrintEngine::SetCutterClockTime(Request& request)
{
    if (!request.Input(m_state.cutterClockTime)) {
        return ERROR_INVALID_PARAMETER;
    }
    SaveState();
    return ERROR_SUCCESS;
}

} // namespace devices
