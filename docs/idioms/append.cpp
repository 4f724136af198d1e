// append.cpp: a line added at the end of a file with std::ios::app
#include <fstream>
#include <iostream>

int main()
{
    std::ofstream out("log.txt", std::ios::app);
    out << "one more line\n";
    out.close();
    if (!out) {
        std::cout << "Cannot append to log.txt" << std::endl;
        return 1;
    }
}
