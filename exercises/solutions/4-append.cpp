// append: adds three employee lines to the end of a text file, then reads
// the whole file back and prints it, checking that the lines it added are
// there. A model solution of exercise 4.
#include <fstream>
#include <iostream>
#include <string>
#include <utility>

int main()
{
    const std::pair<const char*, int> rows[] = {
        {"Orvi ", 45262},
        {"Kalde ", 45165},
        {"Dorvane ", 44500},
    };

    // 1. Open the file to add to its end (app), creating it if it is not
    //    there; nothing is written yet.
    std::ofstream out("Test.txt", std::ios::out | std::ios::app);
    if (!out.is_open()) {
        std::cout << "File not opened" << std::endl;
        return 1;
    }

    // 2. Count the lines already there, and see that the last one ends with
    //    a line end: a row added after one that does not would join it.
    std::ifstream before("Test.txt");
    long old_lines = 0;
    char last = '\n';
    char ch = 0;
    while (before.get(ch)) {
        last = ch;
        if (ch == '\n') {
            ++old_lines;
        }
    }
    if (before.bad()) {
        std::cout << "File not read" << std::endl;
        return 1;
    }
    if (last != '\n') {
        std::cout << "Test.txt does not end with a line end" << std::endl;
        return 1;
    }
    before.close();

    // 3. Add the rows, and close: a row that could not be written has left
    //    the stream failed.
    for (const auto& [name, number] : rows) {
        out << name << number << '\n';
    }
    out.close();
    if (out.fail()) {
        std::cout << "File not written" << std::endl;
        return 1;
    }

    // 4. Read the file back: past the old lines, which are printed as they
    //    are, then the rows, each of which must be there, whole.
    std::ifstream in("Test.txt");
    if (!in.is_open()) {
        std::cout << "File not opened" << std::endl;
        return 1;
    }
    std::string line;
    for (long i = 0; i < old_lines; ++i) {
        if (!std::getline(in, line)) {
            std::cout << "File not read" << std::endl;
            return 1;
        }
        std::cout << line << '\n';
    }
    for (const auto& [name, number] : rows) {
        if (!std::getline(in, line) || in.eof() || line != name + std::to_string(number)) {
            std::cout << "File not read" << std::endl;
            return 1;
        }
        std::cout << line << '\n';
    }

    // 5. And the file must end there.
    if (in.get() != std::ifstream::traits_type::eof() || in.bad()) {
        std::cout << "File not read" << std::endl;
        return 1;
    }
    return std::cout.flush() ? 0 : 1;
}
