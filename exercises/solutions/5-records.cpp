// records: prints each employee record of a binary file, however many it
// holds, and their count. A model solution of exercise 5.
#include <cstdint>
#include <fstream>
#include <iostream>
#include <string_view>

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

    // 3. Read whole records until one cannot be read. A read that meets the
    //    end of the file sets eofbit and failbit; gcount() says how many
    //    bytes it got. The name ends at its NUL, or after 40 characters.
    employee emp{};
    long count = 0;
    while (in.read(reinterpret_cast<char*>(&emp), sizeof emp)) {
        ++count;
        const std::string_view name(emp.name, sizeof emp.name);
        std::cout << name.substr(0, name.find('\0')) << ' ' << emp.emp_id << '\n';
    }

    // 4. The file must end after a whole record, with no read error.
    if (in.bad()) {
        std::cout << "Cannot read file" << std::endl;
        return 1;
    }
    if (in.gcount() != 0) {
        std::cout << "File ends in a short record" << std::endl;
        return 1;
    }
    std::cout << "records: " << count << std::endl;
    return 0;
}
