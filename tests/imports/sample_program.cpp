// A program that imports a DLL of its own, which the imports check must refuse.
__declspec(dllimport) int SampleValue();

int main() { return SampleValue() == 7 ? 0 : 1; }
