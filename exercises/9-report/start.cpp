// report: a file's lines NAME QUANTITY PRICE printed as a table in columns,
// with each line's total and the sum. Exercise 9: see README.md beside this
// file. As it stands it prints each line's words with a space between.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

int main(int argc, char* argv[])
{
    // 1. One argument: the file's name.
    if (argc != 2) {
        std::cerr << "Usage: report FILE" << std::endl;
        return 1;
    }

    // 2. Open the file; stop if it cannot be opened.
    std::ifstream in(argv[1]);
    if (!in.is_open()) {
        std::cerr << "Cannot open file" << std::endl;
        return 1;
    }

    // 3. The heading. To do: in columns.
    std::cout << "item qty price total\n";

    // 4. Each line. To do: in columns, two decimals, and a bad line stops
    //    the report.
    std::string line;
    double sum = 0;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string name;
        int quantity = 0;
        double price = 0;
        words >> name >> quantity >> price;
        sum += quantity * price;
        std::cout << name << ' ' << quantity << ' ' << price << ' ' << quantity * price << '\n';
    }

    // 5. The sum.
    std::cout << "total " << sum << std::endl;
    return 0;
}
