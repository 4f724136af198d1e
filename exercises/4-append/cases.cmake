# append's cases: a name, the command, what the folder holds before, what
# the program prints, its status, and what it leaves (exercises/check.cmake).
case("no Test.txt yet"
     RUN append
     OUTPUT "Orvi 45262\nKalde 45165\nDorvane 44500\n"
     LEAVES Test.txt TEXT "Orvi 45262\nKalde 45165\nDorvane 44500\n")
case("a second run: six lines"
     RUN append RUNS 2
     OUTPUT "Orvi 45262\nKalde 45165\nDorvane 44500\nOrvi 45262\nKalde 45165\nDorvane 44500\n"
     LEAVES Test.txt TEXT "Orvi 45262\nKalde 45165\nDorvane 44500\nOrvi 45262\nKalde 45165\nDorvane 44500\n")
case("a line of another's, kept"
     RUN append
     GIVEN Test.txt TEXT "Ann Lee 10\n"
     OUTPUT "Ann Lee 10\nOrvi 45262\nKalde 45165\nDorvane 44500\n"
     LEAVES Test.txt TEXT "Ann Lee 10\nOrvi 45262\nKalde 45165\nDorvane 44500\n")
case("a last line with no line end: not joined"
     RUN append
     GIVEN Test.txt TEXT "Ann Lee 10"
     OUTPUT "Test.txt does not end with a line end\n" STATUS 1
     LEAVES Test.txt TEXT "Ann Lee 10")
case("a folder named Test.txt"
     RUN append
     GIVEN Test.txt FOLDER
     OUTPUT "File not opened\n" STATUS 1
     LEAVES Test.txt FOLDER)
case("Test.txt a link to /dev/null, which keeps nothing: the check sees it"
     LINUX
     RUN append
     GIVEN Test.txt LINK /dev/null
     OUTPUT "File not read\n" STATUS 1)
