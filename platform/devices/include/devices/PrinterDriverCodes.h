// Device I/O control codes of the printer driver "PRN1:" with the records
// that pass in and out, and the escapes of the LCD controller's display driver.
#pragma once

#include "wince/WinTypes.h"

#include <cstddef>

// Layout of a control code: device type in the high 16 bits, access in bits
// 14-15, function number in bits 2-13, transfer method in bits 0-1.
constexpr DWORD DriverControlCode(DWORD deviceType, DWORD function, DWORD access, DWORD method)
{
    return (deviceType << 16) | (access << 14) | (function << 2) | method;
}

constexpr DWORD PRN_DEVICE_TYPE = 0x18;
constexpr DWORD PRN_METHOD_BUFFERED = 0;
constexpr DWORD PRN_ANY_ACCESS = 0;
constexpr DWORD PRN_READ_ACCESS = 1;

constexpr DWORD PrinterControlCode(DWORD function, DWORD access = PRN_READ_ACCESS)
{
    return DriverControlCode(PRN_DEVICE_TYPE, function, access, PRN_METHOD_BUFFERED);
}

// Printer driver requests. "in" and "out" name what passes; none means no
// buffer and length 0.
constexpr DWORD IOCTL_PRN_GET_PRINTER_INFO = 0x18602C;        // out: PrinterInfoRecord (227 bytes)
constexpr DWORD IOCTL_PRN_CANCEL_PRINTING = 0x186030;         // none
constexpr DWORD IOCTL_PRN_GET_PRINT_SPEED = 0x186034;         // out: DWORD, 1/1000 inch per second
constexpr DWORD IOCTL_PRN_GET_PRINTHEAD_WIDTH = 0x186038;     // out: DWORD, dots
constexpr DWORD IOCTL_PRN_SET_PRINT_SPEED = 0x18603C;         // in: DWORD, 1/1000 inch per second
constexpr DWORD IOCTL_PRN_END_TEST_PATTERN = 0x186044;        // none
constexpr DWORD IOCTL_PRN_QUERY_FEED_AND_CUT = 0x18605C;      // out: DWORD, 0 when a cut may follow
constexpr DWORD IOCTL_PRN_GET_CUTTER_CLOCK_TIME = 0x186080;   // out: DWORD
constexpr DWORD IOCTL_PRN_SET_CUTTER_CLOCK_TIME = 0x186084;   // in: DWORD
constexpr DWORD IOCTL_PRN_GET_NUMERIC_VERSION = 0x186088;     // out: up to 512 bytes, see NumericVersion
constexpr DWORD IOCTL_PRN_GET_MEMCELL_DATA = 0x18608C;        // out: PXAEeprom_Memcell_Data (272 bytes)
constexpr DWORD IOCTL_PRN_SET_TEST_PRINT_PARAMETER = 0x186090; // in: DWORD (the test print sends 100)
constexpr DWORD IOCTL_PRN_CALIBRATE_SENSORS = 0x1860A4;       // in: DWORD step; out: DWORD CALIBRATED_* bits
constexpr DWORD IOCTL_PRN_READ_CHANNEL = 0x1860A8;            // in: DWORD channel; out: 1 byte
constexpr DWORD IOCTL_PRN_GET_RTC = 0x1860B8;                 // out: PrinterTimeRecord (36 bytes)
constexpr DWORD IOCTL_PRN_SET_RTC = 0x1860BC;                 // in: PrinterTimeRecord (36 bytes)
constexpr DWORD IOCTL_PRN_GET_ENERGY_DENSITY = 0x1860DC;      // out: 8-byte double
constexpr DWORD IOCTL_PRN_SET_ENERGY_DENSITY = 0x1860E0;      // in: 8-byte double, 0.85-1.15
constexpr DWORD IOCTL_PRN_GET_PEB_BLOCK = 0x1860E4;           // out: PaperPathBlock (48 bytes)
constexpr DWORD IOCTL_PRN_FEED_AND_CUT = 0x186100;            // none
constexpr DWORD IOCTL_PRN_SET_PEB_BLOCK = 0x18610C;           // in: PaperPathBlock (48 bytes)
constexpr DWORD IOCTL_PRN_GET_LIFETIME_COUNTERS = 0x186118;   // in: 1 byte 0; out: up to 256 bytes, LifetimeCounters first
constexpr DWORD IOCTL_PRN_GET_SOFTWARE_VERSION = 0x18611C;    // out: up to 512 bytes, zero-terminated 16-bit text
constexpr DWORD IOCTL_PRN_SET_UI_SOFTWARE_VERSION = 0x186120; // in: 16-bit text with its zero, (characters + 1) x 2 bytes
constexpr DWORD IOCTL_PRN_TEST_PRINT_PREPARE = 0x186124;      // none
constexpr DWORD IOCTL_PRN_TEST_PRINT_PREPARE2 = 0x18612C;     // none
constexpr DWORD IOCTL_PRN_TEST_PRINT_CLEANUP = 0x186130;      // none
constexpr DWORD IOCTL_PRN_TEST_PRINT_CLEANUP2 = 0x186128;     // none
constexpr DWORD IOCTL_PRN_GET_INSTALLED_OPTIONS = 0x18614C;   // out: DWORD INSTALLED_OPTION_* bits
constexpr DWORD IOCTL_PRN_GET_REMOVABLE_OPTIONS = 0x186170;   // out: removeableOptions_t (12 bytes)
constexpr DWORD IOCTL_PRN_GET_SENSOR_BITS = 0x182108;         // in: DWORD SENSOR_WORD_SELECTOR; out: DWORD SENSOR_* bits
// Keyboard type: keyboard device type, sent on the printer driver handle.
constexpr DWORD IOCTL_KBD_GET_KEYBOARD_TYPE = 0xB5F44;        // out: DWORD

