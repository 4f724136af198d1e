# records' cases: a name, the command, what the folder holds before, what
# the program prints, its status, and what it leaves (exercises/check.cmake).
case("three records"
     RUN records staff.dat
     GIVEN staff.dat BYTES three.dat
     OUTPUT "Orvi 45262\nKalde 45165\nDorvane 44500\nrecords: 3\n"
     LEAVES staff.dat BYTES three.dat)
case("a name of all 40 characters, with no NUL after it"
     RUN records staff.dat
     GIVEN staff.dat BYTES long.dat
     OUTPUT "Maximiliana Wilhelmina Cornelia van Oord 2573\nrecords: 1\n")
case("an empty file"
     RUN records staff.dat
     GIVEN staff.dat TEXT ""
     OUTPUT "records: 0\n")
case("two records, then 20 bytes of a third"
     RUN records staff.dat
     GIVEN staff.dat BYTES short.dat
     OUTPUT "Orvi 45262\nKalde 45165\nFile ends in a short record\n" STATUS 1
     LEAVES staff.dat BYTES short.dat)
case("a file that is not there"
     RUN records staff.dat
     OUTPUT "Cannot open file\n" STATUS 1
     LEAVES staff.dat NOTHING)
case("no file named"
     RUN records
     OUTPUT "Usage: records FILE\n" STATUS 1)
