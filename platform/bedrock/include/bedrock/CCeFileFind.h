// CCeFileFind: walks the files and folders that match a pattern of a folder
// of the device folder ("\SD\Store\Fonts\*.ttf"); DeleteDirectory removes a
// folder with everything in it.
#pragma once

#include "mfc/CString.h"
#include "wince/Files.h"

class CCeFileFind {
public:
    CCeFileFind() = default;
    ~CCeFileFind();
    CCeFileFind(const CCeFileFind&) = delete;
    CCeFileFind& operator=(const CCeFileFind&) = delete;

    // Starts a search; FALSE when nothing matches.
    BOOL FindFile(LPCTSTR pattern = L"*.*");
    // Moves to the next match (call it once before reading the first);
    // FALSE when the match it moved to is the last one.
    BOOL FindNextFile();
    CString GetFileName() const;
    CString GetFilePath() const;
    BOOL IsDirectory() const;
    void Close();

    // Removes the folder and everything in it; FALSE when something stays.
    static BOOL DeleteDirectory(const CString& path);

private:
    HANDLE m_find = INVALID_HANDLE_VALUE;
    CString m_folder;
    WIN32_FIND_DATA m_next{};
    WIN32_FIND_DATA m_current{};
    bool m_hasNext = false;
};