static_assert(IOCTL_PRN_GET_PRINTER_INFO == PrinterControlCode(0x80B));
static_assert(IOCTL_PRN_GET_REMOVABLE_OPTIONS == PrinterControlCode(0x85C));
static_assert(IOCTL_PRN_GET_SENSOR_BITS == PrinterControlCode(0x842, PRN_ANY_ACCESS));
static_assert(IOCTL_KBD_GET_KEYBOARD_TYPE == DriverControlCode(0xB, 0x7D1, PRN_READ_ACCESS, PRN_METHOD_BUFFERED));

// The selector the sensor-word request sends as its input.
constexpr DWORD SENSOR_WORD_SELECTOR = 3;

// Bits of the sensor word, one per input.
constexpr DWORD SENSOR_TAPE_OUT = 0x01;
constexpr DWORD SENSOR_DIE_CUT = 0x02;
constexpr DWORD SENSOR_LEADING_EDGE = 0x04;
constexpr DWORD SENSOR_RIBBON_MOTION = 0x08;
constexpr DWORD SENSOR_DOOR_SWITCH = 0x10;
constexpr DWORD SENSOR_CUTTER_HOME = 0x20;
constexpr DWORD SENSOR_MEDIA_WIPER = 0x40;
constexpr DWORD SENSOR_CENTER = 0x80;

// Calibration steps and the result bits, which name the calibrated sensors;
// a result of 0 means the calibration failed.
constexpr DWORD CALIBRATION_STEP_FIRST = 7;
constexpr DWORD CALIBRATION_STEP_SECOND = 24;
constexpr DWORD CALIBRATED_TAPE_OUT = 0x01;
constexpr DWORD CALIBRATED_DIE_CUT = 0x02;
constexpr DWORD CALIBRATED_LEADING_EDGE = 0x04;
constexpr DWORD CALIBRATED_TEAR_BAR = 0x20;
constexpr DWORD CALIBRATED_CENTER = 0x80;

// Channels of the channel request that hold the three sensor values.
constexpr DWORD CHANNEL_SENSOR_FIRST = 248;
constexpr DWORD CHANNEL_SENSOR_SECOND = 249;
constexpr DWORD CHANNEL_SENSOR_THIRD = 250;

// Installed option bits.
constexpr DWORD INSTALLED_OPTION_CUTTER = 0x2;

// Bits of the first DWORD of the removable options.
constexpr DWORD REMOVABLE_MEDIA_CANNOT_TEAR = 0x100;
constexpr DWORD REMOVABLE_MEDIA_CANNOT_CUT = 0x10000;

