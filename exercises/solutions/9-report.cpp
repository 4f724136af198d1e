// report: a file's lines NAME QUANTITY PRICE printed as a table in columns,
// with each line's total and the sum. A model solution of exercise 9.
#include <fstream>
#include <iomanip>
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

    // 3. The heading. setw sets the width of the next item alone; left and
    //    right, fixed and setprecision stay until changed.
    std::cout << std::left << std::setw(12) << "item" << std::right << std::setw(5) << "qty"
              << std::setw(10) << "price" << std::setw(10) << "total" << '\n';
    std::cout << std::fixed << std::setprecision(2);

    // 4. Each line: a name, an int and a number, and nothing after them.
    std::string line;
    long number = 0;
    double sum = 0;
    while (std::getline(in, line)) {
        ++number;
        std::istringstream words(line);
        std::string name;
        int quantity = 0;
        double price = 0;
        std::string extra;
        if (!(words >> name >> quantity >> price) || words >> extra) {
            std::cerr << "Bad line " << number << std::endl;
            return 1;
        }
        const double total = quantity * price;
        sum += total;
        std::cout << std::left << std::setw(12) << name << std::right << std::setw(5) << quantity
                  << std::setw(10) << price << std::setw(10) << total << '\n';
    }

    // 5. The loop stops at the end of the file, or at a read error.
    if (in.bad()) {
        std::cerr << "Cannot read file" << std::endl;
        return 1;
    }
    std::cout << std::left << std::setw(27) << "total" << std::right << std::setw(10) << sum
              << std::endl;
    return 0;
}
