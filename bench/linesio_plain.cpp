// linesio's technique with no check at all: the same streams and the same
// calls, in the same order, and nothing that tests what they did. What
// linesio costs more than this is the cost of its checks.

#include <array>
#include <fstream>
#include <iostream>
#include <utility>

int main()
{
    const std::pair<const char*, int> rows[] = {
        {"Orvi ", 45262},
        {"Kalde ", 45165},
        {"Dorvane ", 44500},
    };
    std::ofstream out("Test.txt", std::ios::out | std::ios::trunc);
    for (const auto& [name, number] : rows) {
        out << name << number << std::endl;
    }
    out.close();
    std::ifstream myfile("Test.txt");
    std::array<char, 16> line{}; // the longest row and its NUL
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        myfile.getline(line.data(), std::ssize(line));
        std::cout << line.data() << '\n';
    }
    myfile.get();
    myfile.close();
    std::cout.flush();
    return 0;
}
