// count: how many lines and words the text file named on the command line
// holds. A model solution of exercise 1.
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

    // 3. Each line, and each word of it: >> skips white space, then reads
    //    one word, and fails at the end of the line.
    long line_count = 0;
    long word_count = 0;
    std::string line;
    while (std::getline(in, line)) {
        ++line_count;
        std::istringstream words(line);
        std::string word;
        while (words >> word) {
            ++word_count;
        }
    }

    // 4. The loop stops at the end of the file, or at a read error.
    if (in.bad()) {
        std::cout << "Cannot read file" << std::endl;
        return 1;
    }
    std::cout << "lines: " << line_count << ", words: " << word_count << std::endl;
    return 0;
}
