// The surroundings every program meets, in one table over the three
// programs: its file a directory or a link to a Unix device, standard input
// closed or a directory, standard output closed or full. Each program's
// expected result comes from its description (programs.hpp); each program's
// table of cases (cases.hpp) runs them, as Surroundings/PROGRAM.RunsAsTheRowSays/ROW.
#pragma once

#include "harness/cases.hpp"
#include "harness/programs.hpp"

#include <vector>

namespace harness {

std::vector<Case> surroundings(const Program& program);

} // namespace harness
