# Writes OUTPUT: a C++ source holding the autoplay scripts (SCRIPTS, a list of
# files, played in name order) so `cradlekin --autoplay` needs no files.
list(SORT SCRIPTS)
set(body "")
foreach(script IN LISTS SCRIPTS)
  file(READ "${script}" text)
  get_filename_component(name "${script}" NAME)
  string(APPEND body "    {\"${name}\", R\"CRADLEKIN_SCRIPT(${text})CRADLEKIN_SCRIPT\"},\n")
endforeach()
file(WRITE "${OUTPUT}.tmp" "// Generated from tests/scripts/autoplay_*.txt; do not edit.
#include \"desktop/harness/Autoplay.h\"

namespace harness {
const std::vector<AutoplayPart>& autoplayParts() {
    static const std::vector<AutoplayPart> parts = {
${body}    };
    return parts;
}
}  // namespace harness
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
