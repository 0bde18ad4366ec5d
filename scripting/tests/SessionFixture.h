// A label session on a drawing library whose print interface records what it
// is asked to print, with the session's protected members opened for tests,
// callbacks that record the questions, and builders of command lists.
#pragma once

#include "CSessionManager.h"
#include "DeviceFolderFixture.h"
#include "support/CommandListParser.h"

#include "easel/Log.h"
#include "easel/YInterface.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// One object of a printed label.
struct ObjectRecord {
    int type = 0;
    CRect frame;
    int rotation = 0;
    // Texts only.
    CString text;
    std::wstring face;
    int pointSize = 0;
    int border = 0;
    int sizing = 0;
    int justification = 0;
    int wordWrap = 0;
};

// What one print handed to the print interface.
struct PrintRecord {
    std::vector<ObjectRecord> objects;
    std::vector<int> types;       // object types, in label order
    std::vector<CString> texts;   // the texts of the text objects
    int rotationTenths = 0;
    bool portrait = true;
    float offsetX = 0, offsetY = 0;
    easel::PrintOptions options;
    std::vector<easel::PrintDataEntry> entries;
};

class RecordingPrinter : public easel::LabelPrinter {
public:
    bool PrintLabels(const easel::PrintJob& job) override
    {
        PrintRecord record;
        for (const auto& object : job.label->objects) {
            ObjectRecord o;
            o.type = object->GetType();
            o.frame = object->GetFrame();
            o.rotation = object->m_nRotation;
            if (auto* text = dynamic_cast<const YDrawText*>(object.get())) {
                record.texts.push_back(text->GetText());
                o.text = text->GetText();
                o.face = text->m_Font.lfFaceName;
                o.pointSize = text->m_nPointSize;
                o.border = text->m_nBorderThickness;
                o.sizing = text->m_nSizing;
                o.justification = text->m_nJustification;
                o.wordWrap = text->m_nWordWrap;
            }
            record.types.push_back(o.type);
            record.objects.push_back(o);
        }
        record.rotationTenths = job.label->rotationTenths;
        record.portrait = job.label->portrait;
        record.offsetX = job.label->offsetXInches;
        record.offsetY = job.label->offsetYInches;
        record.options = job.options;
        record.entries = job.entries;
        prints.push_back(std::move(record));
        int asked = 0;
        for (const easel::PrintDataEntry& entry : job.entries) {
            asked += entry.LabelCount();
        }
        // A print that stops early, as a cancel stops it, or as the engine
        // fails it.
        labelsPrinted = stopAfter >= 0 && stopAfter < asked ? stopAfter : asked;
        stopAfter = -1;
        engineFailure = std::exchange(failNextPrint, L"");
        return labelsPrinted == asked;
    }
    int GetLabelsPrinted() const override { return labelsPrinted; }
    std::wstring GetEngineFailure() const override { return engineFailure; }
    bool CommitPrintedLabels() override
    {
        ++commits;
        engineFailure = failCommit;
        return failCommit.empty();
    }
    std::vector<PrintRecord> prints;
    // The next print stops after this many labels; -1: it prints them all.
    int stopAfter = -1;
    int labelsPrinted = 0;
    // The engine's reason for failing the next print (with stopAfter), and
    // every commit; empty: none fails.
    std::wstring failNextPrint;
    std::wstring failCommit;
    std::wstring engineFailure;
    int commits = 0;
};

// The questions the session asked, in order, and the answers to give.
struct CallbackLog {
    static inline std::vector<std::string> asked;
    static inline bool tapeAnswer = true;
    static inline bool ribbonAnswer = true;
    static inline bool errorsAnswer = true;

    static void Reset()
    {
        asked.clear();
        tapeAnswer = ribbonAnswer = errorsAnswer = true;
    }
    static bool Mismatch(bool isTape)
    {
        asked.push_back(isTape ? "tape" : "ribbon");
        return isTape ? tapeAnswer : ribbonAnswer;
    }
    static bool ScriptErrors()
    {
        asked.push_back("errors");
        return errorsAnswer;
    }
    static void BeforePrint() { asked.push_back("print"); }
};

