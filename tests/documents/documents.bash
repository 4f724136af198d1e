# Read by the bash that cram starts for a document's transcripts (BASH_ENV,
# set by transcripts.py): first the document's own PATH line, run from the
# project's folder as its reader runs it; then the fresh folder gets the
# programs' sources, as the project's folder holds them, for the runs that
# build a program without CMake.
if [[ -n ${FILESTREAMS_PATH_LINE:-} ]]; then
  cd "$FILESTREAMS_SOURCE_DIR" || exit 1
  eval "$FILESTREAMS_PATH_LINE"
  cd "$OLDPWD" || exit 1
fi
if [[ -n ${FILESTREAMS_SOURCE_DIR:-} && ! -e linesio ]]; then
  ln -s "$FILESTREAMS_SOURCE_DIR/linesio" linesio
fi
unset BASH_ENV FILESTREAMS_SOURCE_DIR FILESTREAMS_PATH_LINE
