# update's cases: a name, the command, what the folder holds before, what
# the program prints, its status, and what it leaves (exercises/check.cmake).
case("record 2 of 3 given the number 10"
     RUN update staff.dat 2 10
     GIVEN staff.dat BYTES ../5-records/three.dat
     OUTPUT "Kalde 10\n"
     LEAVES staff.dat BYTES kalde-10.dat)
case("the same, run twice"
     RUN update staff.dat 2 10 RUNS 2
     GIVEN staff.dat BYTES ../5-records/three.dat
     OUTPUT "Kalde 10\n"
     LEAVES staff.dat BYTES kalde-10.dat)
case("no record 4 in a file of 3: the file kept"
     RUN update staff.dat 4 10
     GIVEN staff.dat BYTES ../5-records/three.dat
     OUTPUT "No such record\n" STATUS 1
     LEAVES staff.dat BYTES ../5-records/three.dat)
case("no record 0"
     RUN update staff.dat 0 10
     GIVEN staff.dat BYTES ../5-records/three.dat
     OUTPUT "No such record\n" STATUS 1
     LEAVES staff.dat BYTES ../5-records/three.dat)
case("a file that is not there: none made"
     RUN update staff.dat 2 10
     OUTPUT "Cannot open file\n" STATUS 1
     LEAVES staff.dat NOTHING)
case("a place that is not a number"
     RUN update staff.dat two 10
     GIVEN staff.dat BYTES ../5-records/three.dat
     OUTPUT "Usage: update FILE PLACE NUMBER\n" STATUS 1
     LEAVES staff.dat BYTES ../5-records/three.dat)
case("a file no write reaches (/dev/full): the close reports it"
     LINUX
     RUN update staff.dat 1 5
     GIVEN staff.dat LINK /dev/full
     OUTPUT "Cannot write file\n" STATUS 1)
