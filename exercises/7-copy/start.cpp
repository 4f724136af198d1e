// copy: copies a file byte for byte, and reports a failed write. Exercise 7:
// see README.md beside this file. As it stands it copies in text mode, and
// trusts every write.
#include <fstream>
#include <iostream>

int main(int argc, char* argv[])
{
    // 1. Two arguments: the file to copy, and the copy's name.
    if (argc != 3) {
        std::cout << "Usage: copy FROM TO" << std::endl;
        return 1;
    }

    // 2. Open the source to read, and the copy to write.
    std::ifstream in(argv[1]);
    if (!in.is_open()) {
        std::cout << "Cannot open file" << std::endl;
        return 1;
    }
    std::ofstream out(argv[2]);

    // 3. The whole source, in one go.
    out << in.rdbuf();
    return 0;
}