// All records are little-endian and packed: multi-byte values need not be aligned.
#pragma pack(push, 1)

// The supply (media) and ribbon memory cells and three analog readings.
struct PXAEeprom_Memcell_Data {
    BYTE reserved0[2];
    BYTE ribbonRevision;           // 2
    WORD ribbonSerialLow;          // 3; serial = (high << 16) | low, shown as "Y " and the decimal number
    WORD ribbonSerialHigh;         // 5
    BYTE reserved7[7];
    WORD ribbonValue;              // 14
    BYTE reserved16[11];
    char ribbonPartName[25];       // 27; zero-terminated when shorter; meaningful when the revision is above 130
    BYTE reserved52[78];
    BYTE supplyRevision;           // 130
    WORD supplySerialLow;          // 131
    WORD supplySerialHigh;         // 133
    BYTE reserved135;
    WORD supplyValues[11];         // 136; the 6th (146) is the print width, the 7th (148) the print height
    BYTE supplyRotation;           // 158; installed-media rotation flags
    BYTE reserved159[3];
    BYTE supplyBytes[3];           // 162
    WORD supplyWord;               // 165
    BYTE supplyByte;               // 167
    BYTE reserved168[17];
    char supplyPartName[25];       // 185; meaningful when the revision is above 2
    BYTE reserved210[50];
    DWORD dieCutReading;           // 260; die-cut sensor A/D reading
    DWORD printheadVoltageReading; // 264; volts = reading x 68.25 / 1023
    DWORD thermistorReading;       // 268
};

// Supply values inside supplyValues: the label stock's starting and
// remaining amount, the ribbon's (the gauges), and at 146 and 148 the print
// width and height in dots.
constexpr int MEMCELL_SUPPLY_STARTING_INDEX = 0;
constexpr int MEMCELL_SUPPLY_REMAINING_INDEX = 1;
constexpr int MEMCELL_RIBBON_STARTING_INDEX = 2;
constexpr int MEMCELL_RIBBON_REMAINING_INDEX = 3;
constexpr int MEMCELL_PRINT_WIDTH_INDEX = 5;
constexpr int MEMCELL_PRINT_HEIGHT_INDEX = 6;
// supplyBytes: the label stock's colour, red, green and blue; all 0 for
// white stock, which the cells of most supplies leave unset.

static_assert(sizeof(PXAEeprom_Memcell_Data) == 272);
static_assert(offsetof(PXAEeprom_Memcell_Data, ribbonRevision) == 2);
static_assert(offsetof(PXAEeprom_Memcell_Data, ribbonSerialLow) == 3);
static_assert(offsetof(PXAEeprom_Memcell_Data, ribbonSerialHigh) == 5);
static_assert(offsetof(PXAEeprom_Memcell_Data, ribbonValue) == 14);
static_assert(offsetof(PXAEeprom_Memcell_Data, ribbonPartName) == 27);
static_assert(offsetof(PXAEeprom_Memcell_Data, supplyRevision) == 130);
static_assert(offsetof(PXAEeprom_Memcell_Data, supplySerialLow) == 131);
static_assert(offsetof(PXAEeprom_Memcell_Data, supplySerialHigh) == 133);
static_assert(offsetof(PXAEeprom_Memcell_Data, supplyValues) == 136);
static_assert(offsetof(PXAEeprom_Memcell_Data, supplyValues) + 2 * MEMCELL_PRINT_WIDTH_INDEX == 146);
static_assert(offsetof(PXAEeprom_Memcell_Data, supplyRotation) == 158);
static_assert(offsetof(PXAEeprom_Memcell_Data, supplyBytes) == 162);
static_assert(offsetof(PXAEeprom_Memcell_Data, supplyWord) == 165);
static_assert(offsetof(PXAEeprom_Memcell_Data, supplyByte) == 167);
static_assert(offsetof(PXAEeprom_Memcell_Data, supplyPartName) == 185);
static_assert(offsetof(PXAEeprom_Memcell_Data, dieCutReading) == 260);
static_assert(offsetof(PXAEeprom_Memcell_Data, printheadVoltageReading) == 264);
static_assert(offsetof(PXAEeprom_Memcell_Data, thermistorReading) == 268);

