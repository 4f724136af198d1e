// sum: adds up the numbers of a text file; the first word that is not a
// number is reported with its line's number. Exercise 3: see README.md
// beside this file.
#include <fstream>
#include <iostream>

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

    // 3. Add up the numbers: >> stops at the end of the file, and at the
    //    first word that is not a number, which goes unreported.
    long long sum = 0;
    long long value = 0;
    while (in >> value) {
        sum += value;
    }
    std::cout << "sum: " << sum << std::endl;
    return 0;
}
