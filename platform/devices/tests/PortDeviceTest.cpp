// The printer port "LPT1:": it opens and takes data while its cable is
// plugged in, and plugging and pulling the cable, by a test or in the device
// folder, are announced once each.
#include "DeviceTest.h"

#include "devices/PortDevice.h"

namespace {

// Each device arrival or removal announced, as "+LPT1:" or "-LPT1:".
class DeviceChanges {
public:
    DeviceChanges()
        : m_token(wince::OnDeviceChange([this](std::wstring_view name, bool arrived) {
              seen.push_back((arrived ? L"+" : L"-") + std::wstring(name));
          }))
    {
    }
    ~DeviceChanges() { wince::RemoveDeviceChangeListener(m_token); }
    DeviceChanges(const DeviceChanges&) = delete;
    DeviceChanges& operator=(const DeviceChanges&) = delete;

    std::vector<std::wstring> seen;

private:
    int m_token;
};

HANDLE OpenPort()
{
    return CreateFile(L"LPT1:", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

TEST_F(DeviceTest, ThePortOpensAndKeepsWhatIsWrittenWhileItsCableIsPluggedIn)
{
    DeviceChanges changes;
    EXPECT_EQ(OpenPort(), INVALID_HANDLE_VALUE) << "no cable in a new device folder";
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
    EXPECT_NE(ReadFolderFile("ports.ini").find("attached = off"), std::string::npos);
    EXPECT_TRUE(changes.seen.empty()) << "the state a folder starts with is no change";

    devices::Port().SetAttached(true);
    HANDLE port = OpenPort();
    ASSERT_NE(port, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    EXPECT_TRUE(WriteFile(port, "^XA", 3, &written, nullptr));
    EXPECT_TRUE(WriteFile(port, "^XZ", 3, &written, nullptr));
    EXPECT_EQ(written, 3u);

    devices::Port().SetAttached(false);
    EXPECT_FALSE(WriteFile(port, "^XA", 3, &written, nullptr)) << "the cable was pulled";
    EXPECT_EQ(GetLastError(), ERROR_WRITE_FAULT);
    CloseHandle(port);
    EXPECT_EQ(ReadFolderFile("Output/LPT1.prn"), "^XA^XZ");
    EXPECT_EQ(devices::PortDevice::OutputFile(), folder / "Output" / "LPT1.prn");
    EXPECT_EQ(changes.seen, (std::vector<std::wstring>{L"+LPT1:", L"-LPT1:"}));
}

TEST_F(DeviceTest, ACableSetInTheDeviceFolderIsAnnouncedOnceEachWay)
{
    DeviceChanges changes;
    EXPECT_FALSE(devices::Port().Attached());
    const struct {
        const char* text;
        std::vector<std::wstring> seen;
    } steps[] = {
        {"[LPT1]\nattached = on\n", {L"+LPT1:"}},
        {"[lpt1]\nattached = on # still\n", {L"+LPT1:"}},
        {"[LPT1]\nattached = maybe\n", {L"+LPT1:", L"-LPT1:"}}, // unreadable: the cable counts as out
        {"[LPT1]\nattached = on\n", {L"+LPT1:", L"-LPT1:", L"+LPT1:"}},
    };
    for (const auto& step : steps) {
        WriteUserFile("ports.ini", step.text);
        devices::DispatchDeviceEvents();
        EXPECT_EQ(changes.seen, step.seen) << step.text;
    }
    EXPECT_NE(ReadFolderFile("devices.log").find("ports.ini line 2"), std::string::npos);

    std::filesystem::remove(folder / "ports.ini");
    HANDLE port = OpenPort(); // opening looks at the file too
    EXPECT_EQ(port, INVALID_HANDLE_VALUE);
    EXPECT_EQ(changes.seen.back(), L"-LPT1:");
}

} // namespace
