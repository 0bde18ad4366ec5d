// CJPLParser: turns one JPL job into label commands. A JPL job is a list of
// lines, each one command named by its first character and followed by
// values separated by commas, semicolons and colons; lengths are in the
// job's units (millimetres unless an "m" line says otherwise).
#pragma once

#include "CLanguageParserBase.h"
#include "JPLData.h"
#include "LabelCommand.h"

#include "mfc/CArray.h"
#include "mfc/CString.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <unordered_map>

using JPLLines = CArray<CString, CString>;
using JPLFields = CArray<CString, CString>;

class CJPLParser : public CLanguageParserBase {
public:
    // data is the JPL label data, kept by the parser factory.
    explicit CJPLParser(ScriptData* data);

    // Parses one whole job and appends the commands to out, which then owns
    // them. Never fails.
    bool ParseData(unsigned char* buffer, int length, LabelCommandList* out) override;

    // The job's text cut at its line feeds, without carriage returns and line
    // feeds. Lines that begin with "//" or ";" are dropped; empty lines stay,
    // except the empty piece after a job's last line feed.
    static void CutIntoLines(const CString& text, JPLLines* lines);

    // Runs the lines through the command table into the parser's command
    // list; a job that started a label ends by ending and printing it.
    void parseCommandList(JPLLines* lines);

    // Cuts a trimmed line into its fields: the first character on its own,
    // then the values between commas and semicolons; a colon starts a field
    // and stays in it, and a bracketed field is one field, given its sample
    // value. Returns the number of fields.
    static int SplitFields(const CString& line, JPLFields* fields);
    // The same, with where in the line each field's text ends; fields may be
    // null when only the ends are wanted.
    static int SplitFields(const CString& line, JPLFields* fields, CArray<int, int>* ends);

    // A bracketed field that names a sample field ("[ZIP CODE]", ...)
    // becomes its sample value; any other stays as it is.
    static void GetSampleFieldValue(CString& field);

protected:
    // Command handlers, each given the line's fields and the trimmed line. A
    // handler may take a field's text out: a field may hold megabytes.
    void StartOrEndLabel(JPLFields& fields, const CString& line);
    void SetUnits(JPLFields& fields, const CString& line);
    void MakeText(JPLFields& fields, const CString& line);
    void SetPrintRotation(JPLFields& fields, const CString& line);
    void SetLabelSize(JPLFields& fields, const CString& line);
    void PlaceImage(JPLFields& fields, const CString& line);
    void SetQuantity(JPLFields& fields, const CString& line);
    void SetLabelOffset(JPLFields& fields, const CString& line);
    void MakeBarcode(JPLFields& fields, const CString& line);
    void MakeGraphic(JPLFields& fields, const CString& line);
    void ReportUnsupported(JPLFields& fields, const CString& line);

private:
    using Handler = void (CJPLParser::*)(JPLFields&, const CString&);
    struct CommandEntry {
        const wchar_t* letter;
        Handler handler;
    };
    static const CommandEntry kCommands[];

    // What one job's lines leave for the lines after them.
    struct JobState {
        // Inside an "<ABC>" ... "</ABC>" block, whose lines are skipped.
        bool inBlock = false;
        // A "J" line started a label.
        bool labelStarted = false;
        // The texts of named fields by name: the first field of a name is
        // the one referred to.
        std::unordered_map<std::wstring, CString> fieldTexts;
        // Characters that references to them have made in this job, and
        // whether one had to be cut for it.
        int referencedCharacters = 0;
        bool referencesCut = false;
        // The bar height of the last bar code, in dots, for a QR code that
        // gives none.
        CString barHeightDots = L"300";
    };

    // Resets the job's state; EndJob prints the label the job started.
    void BeginJob();
    void RunLine(CString line);
    void EndJob();

    // The data of a bar-code line whose values end with the field at
    // lastValue: the rest of the line after the semicolon that follows them,
    // or the last field, taken out of fields. The fields after lastValue
    // are emptied.
    static CString BarcodeData(JPLFields& fields, const CString& line, int lastValue);
    // The text's field references "[name]" replaced by the named fields'
    // texts (or by the name when no field has it), as far as the job's
    // references may make characters.
    CString ExpandFieldReferences(const CString& text);
    // Where the values of a bar code or graphic start: a bracketed or named
    // first value is passed over.
    static int ObjectValueStart(const JPLFields& fields);
    // A value of a shape, without the colon that follows the shape letter.
    static CString ShapeValue(const JPLFields& fields, int index);
    // The fields of a circle, rectangle or line after the shape letter.
    void MakeCircle(const JPLFields& fields, int first, const CString& line);
    void MakeRectangle(const JPLFields& fields, int first, const CString& line);
    void MakeLine(const JPLFields& fields, int first, const CString& line);

    // True when the line has a field at index; otherwise logs the line.
    bool HasField(const JPLFields& fields, int index, const CString& line);
    // The value in the job's units converted to dots, to mils, to points.
    CString Dots(CString value) const;
    CString Mils(CString value) const;
    CString Points(CString value) const;
    // A converted text read as a whole number.
    int DotsInt(const CString& value) const;

    void Append(int id, std::initializer_list<CString> params);
    // The same with a first parameter moved in, not copied.
    void Append(int id, CString&& first, std::initializer_list<CString> rest);
    void Log(const CString& message);

    JPLData& Data() { return *m_pJPLData; }

    JPLData* m_pJPLData = nullptr;
    // Stands in when the parser was given no JPL label data.
    std::unique_ptr<JPLData> m_pOwnData;
    JobState m_Job;
};
