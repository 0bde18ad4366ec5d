// The printer object of the drawing library: the profile, supplies and
// colours that the printer driver tells, the label's fit to the media loaded,
// and the temporary label.
#include "easel/YInterface.h"

#include "InstalledMedia.h"
#include "easel/Log.h"
#include "wince/CodePage.h"
#include "wince/DeviceFolder.h"
#include "wince/RegularFiles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);

// Within a hundredth, or two dots.
bool Near(long long value, long long target)
{
    return std::llabs(value - target) <= std::max(2LL, target / 100);
}

easel::PrinterProfile ProfileOf(easel::PrinterProfile profile, const easel::InstalledMedia& media)
{
    profile.dpi = media.dpi;
    profile.printWidthDots = media.printheadDots;
    if (media.widthDots > 0) profile.mediaWidthInches = float(media.widthDots) / float(media.dpi);
    if (media.lengthDots > 0) profile.mediaLengthInches = float(media.lengthDots) / float(media.dpi);
    return profile;
}

} // namespace

BOOL YInterface::CreateNewPrinterObj(const CString& printerName)
{
    m_printerDevice = printerName.IsEmpty() ? CString(L"PRN1:") : printerName;
    m_media.reset();
    UpdatePrinterStatus(1);
    if (!m_media) {
        easel::Log(L"No printer driver answers at " + m_printerDevice.str() + L": the default printer is kept");
        return FALSE;
    }
    return TRUE;
}

int YInterface::UpdatePrinterStatus(int fullStatus)
{
    auto media = easel::ReadInstalledMedia(m_printerDevice);
    if (!media) return 0;
    const bool newSinceLastRead = m_media && m_media->cells != media->cells;
    if (fullStatus || !m_media || newSinceLastRead) {
        SetPrinterProfile(ProfileOf(m_printer, *media));
    }
    if (!m_media) {
        m_labelSupplyCells = media->cells; // the label starts on the supplies first read
    }
    m_media = std::make_unique<easel::InstalledMedia>(std::move(*media));
    // Every reader in between (the gauges, the registry refresh) would
    // otherwise take the report away from the supply change that needs it.
    return m_media->cells != m_labelSupplyCells ? 1 : 0;
}

void YInterface::SetPrinterOrient(int portrait)
{
    m_printerPortrait = portrait ? 1 : 0;
}

int YInterface::GetPrinterDefaultTextDirection() const
{
    return m_media && m_media->rotated ? 0 : 90;
}

int YInterface::GetPrinterSupplyStarting() const
{
    return m_media ? m_media->supplyStarting : 0;
}

int YInterface::GetPrinterSupplyRemaining() const
{
    return m_media ? m_media->supplyRemaining : 0;
}

int YInterface::GetPrinterRibbonStarting() const
{
    return m_media ? m_media->ribbonStarting : 0;
}

int YInterface::GetPrinterRibbonRemaining() const
{
    return m_media ? m_media->ribbonRemaining : 0;
}

COLORREF YInterface::GetPrinterLabelColor() const
{
    return m_media ? m_media->labelColor : RGB(255, 255, 255);
}

void YInterface::GetRibbonAndPrinterColors(COLORREF& printer, COLORREF& ribbon) const
{
    printer = kBlack;
    ribbon = kBlack;
}

BOOL YInterface::GetPrinterCurrentRibbonColorInfo(int index, COLORREF& color, CString& name) const
{
    if (index != 0) return FALSE;
    color = kBlack;
    name = L"Black";
    return TRUE;
}

void YInterface::SetCurrentLabelColor(COLORREF color)
{
    m_label->color = static_cast<int>(color);
    // The label has taken the supplies loaded: they are no change any more.
    if (m_media) m_labelSupplyCells = m_media->cells;
}

void YInterface::SetLabelRibbonColorForAllObjects(int labelIndex, POSITION, COLORREF color, int)
{
    LabelAt(labelIndex).ribbonColor = color;
}

