// update: changes the number of one employee record of a binary file, in
// place, and prints the record. A model solution of exercise 6.
#include <cstdint>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string_view>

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

    // 2. Open the file to read and write it: in | out neither creates nor
    //    empties it. Stop if it cannot be opened.
    std::fstream file(argv[1], std::ios::in | std::ios::out | std::ios::binary);
    if (!file.is_open()) {
        std::cout << "Cannot open file" << std::endl;
        return 1;
    }

    // 3. Read the record at its offset; there is none before the first, or
    //    where the file ends before a whole record.
    employee emp{};
    const std::streamoff offset = (std::streamoff{place} - 1) * std::streamoff{sizeof emp};
    if (place < 1 || !file.seekg(offset) || !file.read(reinterpret_cast<char*>(&emp), sizeof emp)) {
        std::cout << "No such record" << std::endl;
        return 1;
    }

    // 4. Write it back with its new number, at the same offset: seekp moves
    //    the stream back over the record it read.
    emp.emp_id = number;
    file.seekp(offset);
    file.write(reinterpret_cast<const char*>(&emp), sizeof emp);

    // 5. Close: a record that could not be written has left the stream failed.
    file.close();
    if (file.fail()) {
        std::cout << "Cannot write file" << std::endl;
        return 1;
    }
    const std::string_view name(emp.name, sizeof emp.name);
    std::cout << name.substr(0, name.find('\0')) << ' ' << emp.emp_id << std::endl;
    return 0;
}
