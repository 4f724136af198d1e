# Read by the bash that cram starts for README.md's transcripts (BASH_ENV):
# its fresh folder gets the programs' sources, as the project's folder holds
# them, for the run that builds a program without CMake.
if [[ -n ${FILESTREAMS_SOURCE_DIR:-} && ! -e linesio ]]; then
  ln -s "$FILESTREAMS_SOURCE_DIR/linesio" linesio
fi
unset BASH_ENV FILESTREAMS_SOURCE_DIR
