// again: prints each line of a text file with its number and the number of
// lines, reading the file twice through one stream. A model solution of
// exercise 2.
#include <fstream>
#include <iostream>
#include <string>

int main(int argc, char* argv[])
{
    // 1. One argument: the file's name.
    if (argc != 2) {
        std::cout << "Usage: again FILE" << std::endl;
        return 1;
    }

    // 2. Open the file; stop if it cannot be opened.
    std::ifstream in(argv[1]);
    if (!in.is_open()) {
        std::cout << "Cannot open file" << std::endl;
        return 1;
    }

    // 3. The first pass counts the lines.
    long total = 0;
    std::string line;
    while (std::getline(in, line)) {
        ++total;
    }
    if (in.bad()) {
        std::cout << "Cannot read file" << std::endl;
        return 1;
    }

    // 4. Back to the start. The first pass ended at the end of the file,
    //    which set eofbit and failbit. While failbit is set, seekg only clears
    //    eofbit and does not move, until clear() resets the state.
    in.clear();
    in.seekg(0);

    // 5. The second pass prints each line, with its number.
    long number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::cout << "line " << number << " of " << total << ": " << line << '\n';
    }

    // 6. It must have read the lines the first pass counted.
    if (in.bad() || number != total) {
        std::cout << "Cannot read file" << std::endl;
        return 1;
    }
    return std::cout.flush() ? 0 : 1;
}
