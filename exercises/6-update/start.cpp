// update: changes the number of one employee record of a binary file, in
// place, and prints the record. Exercise 6: see README.md beside this file.
// As it stands it opens the file with the wrong mode.
#include <cstdint>
#include <fstream>
#include <iostream>
#include <sstream>

struct employee {
    char name[40]; // NUL-terminated, unless all 40 characters are the name
    std::int32_t emp_id;
};

int main(int argc, char* argv[])
{
    // 1. Three arguments: the file, the record's place (1 is the first) and
    //    its new number, each read whole.
    int place = 0;
    std::int32_t number = 0;
    std::istringstream place_word(argc == 4 ? argv[2] : "");
    std::istringstream number_word(argc == 4 ? argv[3] : "");
    if (!(place_word >> place) || !place_word.eof() || !(number_word >> number) ||
        !number_word.eof()) {
        std::cout << "Usage: update FILE PLACE NUMBER" << std::endl;
        return 1;
    }

    // 2. Open the file to write it.
    std::fstream file(argv[1], std::ios::out | std::ios::binary);
    if (!file.is_open()) {
        std::cout << "Cannot open file" << std::endl;
        return 1;
    }

    // 3. To do: read the record at its offset, change its number, write it
    //    back in its place, and print it.
    const std::streamoff offset = (std::streamoff{place} - 1) * std::streamoff{sizeof(employee)};
    std::cout << "offset " << offset << ", number " << number << std::endl;
    return 0;
}
