// wordio's technique with no check at all: the same streams and the same
// calls, in the same order, and nothing that tests what they did. What
// wordio costs more than this is the cost of its checks.

#include <fstream>
#include <iostream>
#include <string>

int main()
{
    std::ofstream out("demo3.txt", std::ios::out | std::ios::trunc);
    std::cout << "Enter a string" << std::endl;
    std::string str;
    std::cin >> str;
    std::fstream file("demo3.txt", std::ios::in | std::ios::out);
    for (const char c : str) {
        file.put(c);
    }
    file.seekg(0);
    char ch = 0;
    while (file.get(ch)) {
        std::cout << ch;
    }
    file.close();
    out.close();
    return 0;
}
