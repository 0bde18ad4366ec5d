// How a rendered label reaches the print engine behind "PRN1:": a label-start
// request with a RasterLabelHeader, the raster lines written with WriteFile,
// then a label-end request.
#pragma once

#include "wince/WinTypes.h"

namespace devices {

// Raster lines: each line is bytesPerLine bytes, dot x of the line in byte
// x / 8; a set bit prints a black dot. By default dot x is bit (x % 8), bit 0
// being the least significant (the order of the engine's test pattern);
// RASTER_MSB_FIRST makes it bit 7 - (x % 8). Bytes past the label's width
// are ignored.
//
// Order of one label, on one handle:
//   1. DeviceIoControl IOCTL_RASTER_LABEL_START, in: RasterLabelHeader.
//      Fails (ERROR_NOT_READY_TO_PRINT) while a condition that stops printing
//      holds; the condition's printer message is raised again.
//   2. WriteFile of whole lines, one or several per call (the size of a write
//      is a multiple of bytesPerLine), top line first, heightLines in all.
//      Fails (ERROR_INVALID_PARAMETER) for a partial line or lines beyond
//      heightLines, and (ERROR_NOT_READY_TO_PRINT) once a condition that
//      stops printing was raised since the start: that label will not print.
//      Each call costs a little: bands of lines are cheaper than single lines.
//   3. DeviceIoControl IOCTL_RASTER_LABEL_END, optional out: DWORD, the
//      number of the printed label ("Output/label-%06u.png"). Lines not
//      written are blank. The printed length grows by heightLines dots.
//      Fails (ERROR_NOT_READY_TO_PRINT) for a label a condition stopped, and
//      (ERROR_WRITE_FAULT) when the image cannot be written.
// The engine sends PrintingStarted at the start and PrintingDone when the
// label is printed. Its images are written without waiting for the card:
// IOCTL_RASTER_COMMIT_LABELS, at the end of a job, puts every label printed
// since the last commit on the card (the images and their folder synced),
// so that a job reported done is never lost to a power cut; it fails
// (ERROR_WRITE_FAULT) when they may not be. IOCTL_PRN_CANCEL_PRINTING drops a label that has been
// started; a new label start drops an unfinished one.
//
// Without a label start the engine also takes plain raster data between the
// test print preparation and the end of the test pattern: lines of
// printhead width / 8 bytes in the default bit order.

constexpr DWORD IOCTL_RASTER_LABEL_START = 0x18A400; // in: RasterLabelHeader
constexpr DWORD IOCTL_RASTER_LABEL_END = 0x18A404;   // out: optional DWORD label number
// What the engine does with labels now, for one that hands it labels from
// elsewhere (the print server): out: RasterPrintState.
constexpr DWORD IOCTL_RASTER_PRINT_STATE = 0x18A408;
constexpr DWORD IOCTL_RASTER_COMMIT_LABELS = 0x18A40C;

constexpr DWORD RASTER_MSB_FIRST = 0x1;

// Last-error code of a print refused because a condition holds.
constexpr DWORD ERROR_NOT_READY_TO_PRINT = 21;

struct RasterLabelHeader {
    DWORD size = sizeof(RasterLabelHeader); // of this record
    DWORD widthDots = 0;    // 1 to the printhead width
    DWORD heightLines = 0;  // 1 to RASTER_MAX_LINES
    DWORD bytesPerLine = 0; // at least (widthDots + 7) / 8
    DWORD dpi = 0;          // resolution of the raster; 0 for the engine's own
    DWORD sequence = 0;     // the label's number within its job, kept in the image
    DWORD flags = 0;        // RASTER_* bits
};

constexpr DWORD RASTER_MAX_LINES = 65535;

// The answer of IOCTL_RASTER_PRINT_STATE. The counts run from the engine's
// start (wrapping past 2^32): who reads them twice learns whether labels were
// taken or refused in between.
struct RasterPrintState {
    DWORD stoppedBy = 0;     // the condition that stops printing, 0 while labels print
    DWORD labelsStarted = 0; // label starts taken
    DWORD labelsRefused = 0; // label starts refused (ERROR_NOT_READY_TO_PRINT)
    DWORD latestStop = 0;    // of the conditions that stop printing, the one raised last
};

} // namespace devices
