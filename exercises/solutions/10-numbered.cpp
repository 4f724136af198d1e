// numbered: copies a text file's lines, each after its number, and says on
// standard error why an open failed. A model solution of exercise 10.
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

int main(int argc, char* argv[])
{
    // 1. Two arguments: the file to read, and the file to write.
    if (argc != 3) {
        std::cerr << "Usage: numbered FROM TO" << std::endl;
        return 1;
    }

    // 2. Open the file to read. A failed open leaves its cause in errno,
    //    which the next library call may change: read it at once.
    errno = 0;
    std::ifstream in(argv[1]);
    if (!in.is_open()) {
        const int cause = errno;
        std::cerr << "Cannot open " << argv[1] << ": " << std::strerror(cause) << std::endl;
        return 1;
    }

    // 3. Only then the file to write, so that a failed first open creates
    //    nothing.
    errno = 0;
    std::ofstream out(argv[2]);
    if (!out.is_open()) {
        const int cause = errno;
        std::cerr << "Cannot create " << argv[2] << ": " << std::strerror(cause) << std::endl;
        return 1;
    }

    // 4. Each line, after its number and a colon.
    std::string line;
    long number = 0;
    while (std::getline(in, line)) {
        ++number;
        out << number << ": " << line << '\n';
    }

    // 5. The loop stops at the end of the file, or at a read error; the
    //    close writes out what the stream still holds.
    if (in.bad()) {
        std::cerr << "Cannot read " << argv[1] << std::endl;
        return 1;
    }
    out.close();
    if (!out) {
        std::cerr << "Cannot write " << argv[2] << std::endl;
        return 1;
    }
    return 0;
}
