// records: prints each employee record of a binary file, however many it
// holds, and their count. Exercise 5: see README.md beside this file. As it
// stands it reads one record, and trusts it.
#include <cstdint>
#include <fstream>
#include <iostream>

struct employee {
    char name[40]; // NUL-terminated, unless all 40 characters are the name
    std::int32_t emp_id;
};

int main(int argc, char* argv[])
{
    // 1. One argument: the file's name.
    if (argc != 2) {
        std::cout << "Usage: records FILE" << std::endl;
        return 1;
    }

    // 2. Open the file in binary mode; stop if it cannot be opened.
    std::ifstream in(argv[1], std::ios::in | std::ios::binary);
    if (!in.is_open()) {
        std::cout << "Cannot open file" << std::endl;
        return 1;
    }

    // 3. Read a record, and print it.
    employee emp{};
    in.read(reinterpret_cast<char*>(&emp), sizeof emp);
    std::cout << emp.name << ' ' << emp.emp_id << '\n';
    return 0;
}
