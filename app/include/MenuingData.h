// What a menu page hands the main window with a menuing message: a file path
// (codes 3 and 0x10 to 0x13) or a list of names (codes 0xB and 0xF). The page
// posts a heap object of exactly the data's size and gives up ownership; the
// main window takes it back once, which frees it. A fixed-size block would cut
// or overflow a long path from a USB stick.
#pragma once

#include <mfc/CString.h>
#include <mfc/CWnd.h>
#include <mfc/CArray.h>

#include <memory>

namespace menuing_data {

using NameList = CArray<CString, CString>;

// Posts `data` to `target`; when the post fails the data is freed here.
template <class T>
bool Post(CWnd* target, UINT message, WPARAM code, std::unique_ptr<T> data)
{
    if (target == nullptr || !target->PostMessage(message, code, reinterpret_cast<LPARAM>(data.get()))) {
        return false;
    }
    data.release();
    return true;
}

inline bool PostPath(CWnd* target, UINT message, WPARAM code, const CString& path)
{
    return Post(target, message, code, std::make_unique<CString>(path));
}

// The receiving side: the posted object, owned again (null for an lParam of 0).
template <class T>
std::unique_ptr<T> Take(LPARAM lParam)
{
    return std::unique_ptr<T>(reinterpret_cast<T*>(lParam));
}

inline std::unique_ptr<CString> TakePath(LPARAM lParam) { return Take<CString>(lParam); }
inline std::unique_ptr<NameList> TakeNameList(LPARAM lParam) { return Take<NameList>(lParam); }

} // namespace menuing_data
