// staff: reads a file of rows NAME,ID,CITY into a vector of records, then
// prints them. Exercise 8: see README.md beside this file. As it stands it
// reads each line whole, and trusts it.
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

struct member {
    std::string name;
    int id = 0;
    std::string city;
};

int main(int argc, char* argv[])
{
    // 1. One argument: the file's name.
    if (argc != 2) {
        std::cerr << "Usage: staff FILE" << std::endl;
        return 1;
    }

    // 2. Open the file; stop if it cannot be opened.
    std::ifstream in(argv[1]);
    if (!in.is_open()) {
        std::cerr << "Cannot open file" << std::endl;
        return 1;
    }

    // 3. To do: split each line at its commas into a member, and stop at a
    //    bad row with its line number.
    std::vector<member> rows;
    std::string line;
    while (std::getline(in, line)) {
        member row;
        row.name = line;
        rows.push_back(row);
    }

    // 4. The rows, then how many.
    for (const member& row : rows) {
        std::cout << row.id << ' ' << row.name << " (" << row.city << ")\n";
    }
    std::cout << "rows: " << rows.size() << std::endl;
    return 0;
}
