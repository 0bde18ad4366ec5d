/*
 * Checks how the main window starts other programs. SetUp puts a script at \\Hard Disk\\App.exe
 * that runs the reporting program, and Report reads back what that program wrote: its arguments
 * and the DocTypeFilePath it found in the registry. A LaunchApp that waits runs inside DoModal
 * through the steps queued with Then. A LaunchApp that does not wait is followed by
 * WaitForStartedProgram, and ChainApp is checked against a reporting program installed as
 * \\Windows\\Lanyard.exe. After each launch the printer's messaging window is checked, and it must
 * be the main window again except after chaining.
 */
#include "MainWndFixture.h"
#include "OtherProgram.h"

#include "devices/PrinterConditions.h"
#include "keystore/CRegistryManager.h"
#include "wince/Processes.h"
#include "wince/Utf8.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

namespace {

class Launching : public MainWndFixture {
protected:
    void SetUp() override
    {
        MainWndFixture::SetUp();
        controls_test::InstallReportingProgram(Files(), "Hard Disk/App.exe");
    }
    std::string Report() { return controls_test::Report(Files()); }
    // Reads RHK\\APPLaunch's DocTypeFilePath straight from the registry, "none" when it is absent,
    // so a case can tell whether LaunchApp saved the path before the program failed.
    static CString SavedDocTypeFilePath()
    {
        CRegistryManager registry;
        registry.SetMainKey(L"Software\\RHK");
        return registry.GetRegistryString(L"APPLaunch", L"DocTypeFilePath", L"none");
    }
};

TEST_F(Launching, AProgramRunsWhileTheWindowStepsAsideAndPrinterCodesComeBackAfterIt)
{
    TestMainWnd& main = Main();
    bool launched = false;
    // The condition is set after the launch has returned, so its code can reach the window only
    // because the window is registered again.
    Then([&] {
        launched = main.LaunchApp(L"\\Hard Disk\\App.exe", L"\\Store\\Docs\\doctype.ini", true);
        EXPECT_EQ(CEPrinter::GetMessagingWindow(), main.m_hWnd);
        SetCondition(devices::SensorMediaOut, true);
    });
    Then([&] { main.EndDialog(IDOK); });
    EXPECT_EQ(main.DoModal(), IDOK);
    EXPECT_TRUE(launched);
    // The program read the path that it was given, which nobody saved on purpose.
    EXPECT_NE(Report().find("DocTypeFilePath=\\Store\\Docs\\doctype.ini\n"), std::string::npos) << Report();
    // The path reaches the program only through the registry, since LaunchApp passes no command
    // line.
    EXPECT_EQ(Report().find("arg="), std::string::npos) << "the program got a command line";
    EXPECT_EQ(main.m_printerCodes, std::vector<UINT>{devices::SensorMediaOut});
}

TEST_F(Launching, WithoutWaitingTheWindowIsRegisteredAgainAtOnce)
{
    TestMainWnd& main = Main();
    ASSERT_TRUE(main.Create(kMainWindowDialog));
    EXPECT_TRUE(main.LaunchApp(L"\\Hard Disk\\App.exe", L"\\Store\\doctype.ini", false));
    EXPECT_EQ(CEPrinter::GetMessagingWindow(), main.m_hWnd);
    ASSERT_TRUE(controls_test::WaitForStartedProgram());
    EXPECT_NE(Report().find("DocTypeFilePath=\\Store\\doctype.ini\n"), std::string::npos) << Report();
}

TEST_F(Launching, AProgramThatIsMissingOrDoesNotStartIsNotLaunched)
{
    Files().MakeFile("Hard Disk/Readme.exe", "not a program");
    Files().MakeFile("outside.exe", "#!/bin/sh\n");
    TestMainWnd& main = Main();
    ASSERT_TRUE(main.Create(kMainWindowDialog));
    struct Case {
        const wchar_t* program;
        CString savedPath; // what the registry holds afterwards
    };
    // Only the Readme case gets as far as saving the path; the other three are refused before
    // anything is written, as their "none" shows.
    const Case cases[] = {
        {L"\\Hard Disk\\Missing.exe", L"none"},
        {L"\\..\\outside.exe", L"none"}, // outside the device folder
        {L"\\Hard Disk", L"none"},
        {L"\\Hard Disk\\Readme.exe", L"\\Store\\doctype.ini"}, // not executable: it fails to start
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(main.LaunchApp(c.program, L"\\Store\\doctype.ini", true)) << wince::ToUtf8(c.program);
        EXPECT_EQ(SavedDocTypeFilePath(), c.savedPath) << wince::ToUtf8(c.program);
        EXPECT_EQ(CEPrinter::GetMessagingWindow(), main.m_hWnd) << wince::ToUtf8(c.program);
    }
    // No case ran the reporting program, so there is no report.
    EXPECT_EQ(Report(), "");
}

TEST_F(Launching, ChainingHandsTheProgramToTheChainingProgramAndEndsThisOne)
{
    TestMainWnd& main = Main();
    // Before Lanyard.exe exists, ChainApp fails at once.
    EXPECT_FALSE(KZMainWnd::ChainApp(L"\\Hard Disk\\App.exe", L"\\Store\\doctype.ini")) << "no chaining program";
    controls_test::InstallReportingProgram(Files(), "Windows/Lanyard.exe");
    EXPECT_FALSE(KZMainWnd::ChainApp(L"\\Hard Disk\\Missing.exe", L"\\Store\\doctype.ini"));
    EXPECT_EQ(SavedDocTypeFilePath(), L"none");

    bool chained = false;
    Then([&] { chained = KZMainWnd::ChainApp(L"\\Hard Disk\\App.exe", L"\\Store\\doctype.ini"); });
    // Chaining ends this program's modal loop, so DoModal gives -1 and not an EndDialog code.
    EXPECT_EQ(main.DoModal(), -1) << "the main program did not end";
    EXPECT_TRUE(chained);
    ASSERT_TRUE(controls_test::WaitForStartedProgram());

    wchar_t self[MAX_PATH] = {};
    GetModuleFileName(nullptr, self, MAX_PATH);
    char callerId[32];
    // The caller id is the process id in upper-case hexadecimal after "0X", e.g. process 4660
    // gives "0X1234".
    std::snprintf(callerId, sizeof callerId, "0X%X", static_cast<unsigned>(GetCurrentProcessId()));
    // The chaining program gets /program, /callerid and /returnto, where returnto is this
    // process's own module path, and it finds the document-type path in the registry.
    EXPECT_EQ(Report(), "arg=/program=\\Hard Disk\\App.exe\narg=/callerid=" + std::string(callerId) +
                            "\narg=/returnto=" + wince::ToUtf8(self) + "\nDocTypeFilePath=\\Store\\doctype.ini\n" +
                            "KTR=none\n");
    // After chaining, no window is left to get printer messages.
    EXPECT_EQ(CEPrinter::GetMessagingWindow(), nullptr);
}

TEST_F(Launching, AppFilesLieBesideTheDocumentTypesOrTheProgram)
{
    TestMainWnd& main = Main();
    // With no document-type path set, app files are looked for in \\Windows; once a path is set,
    // they are looked for in its folder.
    EXPECT_EQ(main.GetAppFilePath(L"labels.ini"), L"\\Windows\\labels.ini");
    main.DocTypeFilePath(L"\\Store\\Docs\\doctype.ini");
    EXPECT_EQ(main.GetAppFilePath(L"labels.ini"), L"\\Store\\Docs\\labels.ini");
}

} // namespace
