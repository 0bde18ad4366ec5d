// A library for the LoadLibrary tests.
extern "C" int TestLibraryAnswer()
{
    return 42;
}
