// journal: writes the lines typed on standard input to a file, up to a line
// of a dot alone or the end of the input. Exercise 11: see README.md beside
// this file. As it stands it keeps one word.
#include <fstream>
#include <iostream>
#include <string>

int main(int argc, char* argv[])
{
    // 1. One argument: the file's name.
    if (argc != 2) {
        std::cerr << "Usage: journal FILE" << std::endl;
        return 1;
    }

    // 2. Create the file first.
    std::ofstream out(argv[1]);
    if (!out.is_open()) {
        std::cerr << "Cannot create file" << std::endl;
        return 1;
    }

    // 3. To do: every typed line, up to a line "." or the end of the input.
    std::cout << "Type lines; a line of . alone ends them." << std::endl;
    std::string word;
    long count = 0;
    if (std::cin >> word) {
        out << word << '\n';
        ++count;
    }

    // 4. To do: check that the file was written.
    std::cout << "lines saved: " << count << std::endl;
    return 0;
}
