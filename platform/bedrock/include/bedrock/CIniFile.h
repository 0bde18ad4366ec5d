// CIniFile: an ini file of the device folder ("[section]" lines and
// "key=value" lines), read and written through Windows CE paths. Sections and
// keys match without regard to case; a value in double quotes is given
// without them. UTF-16 (with its byte-order mark), UTF-8 and Windows-1252
// files are read, and saved back in the form they came in.
#pragma once

#include "mfc/CString.h"

#include <string>
#include <vector>

class CIniFile {
public:
    // A read-only reader never writes its file (SaveFile answers FALSE).
    explicit CIniFile(bool readOnly = false);
    explicit CIniFile(const CString& cePath, bool readOnly = false);
    virtual ~CIniFile();

    // Reads the file; a missing, unreadable or oversized one leaves the
    // reader empty and answers FALSE.
    BOOL LoadIniFile(const CString& cePath);
    void CurrentSection(const CString& section);
    CString CurrentSection() const;
    // The value of key in the current section (or the section given); empty
    // when absent.
    CString GetStringValue(const CString& key) const;
    CString GetStringValue(const CString& section, const CString& key) const;
    // Removes key from the current section; FALSE when it is not there.
    BOOL DeleteValue(const CString& key);
    // Writes the file back where it was read from.
    BOOL SaveFile();

protected:
    // The keys of a section in file order.
    std::vector<CString> KeysOf(const CString& section) const;

private:
    struct Line {
        std::wstring text; // the line as read, for lines other than values
        std::wstring key;  // empty for a section header, comment or stray line
        std::wstring value;
    };
    struct Section {
        std::wstring name;
        std::vector<Line> lines;
    };
    enum class Encoding { Ansi, Utf8, Utf8Bom, Utf16 };

    const Section* FindSection(const std::wstring& name) const;
    Section* FindSection(const std::wstring& name);
    void Parse(const std::wstring& text);

    bool m_readOnly;
    std::wstring m_path;
    std::wstring m_current;
    std::vector<Section> m_sections; // the first holds the lines before any header
    Encoding m_encoding = Encoding::Utf8;
};
