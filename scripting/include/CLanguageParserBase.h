// CLanguageParserBase: the base of every language parser. A parser turns the
// text of one job into LabelCommands; the base holds what all parsers share:
// the command list, a state word, the log, the label data, and the printer's
// resolution and units with the conversions between them.
#pragma once

#include "CLogging.h"
#include "LabelCommand.h"
#include "ScriptData.h"

#include "mfc/CArray.h"
#include "mfc/CString.h"

#include <functional>
#include <memory>

using LabelCommandList = CArray<LabelCommand*, LabelCommand*>;

class CLanguageParserBase {
public:
    enum Units { UNITS_DOTS = 0, UNITS_INCHES = 1, UNITS_MILLIMETRES = 2 };
    static constexpr int DEFAULT_DPI = 300;

    explicit CLanguageParserBase(ScriptData* data);
    CLanguageParserBase(const CLanguageParserBase&) = delete;
    CLanguageParserBase& operator=(const CLanguageParserBase&) = delete;
    // Deletes the log and the commands no one received.
    virtual ~CLanguageParserBase();

    // Parses one whole job and appends, in order, every command it built to
    // out; the caller owns them from then on. With a command sink set, the
    // sink receives them instead, as the parse goes, and out stays as it was.
    virtual bool ParseData(unsigned char* buffer, int length, LabelCommandList* out) = 0;

    // Receives each command, in order, as soon as the parser has made it
    // whole; the command is deleted when the sink returns. A job then never
    // holds all of its commands at once. The sink answers false to stop the
    // parse (the job was cancelled): the parser reads no further and drops
    // what it made after that command.
    using CommandSink = std::function<bool(LabelCommand&)>;
    void SetCommandSink(CommandSink sink)
    {
        m_CommandSink = std::move(sink);
        m_bParseStopped = false;
    }

    void AddState(UINT bits) { m_nState |= bits; }
    void RemoveState(UINT bits) { m_nState &= ~bits; }
    // True when all the given bits are set.
    bool IsState(UINT bits) const { return (m_nState & bits) == bits; }

    // 1 to 1000 is taken; anything else gives 300.
    void SetParserDPI(int dpi);
    // By the first letter: "m" millimetres, "i" inches, anything else dots.
    void SetParserUnits(const CString& unit);
    int GetParserDPI() const { return m_nDPI; }
    int GetParserUnits() const { return m_nUnits; }

    // Each converts a decimal text in place, from the parser's units, and
    // writes back the whole number (truncated toward zero, held within int).
    // In dots the text is left as it is, except for ConvertPointsToDots,
    // which converts whatever the units.
    void ConvertUnitsToDots(CString& value) const;
    void ConvertUnitsToMils(CString& value) const;
    void ConvertUnitsToPoints(CString& value) const;
    void ConvertPointsToDots(CString& value) const;

protected:
    // A job's bytes as text, read in the job code page.
    static CString JobText(const unsigned char* buffer, int length);
    // Deletes the commands built so far, which no one received.
    void DeleteCommands();
    // Appends the commands built to out, which owns them from then on (or
    // passes them on to the sink), and ends the job's log (CLogging::EndJob).
    void HandOverCommands(LabelCommandList* out);
    // Gives the commands built so far to the sink, when one is set. Called
    // between the steps of a parse, where no command is half made. False
    // once the sink has stopped the parse: the parser then reads no further.
    bool PassOnCommands();
    bool ParseStopped() const { return m_bParseStopped; }
    // Appends a script error (command 37) with the message. Of reports that
    // follow one another with no other command between them only the first
    // MAX_REPORTS_IN_A_ROW are kept: one is all the session needs to ask
    // about the label, and a job of nothing but errors stays within its size.
    void AddScriptError(const CString& message);
    static constexpr int MAX_REPORTS_IN_A_ROW = 100;
    // Truncated toward zero; a value beyond int is held at its limit, and a
    // text that reads as no number ("nan") gives 0.
    static int TruncateToInt(double value);

    LabelCommandList m_LabelCommands;
    UINT m_nState = 0;
    // For the derived parser's own use.
    int m_nParserValue = 0;
    // Made by each derived constructor on its language's log file.
    std::unique_ptr<CLogging> m_pLog;
    // For the derived parser's own use.
    CString m_strParserText;
    // The language family's data, owned by the parser factory.
    ScriptData* m_pScriptData = nullptr;
    int m_nDPI = DEFAULT_DPI;
    int m_nUnits = UNITS_INCHES;

private:
    // Where the last report stands in the command list, and how many came
    // in a row up to it.
    INT_PTR m_nLastReportAt = -1;
    int m_nReportsInARow = 0;
    // The last command passed on to the sink was a report.
    bool m_bPassedOnAReportLast = false;
    CommandSink m_CommandSink;
    // The sink stopped this parse.
    bool m_bParseStopped = false;

    // The text's number x first x second, written back as a whole number.
    static void Scale(CString& value, double first, double second);
};