class TestSession : public CSessionManager {
public:
    using CSessionManager::CSessionManager;
    using CSessionManager::ActOnCommands;
    using CSessionManager::CreateArrow;
    using CSessionManager::CreateDiagonalLine;
    using CSessionManager::CreateGenericText;
    using CSessionManager::CreateGraphics;
    using CSessionManager::CreatePolygon;
    using CSessionManager::CreateShape;
    using CSessionManager::DoPrintTimeCheck;
    using CSessionManager::GetObjectShapeIdentifier;
    using CSessionManager::GetSystemFont;
    using CSessionManager::PrintLabel;

    // Every language's jobs are read as command lists.
    void UseCommandListParser() { m_pParserFactory = std::make_unique<CommandListParserFactory>(); }

    int ScriptErrorCount() const { return m_nScriptErrorCount; }
    int PrintQuantity() const { return m_nPrintQuantity; }
    int VariableDataKind() const { return m_nVariableDataKind; }
    int SequenceLabelCount() const { return m_nSequenceLabelCount; }
    int InstalledRotation() const { return m_nInstalledRotation; }
    bool Portrait() const { return m_bPortrait; }
};

using Params = std::initializer_list<const wchar_t*>;

inline std::unique_ptr<LabelCommand> Command(int id, Params params = {})
{
    auto command = std::make_unique<LabelCommand>(id);
    for (const wchar_t* p : params) {
        command->params.Add(p);
    }
    return command;
}

inline LabelParams ParamList(Params params)
{
    LabelParams list;
    for (const wchar_t* p : params) {
        list.Add(p);
    }
    return list;
}

class SessionFixture : public DeviceFolderFixture {
protected:
    void SetUp() override
    {
        DeviceFolderFixture::SetUp();
        easel::SetLogSink([this](std::wstring_view line) { drawingLog.emplace_back(line); });
        CallbackLog::Reset();
        // Made here, so that its log is in this test's device folder.
        session = std::make_unique<TestSession>(&drawing);
        session->MismatchCallback = &CallbackLog::Mismatch;
        session->ScriptErrorCallback = &CallbackLog::ScriptErrors;
        session->BeforePrintCallback = &CallbackLog::BeforePrint;
        session->UseCommandListParser();
        // One drawing unit a dot, so that sizes read the same in both.
        easel::PrinterProfile printer;
        printer.dpi = 300;
        printer.unitsPerInch = 300;
        printer.printWidthDots = 1200;
        drawing.SetPrinterProfile(printer);
    }
    void TearDown() override
    {
        session.reset();
        easel::SetLogSink(nullptr);
        DeviceFolderFixture::TearDown();
    }

    // Carries the commands out as one job.
    void Run(std::initializer_list<LabelCommand*> commands)
    {
        LabelCommandList list;
        for (LabelCommand* command : commands) {
            list.Add(command);
        }
        session->ActOnCommands(&list);
        for (LabelCommand* command : list) {
            delete command;
        }
    }

    // A whole job through the session, written as a command list.
    void RunJob(const std::string& commandList, int language = 1)
    {
        std::vector<BYTE> bytes(commandList.begin(), commandList.end());
        session->ProcessData(new ScriptingData(std::move(bytes), language));
    }

    // The session's system fonts: one plain font of each face.
    void InstallFonts(std::initializer_list<const wchar_t*> faces)
    {
        std::vector<LOGFONTW> fonts(faces.size());
        SystemFontList list;
        size_t i = 0;
        for (const wchar_t* face : faces) {
            std::wcsncpy(fonts[i].lfFaceName, face, LF_FACESIZE - 1);
            list.Add(&fonts[i++]);
        }
        session->SetSystemFonts(&list);
    }

    const std::vector<std::unique_ptr<YDrawObj>>& Objects() { return drawing.CurrentLabel().objects; }
    YDrawObj* Last() { return Objects().empty() ? nullptr : Objects().back().get(); }

    std::vector<std::string> SessionLogLines()
    {
        std::vector<std::string> lines;
        const std::string text = ReadLog(SESSION_ERROR_LOG_NAME);
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find("\r\n", start);
            if (end == std::string::npos) {
                end = text.size();
            }
            // Without the time stamp "[MM/DD/YYYY, hh:mm:ss] ".
            const std::string line = text.substr(start, end - start);
            lines.push_back(line.size() > 23 ? line.substr(23) : line);
            start = end + 2;
        }
        return lines;
    }

    RecordingPrinter printer;
    YInterface drawing{nullptr, &printer};
    std::unique_ptr<TestSession> session;
    std::vector<std::wstring> drawingLog;
};
