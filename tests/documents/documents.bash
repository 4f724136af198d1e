# Read by the bash that cram starts for README.md's transcripts (BASH_ENV):
# its fresh folder gets the programs' sources, as the project's folder holds
# them, for the run that builds a program without CMake.
if [[ -n ${FILESTREAMS_SOURCE_DIR:-} && ! -e linesio ]]; then
  ln -s "$FILESTREAMS_SOURCE_DIR/linesio" linesio
fi
# A document that opens its runs with a PATH line the reader copies
# (FILESTREAMS_DOCUMENT): that line, run from the project's folder
# (FILESTREAMS_PROJECT) with this build's folder (FILESTREAMS_BUILD, from
# there) in place of build/default's.
if [[ -n ${FILESTREAMS_DOCUMENT:-} ]]; then
  path_line=$(grep -m 1 -x 'export PATH="\$PWD/build/default/[a-z-]*:\$PATH"' "$FILESTREAMS_DOCUMENT")
  cd "$FILESTREAMS_PROJECT" && eval "${path_line/build\/default/$FILESTREAMS_BUILD}" && cd - >/dev/null
  unset path_line
fi
unset BASH_ENV FILESTREAMS_SOURCE_DIR FILESTREAMS_DOCUMENT FILESTREAMS_PROJECT FILESTREAMS_BUILD
