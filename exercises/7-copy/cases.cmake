# copy's cases: a name, the command, what the folder holds before, what the
# program prints, its status, and what it leaves (exercises/check.cmake).
case("a file of CR LF, LF, a Ctrl-Z, a NUL and a lone CR, copied as it is"
     RUN copy mixed.dat copy.dat
     GIVEN mixed.dat BYTES mixed.dat
     OUTPUT ""
     LEAVES copy.dat BYTES mixed.dat
     LEAVES mixed.dat BYTES mixed.dat)
case("an empty file: an empty copy"
     RUN copy empty.txt copy.dat
     GIVEN empty.txt TEXT ""
     OUTPUT ""
     LEAVES copy.dat TEXT "")
case("a copy that was there is replaced"
     RUN copy mixed.dat copy.dat
     GIVEN mixed.dat BYTES mixed.dat
     GIVEN copy.dat TEXT "an older, longer copy that must go\n"
     OUTPUT ""
     LEAVES copy.dat BYTES mixed.dat)
case("a source that is not there: no copy made"
     RUN copy missing.dat copy.dat
     OUTPUT "Cannot open file\n" STATUS 1
     LEAVES copy.dat NOTHING)
case("a folder named as the copy: kept"
     RUN copy mixed.dat copy.dat
     GIVEN mixed.dat BYTES mixed.dat
     GIVEN copy.dat FOLDER
     OUTPUT "Cannot create file\n" STATUS 1
     LEAVES copy.dat FOLDER)
case("a copy no write reaches (/dev/full): reported"
     LINUX
     RUN copy mixed.dat copy.dat
     GIVEN mixed.dat BYTES mixed.dat
     GIVEN copy.dat LINK /dev/full
     OUTPUT "Cannot write file\n" STATUS 1)
case("one name only"
     RUN copy mixed.dat
     GIVEN mixed.dat BYTES mixed.dat
     OUTPUT "Usage: copy FROM TO\n" STATUS 1)
