// XKVNParser: turns the text of one XKVN job, the XML form of KVN, into label
// commands. The job is cut into tags; each tag is dispatched by the element
// names it holds and the blocks open at that point, its attribute values go
// to the family's KVNData, and commands are built when an element is read or
// its block closes. Problems are logged and reported to the session as
// script errors.
#pragma once

#include "CLanguageParserBase.h"
#include "DataSourceKind.h"
#include "KVNCommandBuilder.h"
#include "KVNData.h"
#include "LabelCommand.h"
#include "XKVNTag.h"

#include "mfc/CString.h"

#include <memory>

class XKVNParser : public CLanguageParserBase {
public:
    // Bits of the state word: the blocks open at the current tag.
    enum StateBit : UINT {
        XKVN_DOCUMENT = 0x01,
        XKVN_LABELS = 0x02,
        XKVN_LABEL = 0x04,
        XKVN_TEXT = 0x08,
        XKVN_TEXT_SIZING = 0x10,
        XKVN_DATA_SOURCE = 0x20,
        XKVN_BARCODE = 0x40,
        XKVN_DEFAULTS = 0x80,
    };

    // data is the family's label data, kept by the parser factory; every
    // job starts with its object attributes at their defaults.
    explicit XKVNParser(ScriptData* data);

    // Parses one whole job and appends its commands to out, which then owns
    // them. Always true: problems are reported among the commands.
    bool ParseData(unsigned char* buffer, int length, LabelCommandList* out) override;
    bool ParseData(const CString& text, LabelCommandList* out);

    // Runs the tags through the dispatcher into the parser's command list.
    bool parseCommandList(const XKVNTagList& tags);

    // Appends a script-error command (37) with the message and logs it.
    void ReportError(const CString& message);

    UINT GetState() const { return m_nState; }

protected:
    // Both passes over a document's bytes or text.
    template <class Document>
    bool ParseDocument(const Document& document, LabelCommandList* out);
    // One tag through the rules of the dispatcher: the document's blocks
    // first, then, inside a label, its objects.
    void DispatchTag(const XKVNTag& tag);
    bool DispatchStructure(const XKVNTag& tag);
    void DispatchObject(const XKVNTag& tag);
    // Opens the block when its parent is open; reports it when not.
    bool OpenOrReport(UINT parent, UINT bit, const wchar_t* misplaced);
    void CloseOrReport(UINT bit, const wchar_t* misplaced);
    // A data-source tag opens a data source, or closes the open one.
    bool OpenOrCloseDataSource(const XKVNTag& tag);
    // A tag inside a data source is its source.
    bool ReadSourceTag(const XKVNTag& tag);
    // Reports a block tag in the wrong place; closing tags close the blocks
    // still open inside their own. False drops the tag.
    bool CheckNesting(const XKVNTag& tag);
    // Reports the blocks still open when the job ends.
    void CheckAllClosed();

    // Label, printer settings and drawing elements.
    void ParseLabelCommand(const XKVNTag& tag);
    void ParseDefaultsValues(const XKVNTag& tag);
    void ParseDocumentUnits(const XKVNTag& tag);
    bool IsHotShape(const XKVNTag& tag);
    void ParseObjectParameters(const XKVNTag& tag);
    void ParseArrowCommand(const XKVNTag& tag);
    CString MapArrowTypetoAPI(const CString& type);
    void ParseLineCommand(const XKVNTag& tag);
    void ParseGraphic(const XKVNTag& tag);

    // Texts and bar codes with their sizing and data sources.
    void IsText(const XKVNTag& tag);
    void ParseTextparameters(const XKVNTag& tag);
    void ParseTextSizing(const XKVNTag& tag);
    void ParseDataSource(const XKVNTag& tag);
    void ParseBarCode(const XKVNTag& tag);
    void GenerateTextCommand(LabelCommand* cmd);
    void GenerateBarcodeCommand(LabelCommand* cmd);

    // Attribute reading. Each reports a name that stands without a quoted
    // value; the value is then empty.
    // The value of the attribute when the tag has it.
    bool GetValue(const XKVNTag& tag, const wchar_t* name, CString& value, bool keepCase = false);
    // Into the attribute when the tag has it; reported with missing when not.
    void ReadRequired(const XKVNTag& tag, const wchar_t* name, CString& into, const wchar_t* missing);
    // A number (a length, position, size or count): a value that is no
    // number is refused with a report, and into keeps its text.
    enum class NumberRead { ABSENT, REFUSED, TAKEN };
    NumberRead ReadNumber(const XKVNTag& tag, const wchar_t* name, CString& into);
    void ReadRequiredNumber(const XKVNTag& tag, const wchar_t* name, CString& into, const wchar_t* missing);
    // POSITION-X and POSITION-Y, then HEIGHT and WIDTH as the parts say,
    // each reported when missing from the kind of command ("shape", ...).
    enum FramePart : UINT { FRAME_HEIGHT = 0x1, FRAME_WIDTH = 0x2 };
    void ReadFrame(const XKVNTag& tag, const wchar_t* kind, UINT parts);
    // A flag: "T" for the value TRUE, "F" for any other; unchanged when the
    // tag does not have it.
    void ReadFlag(const XKVNTag& tag, const wchar_t* name, CString& into);

private:
    struct Block;
    static const Block kBlocks[];

    const Block* FindBlock(const CString& element) const;
    // A new command of the id at the end of the command list.
    LabelCommand& AddCommand(int id);
    void AddCommand(int id, const CString& param);
    void Log(const CString& message);
    KVNCommandBuilder Builder() const { return KVNCommandBuilder(*m_pKVNData, *this); }
    KVNData& Data() { return *m_pKVNData; }

    KVNData* m_pKVNData = nullptr;
    // Stands in when the parser was given no KVN family data.
    std::unique_ptr<KVNData> m_pOwnData;
    // Where the content of the open text or bar code comes from.
    DataSourceKind m_DataSourceKind = DATA_SOURCE_FIXED;
};
