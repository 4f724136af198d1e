# sum's cases: a name, the command, what the folder holds before, what the
# program prints, its status, and what it leaves (exercises/check.cmake).
case("numbers on two lines"
     RUN sum numbers.txt
     GIVEN numbers.txt TEXT "10 20\n30\n"
     OUTPUT "sum: 60\n"
     LEAVES numbers.txt TEXT "10 20\n30\n")
case("a negative number, a blank line, spaces"
     RUN sum numbers.txt
     GIVEN numbers.txt TEXT "-5\n\n  7   8"
     OUTPUT "sum: 10\n")
case("a word that is not a number, on line 2"
     RUN sum numbers.txt
     GIVEN numbers.txt TEXT "10\n20 abc 5\n"
     OUTPUT "line 2: not a number: abc\n" STATUS 1)
case("a number with letters after it, on line 3"
     RUN sum numbers.txt
     GIVEN numbers.txt TEXT "1\n2\n12x 4\n"
     OUTPUT "line 3: not a number: 12x\n" STATUS 1)
case("an empty file"
     RUN sum numbers.txt
     GIVEN numbers.txt TEXT ""
     OUTPUT "sum: 0\n")
case("a file that is not there"
     RUN sum numbers.txt
     OUTPUT "Cannot open file\n" STATUS 1
     LEAVES numbers.txt NOTHING)
case("no file named"
     RUN sum
     OUTPUT "Usage: sum FILE\n" STATUS 1)
