// copy: copies a file byte for byte, and reports a failed write. A model
// solution of exercise 7.
#include <fstream>
#include <iostream>

int main(int argc, char* argv[])
{
    // 1. Two arguments: the file to copy, and the copy's name.
    if (argc != 3) {
        std::cout << "Usage: copy FROM TO" << std::endl;
        return 1;
    }

    // 2. Open both in binary mode, so that no byte is changed on the way:
    //    the source to read; the copy to write, created or emptied.
    std::ifstream in(argv[1], std::ios::in | std::ios::binary);
    if (!in.is_open()) {
        std::cout << "Cannot open file" << std::endl;
        return 1;
    }
    std::ofstream out(argv[2], std::ios::out | std::ios::trunc | std::ios::binary);
    if (!out.is_open()) {
        std::cout << "Cannot create file" << std::endl;
        return 1;
    }

    // 3. Every byte, one at a time, until the read fails.
    char ch = 0;
    while (in.get(ch)) {
        out.put(ch);
    }

    // 4. The read must have stopped at the end of the file, not at a read
    //    error (which libc++ reports as the end of the file for some, such
    //    as a folder's), and the close, which writes out what the stream
    //    still holds, must succeed.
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
