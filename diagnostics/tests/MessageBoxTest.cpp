// The message box and the USB printing test built on it.
#include "CMsgBox.h"
#include "DiagnosticsFixture.h"
#include "UsbTestDlg.h"

#include "devices/Devices.h"
#include "mfc/MessageLoop.h"
#include "wince/Devices.h"
#include "wince/Errors.h"
#include "wince/Utf8.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace diagnostics_test {
namespace {

using namespace std::chrono_literals;

// A sensor explanation long enough that the box needs a scroll bar; the scrolling test asserts
// HasScrollBar before it holds Down.
constexpr const wchar_t* kSensorTest =
    L"Test sensors by blocking and unblocking them while the Door switch is activated.";

class MessageBox : public DiagnosticsTest {
protected:
    // Calls devices::InstallDevices before the base TearDown, because the UsbTest cases replace
    // the LPT1: driver with wince::RegisterDevice during the test.
    void TearDown() override
    {
        devices::InstallDevices();
        DiagnosticsTest::TearDown();
    }
    std::chrono::milliseconds Now() { return Clock().Monotonic(); }
    // Unlike Shows, this matches part of a text, so a port line can be found by its port name and
    // the word after it.
    bool ShowsPart(std::wstring_view part) const
    {
        for (const mfc::JournalText& shown : Texts())
            if (shown.text.find(part) != std::wstring::npos) return true;
        return false;
    }
};

// Sensors › Analog Readings.
TEST_F(MessageBox, AShortTextIsCentredWithoutScrollBar)
{
    ProbeList sensors(nullptr, diagnostics::SensorsList());
    // Two Downs and Return open the third row of the Sensors list, which answers with the "Not
    // implemented." box.
    ThenPress(VK_DOWN);
    ThenPress(VK_DOWN);
    ThenPress(VK_RETURN);
    Then([&] {
        const auto* box = dynamic_cast<CMsgBox*>(CWnd::GetActiveWindow());
        ASSERT_TRUE(box);
        EXPECT_FALSE(box->HasScrollBar());
        EXPECT_TRUE(Shows(L"Not implemented.")) << Screen();
        EXPECT_TRUE(LcdMatches("message_not_implemented.png"));
    });
    // The first Left closes the box and the second closes the Sensors list, whose DoModal then
    // returns 1.
    ThenPress(VK_LEFT);
    ThenPress(VK_LEFT);
    EXPECT_EQ(sensors.DoModal(), 1);
}

TEST_F(MessageBox, ALongTextScrollsAPixelEvery25MsWhileDownIsHeld)
{
    CMsgBox box(nullptr, kSensorTest, L"SensorConditions");
    std::chrono::milliseconds start{};
    Then([&] {
        ASSERT_TRUE(box.HasScrollBar());
        EXPECT_EQ(box.GetOffset(), 0);
        start = Now();
        mfc::PostKeyDown(VK_DOWN, mfc::kNoModifiers, false);
        // The hold lasts 10 s, far longer than the scroll needs, so the stop at the end comes from
        // the box and not from letting the key go.
        mfc::HoldKey(VK_DOWN, Now() + 10s);
    });
    Then([&] {
        // The largest offset, where the last line of text reaches the bottom of the visible area.
        const int end = box.GetContentHeight() - box.GetVisibleHeight();
        EXPECT_GT(end, 0);
        EXPECT_EQ(box.GetOffset(), end) << "it stops where the end of the text shows";
        // One pixel every 25 ms makes the time exact: an end of 40 pixels takes 1000 ms.
        EXPECT_EQ(Now() - start, end * 25ms);
    });
    // Lets the hold run out before Up is pressed, so the press is not taken as part of the hold.
    ThenWait(10s);
    ThenPress(VK_UP);
    Then([&] { EXPECT_EQ(box.GetOffset(), box.GetContentHeight() - box.GetVisibleHeight() - 1) << "a press"; });
    ThenPress(VK_LEFT);
    EXPECT_EQ(box.DoModal(), 2);
}

TEST_F(MessageBox, ReturnAnswersOneLeftAndAltTwo)
{
    // A fresh box per key; the press is queued first and is handled when DoModal runs the loop.
    for (const auto& [key, answer] : {std::pair{VK_RETURN, 1}, {VK_LEFT, 2}, {VK_MENU, 2}}) {
        CMsgBox box(nullptr, L"Not implemented.", nullptr);
        ThenPress(key);
        EXPECT_EQ(box.DoModal(), answer) << key;
    }
}

// A port that records how it is written to, or refuses to open.
class RecordingPort : public wince::DeviceDriver {
public:
    explicit RecordingPort(bool opens) : m_opens(opens) {}
    bool Open() override
    {
        // Sets the error a missing device would leave, so the dialog sees a real failed open.
        if (!m_opens) SetLastError(ERROR_FILE_NOT_FOUND);
        return m_opens;
    }
    bool IoControl(DWORD, const void*, DWORD, void*, DWORD, DWORD*) override { return false; }
    // Keeps each call's size apart in blocks and their joined data in bytes, so a test can check
    // both how the file was split and what arrived.
    bool Write(const void* data, DWORD size, DWORD* written) override
    {
        blocks.push_back(size);
        bytes.append(static_cast<const char*>(data), size);
        *written = size;
        return true;
    }

