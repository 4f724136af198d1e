// numbered: copies a text file's lines, each after its number, and says on
// standard error why an open failed. Exercise 10: see README.md beside this
// file. As it stands it says that an open failed, but not why.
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

    // 2. Open both files. To do: say why an open failed.
    std::ifstream in(argv[1]);
    std::ofstream out(argv[2]);
    if (!in.is_open() || !out.is_open()) {
        std::cerr << "Cannot open a file" << std::endl;
        return 1;
    }

    // 3. Each line, after its number and a colon.
    std::string line;
    long number = 0;
    while (std::getline(in, line)) {
        ++number;
        out << number << ": " << line << '\n';
    }
    return 0;
}
