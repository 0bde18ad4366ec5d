// The English strings of TovraControls. "\r\n" breaks a message into
// paragraphs.
#include "EnglishResources.h"

namespace {

// Each entry pairs a string id with its text, and the ids rise through the table in two ranges:
// 1500 to 1523 and 9181 to 9700. 1502 takes two integers, and the first fills the first %d. The
// message dialog builds its resume/quit key line as 1514, a space, then 1513, drawn after the
// left-key picture, so "= Quit" reads against that picture. 1521 and 1523 are the titles the
// energy and contrast dialogs load. A text may end in line breaks, as 9206 does.
const mfc::StringResource kStrings[] = {
    // The status screen, the printer-message dialog's key line, the script-error
    // prompt and the level dialogs' titles
    {1500, L"Ready"},
    {1501, L"Printing..."},
    {1502, L"Label %d of %d"},
    {1503, L"Press Menu to cancel."},
    {1504, L"Label:"},
    {1505, L"Job:"},
    {1506, L"Receiving Data..."},
    {1507, L"Parsing Data..."},
    {1508, L"Tear now."},
    {1509, L"Printing cancelled."},
    {1510, L"Printing interrupted."},
    {1511, L"Resume job or\r\nquit printing?"},
    {1512, L"Press OK."},
    {1513, L"OK = Resume"},
    {1514, L"= Quit"},
    {1515, L"Processing data..."},
    {1516, L"Script error found"},
    {1517, L"A script error has occurred. Details in Script Error Log."},
    {1518, L"Initializing"},
    {1519, L"Ready - USB Only"},
    {1520, L"Media can not be cut, cutter is disabled."},
    {1521, L"Print Energy"},
    {1522, L"Printer Info"},
    {1523, L"Contrast"},
    // Printer messages (titles, texts and details) and the notices of the main
    // program's pages
    {9181, L"Ribbon cover opened during printing.\r\n\r\nClose ribbon cover."},
    {9182, L"Media sensor shows end of media.\r\n\r\n"
           L"Print job canceled.\r\n\r\n"
           L"Verify media guides are positioned correctly at the edge of the media or replace roll if "
           L"empty."},
    {9183, L"Ribbon out.\r\n\r\nReplace ribbon and close inside printer cover."},
    {9199, L"Printer not ready.\r\n\r\n\r\nClose and latch ribbon cover, or move cutter to operational position."},
    {9200, L"Printer too warm.\r\n\r\nAllow printer to cool down before printing.\r\n\r\nPrint job canceled."},
    {9201, L"Media jam.\r\n\r\nClear media path.\r\n\r\nPrint job canceled."},
    {9202, L"Error reading media memory cell.\r\n\r\nReload or replace media."},
    {9203, L"If error persists, contact technical support."},
    {9206, L"Media is not loaded correctly.\r\n\r\n"
           L"1. Insert media.\r\n\r\n\r\n"
           L"2. Feed media from top of roll until it sits just past the black rubber "
           L"roller.\r\n\r\n\r\n"
           L"3. Verify guides are positioned to media edge.\r\n\r\n"},
    {9207, L"Swing media wiper arm to upright position.\r\n\r\n"
           L"Slide wiper out of wiper arm toward left side of the printer.\r\n\r\n"
           L"Slide replacement wiper into slot on wiper arm."},
    {9208, L"Direct thermal media installed.\r\n\r\nRemove ribbon to continue."},
    {9209, L"Error reading ribbon memory cell.\r\n\r\nReload or replace ribbon."},
    {9210, L"Ribbon narrower than media.\r\n\r\nReplace with wider ribbon."},
    {9212, L"Clear media path at cutter."},
    {9213, L"Check and clear media path, then reload media."},
    {9215, L"Invalid Supply"},
    {9249, L"Installed ribbon is not recommended for use with current media."},
    {9250, L"Engage media wiper arm."},
    {9251, L"Disengage media wiper arm."},
    {9252, L"Printer too cold.\r\n\r\n"
           L"Allow printer to warm up to operating temperature before printing.\r\n\r\n"
           L"Print job canceled."},
    {9254, L"Clean printhead with isopropyl alcohol and swab."},
    {9255, L"Unlatch cutter and push down away from roller. Remove residue from blades with flat-edged "
           L"tool, then clean with isopropyl alcohol.\r\n\r\n"
           L"Close cutter and printer. From exit chute, swab back of blades with isopropyl alcohol."},
    {9270, L"Not Available"},
    {9277, L"Clean Cutter"},
    {9278, L"Clean Printhead"},
    {9279, L"Replace Media Wiper"},
    {9345, L"See User's Manual for details."},
    {9346, L"Label Mismatch"},
    {9347, L"Label does not match installed media size."},
    {9348, L"Label does not match installed media type."},
    {9600, L"Files not found."},
    {9601, L"File Error"},
    {9602, L"File Not Found"},
    {9610, L"USB Drive"},
    {9611, L"Insert USB flash drive."},
    {9612, L"No script files found."},
    {9616, L"No font files found."},
    {9617, L"No graphic files found."},
    {9620, L"Check Printer"},
    {9621, L"Unable to Print"},
    {9622, L"See Quick Start Guide for details."},
    {9623, L"Printer not ready. Close and latch ribbon cover."},
    {9700, L"Media can not be used with tear bar. Disengage tear bar."},
};

} // namespace

// constinit makes the span constant-initialized, so it already points at kStrings before any
// dynamic initialization runs. kResources, a static in EnglishResources.cpp, reads it as it is
// built, and the order of initialization between those two files is otherwise unspecified. The
// span's size comes from the array, so a new entry needs no count changed anywhere else.
constinit const std::span<const mfc::StringResource> kEnglishStrings = kStrings;
