/*
 * Gives UI tests a fixture that builds a fresh window system, devices and front end for each test,
 * and drives them by keys and text. Input is sent either at once or as queued steps that the
 * message loop runs. A limit on the shared clock bounds RunSteps, and ThenWait and Advance push
 * that limit out by their own durations. Checks read what the front end drew: the journal of
 * texts, or LCD pixels compared with a PNG. On a mismatch the fixture saves the LCD and prints
 * both pictures as text art.
 */
#include "testkit/UiTest.h"

#include "bedrock/CEPrinter.h"
#include "devices/Devices.h"
#include "mfc/Resources.h"
#include "mfc/SurfacePng.h"
#include "wince/Utf8.h"

#include <sstream>

namespace testkit {

namespace {

std::string LcdArt(const mfc::Surface& lcd)
{
    std::string art;
    for (int y = 0; y < lcd.Height(); ++y) {
        // '#' marks a set pixel and '.' a clear one, with one line per pixel row.
        for (int x = 0; x < lcd.Width(); ++x) art += lcd.GetPixel(x, y) ? '#' : '.';
        art += '\n';
    }
    return art;
}

} // namespace

void UiTest::SetUp()
{
    DeviceFolderTest::SetUp();
    MakeDefaultFolders();
    mfc::ResetWindowSystem();
    devices::InstallDevices();
    // Binds the engine to this folder and watches it, as the program's
    // printer object does; its conditions reach the messaging window.
    devices::Printer().ClearConditions();
    GetCEPrinter();
    // The front end and step queue are made after the window system and devices are reset, so each
    // test gets fresh ones.
    m_frontEnd.emplace();
    m_steps.emplace();
    SetTimeBudget(kTimeBudget);
}

void UiTest::TearDown()
{
    // Steps are dropped first, since their lambdas capture this and call the front end, and the
    // window system is reset before the front end is destroyed.
    m_steps.reset();
    mfc::ResetWindowSystem();
    m_frontEnd.reset();
    // Frees any library loaded by UseLanguageLibrary.
    if (m_language) AfxFreeLibrary(m_language);
    m_language = nullptr;
    // Lifts the clock's limit, so the next test starts without one.
    Clock().SetLimit(std::nullopt);
    DeviceFolderTest::TearDown();
}

void UiTest::Press(UINT key)
{
    m_frontEnd->PressKey(key);
}

void UiTest::Type(std::wstring_view text)
{
    m_frontEnd->Type(text);
}

void UiTest::Then(std::function<void()> step)
{
    m_steps->Add(std::move(step));
}

void UiTest::ThenPress(UINT key)
{
    // The key is captured by value, and the press happens only when the step runs.
    Then([this, key] { Press(key); });
}

void UiTest::ThenType(std::wstring_view text)
{
    // The text is copied into the lambda, because the caller's view may be gone by the time the
    // step runs.
    Then([this, text = std::wstring(text)] { Type(text); });
}

void UiTest::ThenWait(std::chrono::milliseconds duration)
{
    // The budget grows by the wait itself, so only time spent other than waiting counts against
    // it.
    ExtendBudget(duration);
    m_steps->AddWait(duration);
}

mfc::LoopEnd UiTest::RunUntilIdle()
{
    return m_frontEnd->RunUntilIdle();
}

mfc::LoopEnd UiTest::Advance(std::chrono::milliseconds duration)
{
    ExtendBudget(duration);
    return mfc::RunFor(duration);
}

void UiTest::RunSteps()
{
    // The time left is the limit minus now, and it is zero when no limit is set.
    const auto left = Clock().Limit().value_or(Clock().Monotonic()) - Clock().Monotonic();
    mfc::RunUntil([this] { return m_steps->Done(); }, left);
    EXPECT_TRUE(m_steps->Done()) << "steps left when the time budget ran out";
}

void UiTest::SetTimeBudget(std::chrono::milliseconds budget)
{
    Clock().SetLimit(Clock().Monotonic() + budget);
}

void UiTest::ExtendBudget(std::chrono::milliseconds duration)
{
    // With no limit set, nothing changes.
    if (auto limit = Clock().Limit()) Clock().SetLimit(*limit + duration);
}

bool UiTest::Shows(std::wstring_view text) const
{
    for (const mfc::JournalText& shown : Texts())
        if (shown.text == text) return true;
    return false;
}

std::string UiTest::Screen() const
{
    std::ostringstream out;
    out << "texts on the LCD:\n";
    for (const mfc::JournalText& shown : Texts()) {
        out << "  \"" << wince::ToUtf8(shown.text) << "\" at (" << shown.place.left << ", " << shown.place.top << ") "
            << shown.place.Width() << " x " << shown.place.Height() << (shown.inverted ? ", inverted" : "")
            << ", window " << shown.window << '\n';
    }
    return out.str();
}

mfc::Surface UiTest::LcdArea(const RECT& area) const
{
    const mfc::Surface& lcd = m_frontEnd->Lcd();
    // Width and height come from the rectangle, with right and bottom exclusive.
    mfc::Surface part(area.right - area.left, area.bottom - area.top);
    for (int y = 0; y < part.Height(); ++y)
        for (int x = 0; x < part.Width(); ++x) part.SetPixel(x, y, lcd.GetPixel(area.left + x, area.top + y));
    return part;
}

fs::path UiTest::SaveLcd(const std::string& name) const
{
    const fs::path file = fs::path(::testing::TempDir()) / name;
    m_frontEnd->SaveLcd(file);
    return file;
}

::testing::AssertionResult UiTest::LcdMatchesPicture(const fs::path& png) const
{
    const std::optional<mfc::Surface> expected = mfc::LoadPng(png);
    const mfc::Surface& lcd = m_frontEnd->Lcd();
    // Equal pictures pass without saving anything.
    if (expected && *expected == lcd) return ::testing::AssertionSuccess();
    const fs::path saved = SaveLcd(png.filename().string());
    auto failure = ::testing::AssertionFailure() << "the LCD is saved as " << saved << '\n';
    if (!expected) return failure << "no picture " << png << " to compare with";
    return failure << "LCD:\n" << LcdArt(lcd) << "expected:\n" << LcdArt(*expected);
}

void UiTest::SetCondition(UINT code, bool on)
{
    if (on)
        devices::Printer().RaiseCondition(code);
    else
        devices::Printer().ClearCondition(code);
}

void UiTest::UseLanguageLibrary(const wchar_t* name)
{
    if (m_language) AfxFreeLibrary(m_language);
    m_language = AfxLoadLibrary(name);
    // ASSERT_NE returns from this function on failure, so the resource handle is not set to a null
    // library.
    ASSERT_NE(m_language, nullptr) << "no language library " << wince::ToUtf8(name);
    AfxSetResourceHandle(m_language);
}

} // namespace testkit
