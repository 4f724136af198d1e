// recordio's technique with no check at all: the same streams and the same
// calls, in the same order, and nothing that tests what they did. What
// recordio costs more than this is the cost of its checks.

#include <cstdint>
#include <fstream>
#include <iostream>

int main()
{
    struct employee {
        char name[40];
        std::int32_t emp_id;
    };
    employee emp1{"Kalde", 1022};
    std::ofstream out("demo3.txt", std::ios::out | std::ios::binary);
    out.write(reinterpret_cast<const char*>(&emp1), sizeof emp1);
    out.close();
    std::ifstream in("demo3.txt", std::ios::in | std::ios::binary);
    in.read(reinterpret_cast<char*>(&emp1), sizeof emp1);
    in.get();
    std::cout << emp1.name << std::endl;
    std::cout << emp1.emp_id;
    in.close();
    std::cout.flush();
    return 0;
}