// Printer information; the caller zeroes it before the request. The version
// texts are 8-bit characters, zero-padded.
struct PrinterInfoRecord {
    DWORD resolution;         // 0: dots per inch of the print head
    BYTE reserved4[163];
    char firmwareVersion[12]; // 167: version type 3
    char engineVersion[12];   // 179: version type 2
    BYTE reserved191[36];
};
static_assert(sizeof(PrinterInfoRecord) == 227);
static_assert(offsetof(PrinterInfoRecord, firmwareVersion) == 167);
static_assert(offsetof(PrinterInfoRecord, resolution) == 0);
static_assert(offsetof(PrinterInfoRecord, engineVersion) == 179);

// The numeric version answer counts only when exactly 4 bytes arrive: the
// text is w3 "." w2 "." (w0 | w1 << 8); w2 and w3 then read 0.
struct NumericVersion {
    WORD w0;
    WORD w1;
    WORD w2;
    WORD w3;
};
constexpr DWORD NUMERIC_VERSION_ANSWER_SIZE = 4;
constexpr DWORD VERSION_TEXT_MAX_BYTES = 512;

// The paper-path (PEB) block of the print engine board: six distances, then
// six values that callers write back as they read them.
struct PaperPathBlock {
    DWORD cutLineToLeadingEdge;
    DWORD leadingEdgeToPrintLine;
    DWORD printLineToDieCut;
    DWORD dieCutToTapeOut;
    DWORD rockerSteps;
    DWORD printLineToCenter;
    DWORD engineValues[6];
};
static_assert(sizeof(PaperPathBlock) == 48);

// The real-time clock, in the field order of the C tm record.
struct PrinterTimeRecord {
    int seconds;
    int minutes;
    int hours;
    int dayOfMonth; // 1-31
    int month;      // 0-11
    int yearsSince1900;
    int dayOfWeek;  // 0-6
    int dayOfYear;  // 0-365
    int daylightSaving;
};
static_assert(sizeof(PrinterTimeRecord) == 36);

// The first two DWORDs of the lifetime counters answer; the rest of the
// 256 bytes is not used.
struct LifetimeCounters {
    DWORD cuts;
    DWORD printedDots;
};
constexpr DWORD LIFETIME_COUNTERS_ANSWER_MAX = 256;
constexpr BYTE LIFETIME_COUNTERS_SELECTOR = 0;

struct removeableOptions_t {
    DWORD mediaFlags; // REMOVABLE_MEDIA_* bits
    DWORD reserved[2];
};
static_assert(sizeof(removeableOptions_t) == 12);

#pragma pack(pop)

// Escapes of the LCD controller's display driver "nt75451_lib.dll".
constexpr int DISPLAY_ESCAPE_BACKLIGHT = 6147;           // in: BacklightEscape; out: 12 bytes, not used
constexpr int DISPLAY_ESCAPE_CONTRAST = 6149;            // in: ContrastEscape; out: ContrastEscape, value is the answer
constexpr int DISPLAY_ESCAPE_BACKLIGHT_TIMEOUT = 100000; // in: DWORD milliseconds; out: DWORD, not used

constexpr DWORD BACKLIGHT_ON = 1;
constexpr DWORD BACKLIGHT_OFF = 2;

struct BacklightEscape {
    DWORD reserved0;
    DWORD reserved1;
    DWORD command; // BACKLIGHT_ON or BACKLIGHT_OFF
};
static_assert(sizeof(BacklightEscape) == 12);

// Contrast modes: read (value 0; the answer is the contrast), set to value,
// and step down or up by value.
constexpr DWORD CONTRAST_MODE_READ = 0;
constexpr DWORD CONTRAST_MODE_SET = 1;
constexpr DWORD CONTRAST_MODE_STEP_DOWN = 2;
constexpr DWORD CONTRAST_MODE_STEP_UP = 3;

struct ContrastEscape {
    DWORD mode;
    DWORD value;
};
static_assert(sizeof(ContrastEscape) == 8);
