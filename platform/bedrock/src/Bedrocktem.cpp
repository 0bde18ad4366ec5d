/*
 * Answers path and platform questions: existence checks read the attributes of the path with one
 * trailing backslash dropped, the Velnor flags come from the printer model, and language libraries
 * are swapped by freeing the held module before loading the next.
 */
#include "bedrock/Bedrocktem.h"

#include "bedrock/PrinterModel.h"
#include "mfc/Resources.h"
#include "wince/Files.h"

namespace {

CString WithoutTrailingSlash(CString path)
{
    // A length above one keeps the root: "\Store\" becomes "\Store", but "\" stays "\".
    if (path.GetLength() > 1 && path[path.GetLength() - 1] == L'\\') {
        path.Truncate(path.GetLength() - 1);
    }
    return path;
}

DWORD Attributes(const CString& path)
{
    return GetFileAttributes(WithoutTrailingSlash(path));
}

} // namespace

bool Bedrocktem::DirExists(const CString& path)
{
    const DWORD attributes = Attributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool Bedrocktem::FileExists(const CString& path)
{
    const DWORD attributes = Attributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

CString Bedrocktem::GetProgramDir()
{
    return L"\\Windows";
}

CString Bedrocktem::SystemPathName(const CString& path)
{
    // "Store" becomes "\Store", and an empty path becomes "\".
    if (path.IsEmpty() || path[0] != L'\\') {
        return L"\\" + path;
    }
    return path;
}

bool Bedrocktem::LoadLanguageDll(const CString& prefix, const CString& name, HMODULE& module)
{
    if (module) {
        AfxFreeLibrary(module);
        // Cleared first, so a failed load leaves module null rather than a freed handle.
        module = nullptr;
    }
    module = AfxLoadLibrary(prefix + name);
    return module != nullptr;
}

bool Bedrocktem::IsVelnorFileSystem()
{
    return bedrock::Model().velnorFileSystem;
}

bool Bedrocktem::IsVelnorRegistry()
{
    return bedrock::Model().velnorRegistry;
}

bool Bedrocktem::IsVelnorSleepSettings()
{
    return bedrock::Model().velnorSleepSettings;
}
