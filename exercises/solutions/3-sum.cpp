// sum: adds up the numbers of a text file; the first word that is not a
// number is reported with its line's number. A model solution of exercise 3.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

int main(int argc, char* argv[])
{
    // 1. One argument: the file's name.
    if (argc != 2) {
        std::cout << "Usage: sum FILE" << std::endl;
        return 1;
    }

    // 2. Open the file; stop if it cannot be opened.
    std::ifstream in(argv[1]);
    if (!in.is_open()) {
        std::cout << "Cannot open file" << std::endl;
        return 1;
    }

    // 3. Line by line, so that a word's line is known; word by word.
    long long sum = 0;
    long line_number = 0;
    std::string line;
    while (std::getline(in, line)) {
        ++line_number;
        std::istringstream words(line);
        std::string word;
        while (words >> word) {
            // A number is a word that >> reads whole: reading "12" meets the
            // end of the word, which sets eofbit; "12x" leaves the x unread.
            std::istringstream digits(word);
            long long value = 0;
            if (!(digits >> value) || !digits.eof()) {
                std::cout << "line " << line_number << ": not a number: " << word << std::endl;
                return 1;
            }
            sum += value;
        }
    }

    // 4. The loop stops at the end of the file, or at a read error.
    if (in.bad()) {
        std::cout << "Cannot read file" << std::endl;
        return 1;
    }
    std::cout << "sum: " << sum << std::endl;
    return 0;
}
