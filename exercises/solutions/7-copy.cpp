// copy: copies a file byte for byte, and reports a failed write. A model
// solution of exercise 7.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <system_error>

int main(int argc, char* argv[])
{
    // 1. Two arguments: the file to copy, and the copy's name.
    if (argc != 3) {
        std::cout << "Usage: copy FROM TO" << std::endl;
        return 1;
    }

    // 2. Open the source in binary mode, so that no byte is changed on the
    //    way. A folder is no source, although libstdc++ and libc++ open one:
    //    libc++ then reads it as an empty file.
    std::error_code error;
    std::ifstream in(argv[1], std::ios::in | std::ios::binary);
    if (!in.is_open() || std::filesystem::is_directory(argv[1], error)) {
        std::cout << "Cannot open file" << std::endl;
        return 1;
    }

    // 3. The copy must be another file: opening it empties it, and a copy
    //    onto the source, by its own name or through a link, would lose it.
    //    (equivalent is false, with an error, where the copy is not there.)
    if (std::filesystem::equivalent(argv[1], argv[2], error)) {
        std::cout << "Cannot copy a file onto itself" << std::endl;
        return 1;
    }

    // 4. Open the copy to write, in binary mode, created or emptied.
    std::ofstream out(argv[2], std::ios::out | std::ios::trunc | std::ios::binary);
    if (!out.is_open()) {
        std::cout << "Cannot create file" << std::endl;
        return 1;
    }

    // 5. Every byte, one at a time, until the read fails.
    char ch = 0;
    while (in.get(ch)) {
        out.put(ch);
    }

    // 6. The read must have stopped at the end of the file, not at a read
    //    error (which libc++ reports as the end of the file, a folder's and
    //    an I/O error's alike, so that there bad() sees none), and the
    //    close, which writes out what the stream still holds, must succeed.
    if (in.bad()) {
        std::cout << "Cannot read file" << std::endl;
        return 1;
    }
    out.close();
    if (out.fail()) {
        std::cout << "Cannot write file" << std::endl;
        return 1;
    }
    return 0;
}
