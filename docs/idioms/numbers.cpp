// numbers.cpp: numbers written with << and read back with >>
#include <fstream>
#include <iostream>

// Writes three integers parted by white space, then sums them until a read fails: 12 - 34 + 56
// gives 34.
int main()
{
    std::ofstream out("numbers.txt");
    out << 12 << ' ' << -34 << '\n' << 56 << '\n';
    out.close();
    std::ifstream in("numbers.txt");
    int number = 0;
    int sum = 0;
    while (in >> number) {
        sum += number;
    }
    // Any failed read ends the loop; eofbit is what tells the file's end from text that is no
    // number.
    if (!out || !in.eof()) {
        std::cout << "numbers.txt not written or not all numbers" << std::endl;
        return 1;
    }
    std::cout << "sum " << sum << '\n';
}
