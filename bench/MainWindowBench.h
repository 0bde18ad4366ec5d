// The benchmarks' TovraII: its main window opened on the simulated printer
// in a device folder of the benchmark's own, without host ports (no print
// server), drawing on an LCD of its own. Make the folder's files before
// Open; everything is closed and the folder removed at the end.
#pragma once

#include "CTovraApp.h"
#include "CTovraMainWnd.h"
#include "CTovraMenu.h"

#include "bedrock/CEPrinter.h"
#include "devices/Devices.h"
#include "devices/PrintEngine.h"
#include "mfc/ExtensionLibrary.h"
#include "mfc/MessageLoop.h"
#include "mfc/Screen.h"
#include "wince/DeviceFolder.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace bench {

class MainWindowBench {
public:
    explicit MainWindowBench(const std::string& name)
        : m_folder(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid())))
    {
        wince::SetDeviceFolder(m_folder);
        wince::EnsureDeviceFolder();
        std::ofstream(m_folder / "hostports.ini") << "COM3 = 0\nCOM2 = 0\n";
    }
    ~MainWindowBench()
    {
        if (m_main) {
            m_main->DestroyWindow();
            m_app.m_pMainWnd = nullptr;
            m_main.reset();
            mfc::InstallScreen(nullptr);
            devices::Printer().StartAgain(); // no counters saved into the folder as it goes
        }
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    MainWindowBench(const MainWindowBench&) = delete;
    MainWindowBench& operator=(const MainWindowBench&) = delete;

    const std::filesystem::path& Folder() const { return m_folder; }

    // Opened and, when settle, run until idle.
    CTovraMainWnd& Open(bool settle = true)
    {
        mfc::InstallScreen(&m_lcd);
        devices::InstallDevices();
        // TovraControls takes up its language library, as the program's start does.
        mfc::AttachExtensionLibraries();
        GetCEPrinter();
        m_main.emplace();
        m_app.m_pMainWnd = &*m_main;
        m_main->Create(CTovraMainWnd::IDD);
        if (settle) mfc::RunUntilIdle();
        return *m_main;
    }

    const mfc::Surface& Lcd() const { return m_lcd; }

    // From the status screen down the menu to a file of the USB drive, which
    // Return then prints; false when a row is not there.
    static bool SelectUsbFile(CTovraMainWnd& main, const wchar_t* fileName)
    {
        main.ShowMenu();
        CTovraMenu& menu = *main.TovraMenu();
        menu.ResetToRoot();
        mfc::RunUntilIdle();
        const wchar_t* const path[] = {L"USB Flash Drive", L"USB Drive 1", fileName};
        for (const wchar_t* caption : path) {
            for (int i = 0; i < 20 && menu.CurrentNode()->GetCaption() != caption; ++i) menu.KeyDownPressed();
            if (menu.CurrentNode()->GetCaption() != caption) return false;
            // Into the drive list and the drive; the file's own Return is the caller's.
            if (caption != path[2]) menu.KeyReturnPressed();
            mfc::RunUntilIdle();
        }
        return true;
    }

    // The label images in a folder.
    static size_t LabelsIn(const std::filesystem::path& folder)
    {
        size_t count = 0;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(folder, error))
            count += entry.path().extension() == ".png";
        return count;
    }

private:
    std::filesystem::path m_folder;
    mfc::Surface m_lcd{mfc::kLcdWidth, mfc::kLcdHeight};
    CTovraApp m_app;
    std::optional<CTovraMainWnd> m_main;
};

} // namespace bench
