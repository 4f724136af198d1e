# again's cases: a name, the command, what the folder holds before, what the
# program prints, its status, and what it leaves (exercises/check.cmake).
case("a file of three lines"
     RUN again notes.txt
     GIVEN notes.txt TEXT "the quick\nbrown fox\njumps\n"
     OUTPUT "line 1 of 3: the quick\nline 2 of 3: brown fox\nline 3 of 3: jumps\n"
     LEAVES notes.txt TEXT "the quick\nbrown fox\njumps\n")
case("a last line with no line end"
     RUN again notes.txt
     GIVEN notes.txt TEXT "one\ntwo"
     OUTPUT "line 1 of 2: one\nline 2 of 2: two\n")
case("an empty file: nothing to print"
     RUN again notes.txt
     GIVEN notes.txt TEXT ""
     OUTPUT "")
case("a file that is not there"
     RUN again notes.txt
     OUTPUT "Cannot open file\n" STATUS 1
     LEAVES notes.txt NOTHING)
case("no file named"
     RUN again
     OUTPUT "Usage: again FILE\n" STATUS 1)
