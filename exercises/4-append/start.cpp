// append: adds three employee lines to the end of a text file, then reads
// the whole file back and prints it. Exercise 4: see README.md beside this
// file. As it stands it empties the file first, as linesio does.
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

    // 1. Create the file, or empty it if it exists.
    std::ofstream out("Test.txt", std::ios::out | std::ios::trunc);
    if (!out.is_open()) {
        std::cout << "File not opened" << std::endl;
        return 1;
    }

    // 2. Write the rows, and close: a row that could not be written has left
    //    the stream failed.
    for (const auto& [name, number] : rows) {
        out << name << number << '\n';
    }
    out.close();
    if (out.fail()) {
        std::cout << "File not written" << std::endl;
        return 1;
    }

    // 3. Read the file back: each row must be there, whole.
    std::ifstream in("Test.txt");
    if (!in.is_open()) {
        std::cout << "File not opened" << std::endl;
        return 1;
    }
    std::string line;
    for (const auto& [name, number] : rows) {
        if (!std::getline(in, line) || in.eof() || line != name + std::to_string(number)) {
            std::cout << "File not read" << std::endl;
            return 1;
        }
        std::cout << line << '\n';
    }

    // 4. And the file must end there.
    if (in.get() != std::ifstream::traits_type::eof() || in.bad()) {
        std::cout << "File not read" << std::endl;
        return 1;
    }
    return std::cout.flush() ? 0 : 1;
}
