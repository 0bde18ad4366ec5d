// A fresh device folder and a manual clock for each test, the printer driver
// opened through the device table, and a recorder of printer messages.
#pragma once

#include "devices/Devices.h"
#include "testkit/DeviceFolderTest.h"
#include "wince/DeviceFolder.h"
#include "wince/Devices.h"
#include "wince/Errors.h"
#include "wince/Files.h"
#include "wince/Time.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// Opens the printer driver and listens to it, as the printer object does.
class PrinterListener {
public:
    // Members initialise in declaration order, so m_printer is opened before ListenToDevice
    // receives it.
    explicit PrinterListener(wince::DeviceListener listener)
        : m_printer(CreateFile(L"PRN1:", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr)),
          m_token(wince::ListenToDevice(m_printer, std::move(listener)))
    {
    }
    ~PrinterListener()
    {
        // Listening stops before the handle closes, the reverse of the constructor's order.
        wince::StopListening(m_token);
        CloseHandle(m_printer);
    }
    // A copy would stop the same token and close the same handle twice when both destructors ran.
    PrinterListener(const PrinterListener&) = delete;
    PrinterListener& operator=(const PrinterListener&) = delete;

private:
    HANDLE m_printer;
    int m_token;
};

class MessageRecorder {
public:
    // Each message code is appended to codes, which is declared above m_listener and so exists
    // before the listener is built.
    MessageRecorder() : m_listener([this](DWORD code) { codes.push_back(code); }) {}

    std::vector<UINT> codes;

private:
    PrinterListener m_listener;
};

// The manual clock starts on Thursday, 1 January 2026, 12:00.
class DeviceTest : public testkit::DeviceFolderTest {
protected:
    // Fields in SYSTEMTIME order: year, month, day of week, day, hour, minute, second,
    // milliseconds.
    DeviceTest() : DeviceFolderTest(SYSTEMTIME{2026, 1, 4, 1, 12, 0, 0, 0}) {}

    // Base SetUp runs first so that Folder() names the fresh folder; the driver handle is opened
    // only after InstallDevices, and a failed open is a fatal failure in SetUp, so gtest skips the
    // test body.
    void SetUp() override
    {
        DeviceFolderTest::SetUp();
        folder = Folder();
        devices::InstallDevices();
        printer = CreateFile(L"PRN1:", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(printer, INVALID_HANDLE_VALUE);
    }

    void TearDown() override
    {
        // Closed before the base TearDown, the reverse of SetUp.
        CloseHandle(printer);
        DeviceFolderTest::TearDown();
    }

    devices::PrintEngine& Engine() { return devices::Printer(); }

    // A request on the opened driver; out is resized to what was answered.
    bool Control(DWORD code, const std::vector<BYTE>& in, std::vector<BYTE>& out)
    {
        // returned is read only when the call succeeds.
        DWORD returned = 0xDEAD;
        // An empty vector is passed as a null pointer with size zero; const_cast is needed because
        // DeviceIoControl takes a non-const input pointer.
        const BOOL done = DeviceIoControl(printer, code, in.empty() ? nullptr : const_cast<BYTE*>(in.data()),
                                          static_cast<DWORD>(in.size()), out.empty() ? nullptr : out.data(),
                                          static_cast<DWORD>(out.size()), &returned, nullptr);
        // On failure out keeps the size the caller gave it.
        if (done) {
            out.resize(returned);
        }
        return done != FALSE;
    }

    // For requests with no answer: the empty output vector becomes a null output pointer.
    bool Control(DWORD code, const std::vector<BYTE>& in = {})
    {
        std::vector<BYTE> none;
        return Control(code, in, none);
    }

    template <class T>
    T Read(DWORD code, const std::vector<BYTE>& in = {})
    {
        // The buffer asks for exactly sizeof(T); a shorter answer fails the size check but is
        // still copied, so for a double answered with 4 bytes the other 4 stay zero.
        std::vector<BYTE> out(sizeof(T));
        // EXPECT rather than ASSERT, so that a failed request still yields a zeroed value and the
        // test goes on.
        EXPECT_TRUE(Control(code, in, out)) << std::hex << code << " error " << std::dec << GetLastError();
        EXPECT_EQ(out.size(), sizeof(T));
        T value {};
        std::memcpy(&value, out.data(), std::min(out.size(), sizeof(T)));
        return value;
    }

    void WriteUserFile(const std::string& name, const std::string& text) { Files().ReplaceFile(name, text); }
    std::string ReadFolderFile(const std::string& name) { return Files().Contents(name); }

    std::filesystem::path folder;
    HANDLE printer = INVALID_HANDLE_VALUE;
};

// The raw bytes of a value, used as request input, as in Bytes(SENSOR_WORD_SELECTOR).
template <class T>
std::vector<BYTE> Bytes(const T& value)
{
    std::vector<BYTE> bytes(sizeof(T));
    std::memcpy(bytes.data(), &value, sizeof(T));
    return bytes;
}
