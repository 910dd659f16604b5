// A DLL that is not part of Windows, for the sample program to import.
__declspec(dllexport) int SampleValue() { return 7; }
