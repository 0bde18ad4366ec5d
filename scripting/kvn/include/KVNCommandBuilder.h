// KVNCommandBuilder: builds the label commands of the objects of the KVN
// family from the current KVNData values: shapes, lines, arrows, graphics,
// texts and bar codes, with positions and sizes converted to printer dots in
// the parser's units. The KVN and XKVN parsers build their objects with it.
#pragma once

#include "CLanguageParserBase.h"
#include "DataSourceKind.h"
#include "KVNData.h"
#include "LabelCommand.h"

#include "mfc/CString.h"

class KVNCommandBuilder {
public:
    // Reads data and converts with the parser's units and resolution at the
    // moment a command is built; both must outlive the builder.
    KVNCommandBuilder(KVNData& data, const CLanguageParserBase& parser) : m_data(data), m_parser(parser) {}

    // Each sets the command's id and appends its parameters.
    void GenerateShapeCommand(LabelCommand* cmd) const;
    void GenerateLineCommand(LabelCommand* cmd) const;
    void GenerateArrowCommand(LabelCommand* cmd) const;
    void GenerateGraphicsCommand(LabelCommand* cmd) const;
    // Static text (19), prompted text (20), serial number (21) or date and
    // time (22) by the data-source kind. The text's data are moved into the
    // command, which leaves them empty: a text may hold megabytes.
    void GenerateTextCommand(LabelCommand* cmd, DataSourceKind source);
    // Fixed data (9), prompted (23) or serial number (24) by the data-source
    // kind; a bar code has no date and time, so that kind gives fixed data.
    // Its data are moved into the command as a text's are.
    void GenerateBarcodeCommand(LabelCommand* cmd, DataSourceKind source);

    // The date and time pattern of a format code "0" to "19"; any other code
    // gives "MM/dd/yyyy".
    static CString GetDateTimeFormat(const CString& code);

    // A length of the job's units in printer dots.
    CString Dots(CString value) const;

private:
    // The sequence's values; its prefix and postfix moved when takeTexts.
    void AppendSequence(LabelCommand* cmd, bool takeTexts);

    KVNData& m_data;
    const CLanguageParserBase& m_parser;
};