    std::vector<DWORD> blocks;
    std::string bytes;

private:
    bool m_opens;
};

class UsbTest : public MessageBox {
protected:
    enum Event { Return, PortArrives, OtherPortArrives, PortLeaves };

    // Queues the event as a step of the loop.
    void ThenDo(Event event)
    {
        if (event == Return) {
            ThenPress(VK_RETURN);
            return;
        }
        Then([event] {
            const bool otherPort = event == OtherPortArrives;
            wince::AnnounceDeviceChange(otherPort ? L"COM1:" : L"LPT1:", event != PortLeaves);
        });
    }
    void ThenDo(std::initializer_list<Event> events)
    {
        for (Event event : events) ThenDo(event);
    }
    void PutTestFile(const std::string& contents) { Files().MakeFile("Storage Card/UsbTestPrint.prn", contents); }
};

// (events, test file there) → (bar mode, port attached, copy made).
TEST_F(UsbTest, FollowsThePortAndPrintsTheTestFileOnReturn)
{
    // In these cases, mode 4 appears only with the port attached and the file present. A port on
    // COM1: or a port that left leaves attached false.
    const struct {
        const char* what;
        std::vector<Event> events;
        bool file;
        int mode;
        bool attached;
        bool copied;
    } cases[] = {
        {"the instructions", {}, true, 2, false, false},
        {"the port before the first Return", {PortArrives}, true, 2, false, false},
        {"the first Return", {Return}, true, 7, false, false},
        {"then the port", {Return, PortArrives}, true, 4, true, false},
        {"the port without the test file", {Return, PortArrives}, false, 7, true, false},
        {"another port", {Return, OtherPortArrives}, true, 7, false, false},
        {"the port comes and goes", {Return, PortArrives, PortLeaves}, true, 7, false, false},
        {"Return prints", {Return, PortArrives, Return}, true, 4, true, true},
        {"Return without the file", {Return, PortArrives, Return}, false, 7, true, false},
        {"Return after the port left", {Return, PortArrives, PortLeaves, Return}, true, 7, false, false},
    };
    for (const auto& c : cases) {
        // Each case starts with a new recording port and with the file removed or written again,
        // so no case sees what an earlier case wrote.
        auto port = std::make_shared<RecordingPort>(true);
        wince::RegisterDevice(L"LPT1:", port);
        std::filesystem::remove(Folder() / "Storage Card/UsbTestPrint.prn");
        if (c.file) PutTestFile("^XA^XZ");
        UsbTestDlg test(nullptr);
        for (Event event : c.events) ThenDo(event);
        Then([&] {
            EXPECT_EQ(test.GetKeyHintBar()->GetHintMode(), c.mode) << c.what;
            EXPECT_EQ(test.PortAttached(), c.attached) << c.what;
            // The file's bytes reach the port only in the cases that press Return with the port
            // attached and the file there.
            EXPECT_EQ(port->bytes, c.copied ? "^XA^XZ" : "") << c.what;
        });
        ThenPress(VK_LEFT);
        EXPECT_EQ(test.DoModal(), 2) << c.what;
    }
}

TEST_F(UsbTest, CopiesTheWholeFileIn4095ByteBlocks)
{
    std::string contents;
    // The loop stops at the first size of at least 10240, which is less than 12285, so the file
    // takes two full 4095-byte blocks and a third block of size − 8190 bytes.
    for (int i = 0; contents.size() < 10 * 1024; ++i) contents += std::to_string(i) + ' ';
    PutTestFile(contents);
    auto port = std::make_shared<RecordingPort>(true);
    wince::RegisterDevice(L"LPT1:", port);
    UsbTestDlg test(nullptr);
    ThenDo({Return, PortArrives, Return});
    Then([&] {
        EXPECT_EQ(port->bytes, contents);
        const DWORD rest = static_cast<DWORD>(contents.size() % 4095);
        EXPECT_EQ(port->blocks, (std::vector<DWORD>{4095, 4095, rest}));
    });
    ThenPress(VK_LEFT);
    test.DoModal();
}

// A port that does not open for the copy counts as gone until it arrives
// again; the bar still offers the print.
TEST_F(UsbTest, APortThatFailsToOpenClearsAttached)
{
    PutTestFile("^XA^XZ");
    // The port refuses to open, so the copy on the second Return cannot start.
    auto port = std::make_shared<RecordingPort>(false);
    wince::RegisterDevice(L"LPT1:", port);
    UsbTestDlg test(nullptr);
    ThenDo({Return, PortArrives, Return});
    Then([&] {
        EXPECT_FALSE(test.PortAttached());
        // Attached is cleared, but the bar keeps mode 4, the mode that offers the print.
        EXPECT_EQ(test.GetKeyHintBar()->GetHintMode(), 4);
    });
    ThenPress(VK_LEFT);
    test.DoModal();
}

// The hints of each state fit the screen, the arrow of "Exit =" whole at
// its right edge (the bar draws from a picture: the LCD tells).
TEST_F(UsbTest, ItsHintsFitTheScreen)
{
    PutTestFile("^XA^XZ");
    UsbTestDlg test(nullptr);
    // The picture before any Return holds the instructions and their hints.
    Then([&] { EXPECT_TRUE(LcdMatches("usb_test_instructions.png")); });
    ThenDo({Return, PortArrives});
    Then([&] {
        EXPECT_EQ(test.GetKeyHintBar()->GetHintMode(), 4);
        EXPECT_TRUE(LcdMatches("usb_test_port_attached.png"));
    });
    ThenPress(VK_LEFT);
    test.DoModal();
}

// Arrivals show under the instructions, a port's name as it is.
TEST_F(UsbTest, ShowsThePortLine)
{
    UsbTestDlg test(nullptr);
    ThenDo(Return);
    // The name holds format characters; the line must show them unchanged, followed by "
    // attached".
    Then([] { wince::AnnounceDeviceChange(L"%s%n", true); });
    Then([&] { EXPECT_TRUE(ShowsPart(L"%s%n attached")) << Screen(); });
    ThenDo(PortLeaves);
    // PortLeaves always announces LPT1:, whatever port arrived before it.
    Then([&] { EXPECT_TRUE(ShowsPart(L"LPT1: removed")) << Screen(); });
    ThenPress(VK_LEFT);
    test.DoModal();
}

// The port device of the device folder: plugging the cable in reaches the
// test, and the file lands in the port's output.
TEST_F(UsbTest, PrintsToThePortDevice)
{
    PutTestFile("^XA^FDtest^XZ");
    UsbTestDlg test(nullptr);
    ThenDo(Return);
    // Setting the simulated port device as attached must reach the dialog as an arrival.
    Then([] { devices::Port().SetAttached(true); });
    Then([&] { EXPECT_TRUE(test.PortAttached()); });
    ThenDo(Return);
    Then([&] {
        EXPECT_EQ(Files().Contents(devices::PortDevice::OutputFile()), "^XA^FDtest^XZ");
        // Detaches the port so that it does not stay attached after this step.
        devices::Port().SetAttached(false);
    });
    ThenPress(VK_LEFT);
    test.DoModal();
}

} // namespace
} // namespace diagnostics_test
