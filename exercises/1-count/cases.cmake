# count's cases: a name, the command, what the folder holds before, what the
# program prints, its status, and what it leaves (exercises/check.cmake).
case("a file of four lines, one of them blank"
     RUN count notes.txt
     GIVEN notes.txt TEXT "the quick\n\nbrown fox jumps\n  over   the dog\n"
     OUTPUT "lines: 4, words: 8\n"
     LEAVES notes.txt TEXT "the quick\n\nbrown fox jumps\n  over   the dog\n")
case("a last line with no line end, which counts too"
     RUN count notes.txt
     GIVEN notes.txt TEXT "one two\nthree"
     OUTPUT "lines: 2, words: 3\n")
case("an empty file"
     RUN count notes.txt
     GIVEN notes.txt TEXT ""
     OUTPUT "lines: 0, words: 0\n")
case("a file that is not there"
     RUN count notes.txt
     OUTPUT "Cannot open file\n" STATUS 1
     LEAVES notes.txt NOTHING)
case("no file named"
     RUN count
     OUTPUT "Usage: count FILE\n" STATUS 1)
