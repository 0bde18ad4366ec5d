// The LCD controller's display driver "nt75451_lib.dll": backlight, contrast
// and backlight time-out escapes, with its state in "display.ini" of the
// device folder.
#pragma once

#include "wince/Devices.h"

#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace devices {

// The contrast range the display keeps to.
constexpr int kMinContrast = 33;
constexpr int kMaxContrast = 63;

struct DisplayState {
    int contrast = 48;
    bool backlight = true;
    DWORD backlightTimeout = 0; // milliseconds, 0 for none
};

// Escapes answer 1 when done, -1 when refused (bad input, or made to fail),
// and 0 for an escape the driver does not know. Contrast that is set or
// stepped beyond the range stops at its end; the answer is the contrast then.
class DisplayDriver : public wince::DeviceDriver {
public:
    // The display is reached by escapes only.
    bool IoControl(DWORD code, const void* in, DWORD inSize, void* out, DWORD outSize, DWORD* returned) override;
    int Escape(int code, const void* in, int inSize, void* out, int outSize) override;

    DisplayState State();
    // Makes the escape answer -1 until cleared.
    void FailEscape(int code);
    void ClearFailures();
    // The escapes sent while recording, in order, with their input; starting
    // to record forgets what was kept before.
    struct SentEscape {
        int code;
        std::vector<BYTE> input;
    };
    void RecordEscapes(bool on);
    std::vector<SentEscape> RecordedEscapes();
    // Lets go of the device folder: the next escape takes it up as a new
    // start of the program does (a test's card after a power cut).
    void StartAgain();

private:
    void Bind();
    enum class FileFound { Whole, CutShort, Missing };
    FileFound Load();
    std::string StateText() const;
    void Save();
    int Backlight(const void* in, int inSize, void* out, int outSize);
    int Contrast(const void* in, int inSize, void* out, int outSize);
    int BacklightTimeout(const void* in, int inSize, void* out, int outSize);

    std::mutex m_mutex;
    bool m_bound = false;
    std::filesystem::path m_folder;
    DisplayState m_state;
    // The state file is there but cannot be read: left as it is, and this
    // run's contrast and backlight are not saved over it.
    bool m_fileKept = false;
    std::map<int, bool> m_failures;
    bool m_recording = false;
    std::vector<SentEscape> m_recorded;
};

} // namespace devices
