// count: how many lines and words the text file named on the command line
// holds. Exercise 1: see README.md beside this file.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

int main(int argc, char* argv[])
{
    // 1. One argument: the file's name.
    if (argc != 2) {
        std::cout << "Usage: count FILE" << std::endl;
        return 1;
    }

    // 2. Open the file; stop if it cannot be opened.
    std::ifstream in(argv[1]);
    if (!in.is_open()) {
        std::cout << "Cannot open file" << std::endl;
        return 1;
    }

    // 3. To do: count the lines, and the words of each line.
    long line_count = 0;
    long word_count = 0;

    std::cout << "lines: " << line_count << ", words: " << word_count << std::endl;
    return 0;
}