int YInterface::ComparePrinterDataToLabel(int width, int length, COLORREF color, int, int, POSITION) const
{
    // The media in dots, and in drawing units, since the callers hand over
    // either; the size may come either way round.
    const long long w = m_media && m_media->widthDots > 0 ? m_media->widthDots
                                                           : std::llround(m_printer.mediaWidthInches * m_printer.dpi);
    const long long l = m_media && m_media->lengthDots > 0 ? m_media->lengthDots
                                                            : std::llround(m_printer.mediaLengthInches * m_printer.dpi);
    const auto units = [&](long long dots) { return dots * m_printer.unitsPerInch / m_printer.dpi; };
    const auto fits = [&](long long mediaWidth, long long mediaLength) {
        return (Near(width, mediaWidth) && Near(length, mediaLength)) ||
               (Near(width, mediaLength) && Near(length, mediaWidth));
    };
    int bits = 0;
    if (!fits(w, l) && !fits(units(w), units(l))) {
        if (!Near(width, w) && !Near(length, w)) bits |= 1;
        if (!Near(width, l) && !Near(length, l)) bits |= 2;
    }
    if ((color & 0x00FFFFFF) != (GetPrinterLabelColor() & 0x00FFFFFF)) bits |= 4;
    return bits;
}

BOOL YInterface::IsLabelStandardSize(int labelIndex) const
{
    const easel::Label& label = LabelAt(labelIndex);
    return std::fabs(label.widthInches - m_printer.mediaWidthInches) < 0.01f &&
                   std::fabs(label.lengthInches - m_printer.mediaLengthInches) < 0.01f
               ? TRUE
               : FALSE;
}

void YInterface::GetLabelSize(int labelIndex, CSize& size, int printable, int, POSITION, int) const
{
    const easel::Label& label = LabelAt(labelIndex);
    const auto units = [&](float inches) { return static_cast<LONG>(std::lround(double(inches) * m_printer.unitsPerInch)); };
    int printableLength = 0;
    int printableWidth = 0;
    GetPrinterPrintableArea(printableLength, printableWidth);
    const LONG across = printable ? printableWidth : units(label.widthInches);
    const LONG along = units(label.lengthInches);
    size = label.portrait ? CSize(across, along) : CSize(along, across);
}

BOOL YInterface::SetTempLabel(const CString& cePath)
{
    const auto file = wince::MapCePath(cePath.str());
    // Only a regular file is read: a pipe in its place would hold the panel.
    // A label's few lines are far within a device file's bound; a larger
    // file is no label and is not read.
    std::string text;
    if (file) {
        wince::ReadRegularFile(*file, text, wince::kDeviceFileLimit);
    }
    std::istringstream in(text);
    std::string line;
    auto label = std::make_unique<easel::Label>();
    bool sized = false;
    while (file && std::getline(in, line)) {
        char orientation[16] = {};
        if (line.rfind("label ", 0) == 0) {
            label->name = wince::Widen(line.substr(6));
        } else if (std::sscanf(line.c_str(), "size %f x %f in, %15s", &label->widthInches, &label->lengthInches,
                               orientation) == 3) {
            label->portrait = std::string(orientation) == "portrait";
            sized = label->widthInches > 0 && label->lengthInches > 0;
        }
    }
    if (!sized) {
        easel::Log(L"Temporary label not read: " + cePath.str());
        return FALSE;
    }
    label->color = static_cast<int>(GetPrinterLabelColor());
    m_tempLabel = std::move(label);
    return TRUE;
}

void YInterface::DeleteTempLabel()
{
    m_tempLabel.reset();
}

BOOL YInterface::SetupView(int left, int top, int right, int bottom, CWnd* frame, int)
{
    m_viewRect = CRect(left, top, right, bottom);
    m_viewFrame = frame;
    return TRUE;
}
