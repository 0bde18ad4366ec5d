// KVNParser: turns the text of one KVN job into label commands. A KVN job is
// one keyword and its value per line, with labels and label objects framed by
// START and END keywords; the parser keeps the object being described in the
// family's KVNData and builds its command when the object's block closes.
#pragma once

#include "CLanguageParserBase.h"
#include "DataSourceKind.h"
#include "KVNCommandBuilder.h"
#include "KVNData.h"
#include "LabelCommand.h"
#include "ScriptLines.h"

#include "mfc/CString.h"

#include <memory>
#include <utility>
#include <vector>

class KVNParser : public CLanguageParserBase {
public:
    // Bits of the state word: which blocks are open and where the content
    // of the open text or bar code comes from.
    enum StateBit : UINT {
        KVN_HEADER = 0x1,
        KVN_LABEL = 0x2,
        KVN_SHAPE = 0x4,
        KVN_LINE = 0x8,
        KVN_ARROW = 0x10,
        KVN_TEXT = 0x20,
        KVN_BARCODE = 0x80,
        KVN_SOURCE_PROMPT = 0x100,
        KVN_SOURCE_SEQUENCE = 0x200,
        KVN_SOURCE_DATE_TIME = 0x400,
        KVN_GRAPHICS = 0x800,
    };

    // data is the family's label data, kept by the parser factory; every
    // job starts with its object attributes at their defaults.
    explicit KVNParser(ScriptData* data);

    // Parses one whole job and appends its commands to out, which then owns
    // them. Always true: problems go to the log and the job goes on.
    bool ParseData(unsigned char* buffer, int length, LabelCommandList* out) override;

    // Runs the lines through the keywords into the parser's command list.
    // False only when the script's version is refused; the lines after it
    // are not read.
    bool parseCommandList(const ScriptLineList& lines);
    // One line through the keyword table; false when the job stops there.
    bool RunLine(CString line);

    // True when the version after "STARTKVN" is empty, not a number, or a
    // number up to 1.0.
    bool CheckVersion(const CString& version);

    UINT GetState() const { return m_nState; }

    struct Keyword;

protected:
    // One handler per keyword family; false ends the job.
    using Handler = bool (KVNParser::*)(const Keyword& keyword, const CString& value);

    // Script header and labels.
    bool StartKvn(const Keyword& keyword, const CString& value);
    bool Ignore(const Keyword& keyword, const CString& value);
    bool StartLabel(const Keyword& keyword, const CString& value);
    bool EndLabel(const Keyword& keyword, const CString& value);

    // Label-level keywords: each appends its command at once.
    bool TearOrCutBetweenEachLabel(const Keyword& keyword, const CString& value);
    bool TearOrCutAtEndOfJob(const Keyword& keyword, const CString& value);
    bool DontTearOrCut(const Keyword& keyword, const CString& value);
    bool StoreLabelLength(const Keyword& keyword, const CString& value);
    bool LabelNegative(const Keyword& keyword, const CString& value);
    bool LabelMirror(const Keyword& keyword, const CString& value);
    bool StoreAndSend(const Keyword& keyword, const CString& value);
    bool SetUnits(const Keyword& keyword, const CString& value);
    bool LabelOffset(const Keyword& keyword, const CString& value);

    // Object blocks.
    bool OpenBlock(const Keyword& keyword, const CString& value);
    bool CloseBlock(const Keyword& keyword, const CString& value);
    bool EndText(const Keyword& keyword, const CString& value);
    bool EndBarcode(const Keyword& keyword, const CString& value);

    // Object attributes.
    bool Store(const Keyword& keyword, const CString& value);
    bool StorePair(const Keyword& keyword, const CString& value);
    bool ShapeType(const Keyword& keyword, const CString& value);
    bool ArrowType(const Keyword& keyword, const CString& value);
    bool FontName(const Keyword& keyword, const CString& value);
    bool Styles(const Keyword& keyword, const CString& value);
    bool Justification(const Keyword& keyword, const CString& value);
    bool FontType(const Keyword& keyword, const CString& value);

    // Data sources.
    bool GetText(const Keyword& keyword, const CString& value);
    bool GetSerial(const Keyword& keyword, const CString& value);
    bool GetDateTime(const Keyword& keyword, const CString& value);

    // Text sizing: each mode reads its numbers; false when they are missing.
    void ParseFontType(const CString& value);
    bool ParseAutosize(const CString& value);
    bool ParseFreeform(const CString& value);
    bool ParseManual(const CString& value);
    void ParseFontStyles(const CString& list);
    void ParseSerial(const CString& value);

    static bool IsIntegerText(const CString& text);
    static bool IsValidShapeType(const CString& type);
    static bool IsValidArrowType(const CString& type);

private:
    static const Keyword kKeywords[];

    const Keyword* FindKeyword(const CString& key) const;
    // The data source that the keyword's bit names becomes the only one.
    void SelectSource(UINT sourceBit);
    // A new command of the id at the end of the command list.
    LabelCommand& AddCommand(int id);
    void AddCommand(int id, const CString& param);
    // Sends a label-level keyword's command, and remembers it for the labels
    // after it when it sets the label itself.
    void AddLabelSetting(const Keyword& keyword, const CString& value);
    void Log(const CString& message);
    KVNCommandBuilder Builder() const { return KVNCommandBuilder(*m_pKVNData, *this); }

    // Label length, orientation and rotation given in this job so far, by
    // command id, in the order they were first given.
    std::vector<std::pair<int, CString>> m_LabelSettings;
    KVNData* m_pKVNData = nullptr;
    // Stands in when the parser was given no KVN family data.
    std::unique_ptr<KVNData> m_pOwnData;
};
