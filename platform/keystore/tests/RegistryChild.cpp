// The other process of the registry tests: saves values into a device folder
// as the other program would.
//   keystore_test_child DIR samples
//   keystore_test_child DIR set-int MAINKEY SECTION NAME N
//   keystore_test_child DIR set-many PREFIX COUNT
//   keystore_test_child DIR save-loop        (runs until killed)
#include "SampleValues.h"

#include "keystore/CRegistryManager.h"
#include "wince/CodePage.h"
#include "wince/DeviceFolder.h"

#include <cstdio>
#include <string>

namespace {

using namespace keystore_test;

CString Arg(const char* text)
{
    // Widens a command-line argument into the CString the manager's calls take.
    return CString(wince::Widen(text));
}

int WriteSamples()
{
    // Writes each sample under kSampleKey with an empty section, choosing the setter by the
    // variant's alternative; anything that is not int, double or string is taken as Bytes. Returns
    // 0 only if the one final save succeeds.
    CRegistryManager registry;
    registry.SetMainKey(kSampleKey);
    for (const Sample& sample : SampleValues()) {
        const CString name(sample.name);
        if (const int* n = std::get_if<int>(&sample.value)) {
            registry.SetRegistryInt(L"", name, *n);
        } else if (const double* d = std::get_if<double>(&sample.value)) {
            registry.SetRegistryDouble(L"", name, *d);
        } else if (const std::wstring* text = std::get_if<std::wstring>(&sample.value)) {
            registry.SetRegistryString(L"", name, text->c_str());
        } else {
            const auto& bytes = std::get<keystore::Bytes>(sample.value);
            registry.SetRegistryBytes(L"", name, bytes.data(), static_cast<DWORD>(bytes.size()));
        }
    }
    return registry.SaveRegistry() ? 0 : 1;
}

int SetMany(const CString& prefix, int count)
{
    // Saves after every value, so COUNT saves run, each adding one name such as PREFIX0, PREFIX1;
    // the first failed save ends the run with 1.
    CRegistryManager registry;
    registry.SetMainKey(L"Software\\TovraII\\Many");
    for (int i = 0; i < count; ++i) {
        CString name;
        name.Format(L"%s%d", prefix.GetString(), i);
        registry.SetRegistryInt(L"Values", name, i);
        if (!registry.SaveRegistry()) {
            return 1;
        }
    }
    return 0;
}

int SaveLoop()
{
    // Resumes from the stored counter, then writes payload and counter and saves without end,
    // ignoring failed saves; the function returns only when the process is killed.
    CRegistryManager registry;
    registry.SetMainKey(L"Software\\TovraII");
    for (int counter = registry.GetRegistryInt(L"Loop", L"Counter", 0);;) {
        ++counter;
        registry.SetRegistryString(L"Loop", L"Payload", LoopPayload(counter).c_str());
        registry.SetRegistryInt(L"Loop", L"Counter", counter);
        registry.SaveRegistry();
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s DIR COMMAND ...\n", argv[0]);
        return 2;
    }
    // The folder is set before any manager exists, so every read and write in this process goes
    // there.
    wince::SetDeviceFolder(argv[1]);
    const std::string command = argv[2];
    if (command == "samples") {
        return WriteSamples();
    }
    // set-int needs exactly four operands after the command; std::stoi throws on text that is no
    // number, which ends the process.
    if (command == "set-int" && argc == 7) {
        CRegistryManager registry;
        registry.SetMainKey(Arg(argv[3]));
        registry.SetRegistryInt(Arg(argv[4]), Arg(argv[5]), std::stoi(argv[6]));
        return registry.SaveRegistry() ? 0 : 1;
    }
    if (command == "set-many" && argc == 5) {
        return SetMany(Arg(argv[3]), std::stoi(argv[4]));
    }
    if (command == "save-loop") {
        return SaveLoop();
    }
    // An unknown command and a known one with the wrong operand count both end here with exit code
    // 2.
    std::fprintf(stderr, "unknown command %s\n", command.c_str());
    return 2;
}
