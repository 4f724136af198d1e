// Holds a file open without sharing, as a Windows program can, until its
// standard input ends: hold PATH; hold PATH writes shares it with writers
// alone, so that another program may write it but not read it. Says "held"
// once it holds it. Built for Windows alone, for the surroundings of a file
// that another process holds.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    const bool writes = argc == 3 && std::strcmp(argv[2], "writes") == 0;
    if (argc != 2 && !writes) {
        return 2;
    }
    HANDLE file = CreateFileA(argv[1], GENERIC_READ | GENERIC_WRITE, writes ? FILE_SHARE_WRITE : 0,
                              nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return 1;
    }
    std::puts("held");
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    CloseHandle(file);
    return 0;
}
