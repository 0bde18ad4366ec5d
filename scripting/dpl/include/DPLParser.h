// DPLParser: turns the text of one DPL job into label commands. A DPL job is a
// file of lines: system commands behind STX, a label format opened by STX "L"
// and printed by "E", format commands (a letter and its value) and object
// records of fixed-width fields (texts, bar codes, boxes, lines, circles and
// polygons), read into the KVN family's label data.
#pragma once

#include "CLanguageParserBase.h"
#include "DPLRecord.h"
#include "KVNData.h"
#include "LabelCommand.h"
#include "ScriptLines.h"

#include "mfc/CArray.h"
#include "mfc/CString.h"

#include <memory>

class DPLParser : public CLanguageParserBase {
public:
    // Bits of the state word.
    enum StateBit : UINT {
        DPL_LABEL_FORMAT = 0x01,
    };

    static constexpr wchar_t SOH = 0x01;
    static constexpr wchar_t STX = 0x02;

    // data is the family's label data, kept by the parser factory; every job
    // starts with its object attributes at their defaults and in inches.
    explicit DPLParser(ScriptData* data);

    // Parses one whole job and appends its commands to out, which then owns
    // them. Always true: problems go to the log or become script errors.
    bool ParseData(unsigned char* buffer, int length, LabelCommandList* out) override;

    // Runs the lines through the dispatcher into the parser's command list.
    bool parseCommandList(const ScriptLineList& lines);
    // One line: a system, format or object command, or nothing.
    void RunLine(const CString& line);

    UINT GetState() const { return m_nState; }

protected:
    // Line dispatch.
    bool IsCommandUnsupported(const CString& line);
    bool HandleSTXCommand(const CString& line);
    bool HandleLabelFormatCommand(const CString& line);
    bool HandleObjectCreation(const CString& line);

    // System and format commands.
    bool ParseLabelLength(const CString& line);
    bool GenerateLabelLengthCommand(LabelCommand* cmd);
    void AddLabelLengthCommand();
    void ParseHeatSetting(const CString& value);
    void ParsePrintSpeed(const CString& value);
    void ParsePrintQuantity(const CString& value);

    // The second step of a DPL distance to dots: the dots of the whole
    // distance (ConvertUnitsToDots) divided by 100 in inches, by 10 in
    // millimetres, as DPL counts hundredths of an inch or tenths of a
    // millimetre.
    void ConvertDPLUnits(CString& value) const;
    // A DPL distance in printer dots, both steps.
    CString ToDots(CString value) const;

    // Logs the message and appends a script error (command 37) with it: the
    // panel's question about script errors sends the user to the log.
    bool ReportError(const CString& message);

    // Object records (the record is the line after its rotation digit), read
    // from the front: each step takes its fields off the record.
    void ParseHotShape(DPLRecord& record);
    void ParseBoxDefinition(DPLRecord& rest, bool fourCharacterFields);
    void ParseLineDefinition(DPLRecord& rest, bool fourCharacterFields);
    void ParseCircleDefinition(DPLRecord& rest);
    void ParsePolyDefinition(DPLRecord& rest);
    CString GetFillPattern(const CString& code);

    bool isBarcode(DPLRecord& record);
    CString ParseRatio(DPLRecord& record);
    CString ParseHeight(DPLRecord& record);
    CString ParseRoworColumn(DPLRecord& record, const wchar_t* name);
    void ConfigureCheckSum(bool withCheckDigit);

    int isText(const DPLRecord& record) const;
    void ParseTextCommand(DPLRecord& record);

    void GenerateTextCommand();
    void GenerateBarcodeCommand();
    void GenerateShapeCommand(LabelCommand* cmd);
    void GenerateLineCommand(LabelCommand* cmd);
    void GeneratePolyCommand(LabelCommand* cmd);

private:
    // The next width characters of the record, cut off it. A field that the
    // record ends before, or a numeric field holding anything but digits, is
    // noted as the record's fault (the first one counts).
    CString TakeField(DPLRecord& record, int width, const wchar_t* name, bool numeric);
    CString TakeNumber(DPLRecord& record, int width, const wchar_t* name) { return TakeField(record, width, name, true); }
    void NoteFault(const CString& fault);
    bool HasFault() const { return !m_strRecordFault.IsEmpty(); }

    // A new command of the id at the end of the command list.
    LabelCommand& AddCommand(int id);
    void Log(const CString& message);

    // The polygon's further corners, in DPL units: columns and rows.
    CArray<CString, CString> m_PolyColumns;
    CArray<CString, CString> m_PolyRows;
    // The job gave a label length (STX "c").
    bool m_bLengthGiven = false;
    // What is wrong with the record being read; empty while nothing is.
    CString m_strRecordFault;

    KVNData* m_pKVNData = nullptr;
    // Stands in when the parser was given no KVN family data.
    std::unique_ptr<KVNData> m_pOwnData;
};
