// staff: reads a file of rows NAME,ID,CITY into a vector of records, then
// prints them. A model solution of exercise 8.
#include <algorithm>
#include <fstream>
#include <iostream>
#include <sstream>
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

    // 3. Each line, counted from 1, blank ones too. A row is three fields
    //    between two commas: getline with ',' stops at each, and the last
    //    field runs to the end of the line. The ID must be an int that >>
    //    reads whole, with nothing after it.
    std::vector<member> rows;
    std::string line;
    long number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty()) {
            continue;
        }
        member row;
        std::string id;
        std::istringstream fields(line);
        std::getline(fields, row.name, ',');
        std::getline(fields, id, ',');
        std::getline(fields, row.city);
        std::istringstream id_in(id);
        char extra = 0;
        if (std::count(line.begin(), line.end(), ',') != 2 || row.name.empty() ||
            row.city.empty() || !(id_in >> row.id) || id_in >> extra) {
            std::cerr << "Bad row at line " << number << std::endl;
            return 1;
        }
        rows.push_back(row);
    }

    // 4. The loop stops at the end of the file, or at a read error.
    if (in.bad()) {
        std::cerr << "Cannot read file" << std::endl;
        return 1;
    }

    // 5. Only now, every row read and sound: the rows, then how many.
    for (const member& row : rows) {
        std::cout << row.id << ' ' << row.name << " (" << row.city << ")\n";
    }
    std::cout << "rows: " << rows.size() << std::endl;
    return 0;
}
