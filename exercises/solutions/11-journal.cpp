// journal: writes the lines typed on standard input to a file, up to a line
// of a dot alone or the end of the input. A model solution of exercise 11.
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

    // 2. Create the file first: nobody should type for a file that cannot
    //    be written.
    std::ofstream out(argv[1]);
    if (!out.is_open()) {
        std::cerr << "Cannot create file" << std::endl;
        return 1;
    }

    // 3. Each typed line, spaces and all, until a line "." or the end of
    //    the input (Ctrl-D on Linux and macOS, Ctrl-Z then Enter on
    //    Windows). A last line with no line end is a line too.
    std::cout << "Type lines; a line of . alone ends them." << std::endl;
    std::string line;
    long count = 0;
    while (std::getline(std::cin, line) && line != ".") {
        out << line << '\n';
        ++count;
    }

    // 4. The close writes out what the stream still holds.
    out.close();
    if (!out) {
        std::cerr << "Cannot write file" << std::endl;
        return 1;
    }
    std::cout << "lines saved: " << count << std::endl;
    return 0;
}
