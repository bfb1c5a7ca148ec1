# The layers, held by the build (docs/architecture.md):
#
#   desktop/  android/       the hosts
#   desktop/harness          drives the game for tests, tools and the hosts
#   examples/                the engine's demo, on the core alone
#   game/                    the game library
#   engine/backends/<name>   one library per platform service implementation
#   engine/                  the core: scene graph, clock, actions, events,
#                            layouts, particles, drawing into memory, services
#
# Each library exposes only its own include root: a folder in the build tree
# whose links show that layer's sources and nothing else, so an include that
# goes the wrong way does not compile. Targets that must not see a platform
# find poisoned stand-ins of its headers first on their include path.

set(CRADLEKIN_INCLUDE_ROOTS ${PROJECT_BINARY_DIR}/include)
set(CRADLEKIN_NO_PLATFORM ${PROJECT_SOURCE_DIR}/cmake/no-platform)
set(CRADLEKIN_NO_PHYSICS_LIBRARY ${PROJECT_SOURCE_DIR}/cmake/no-physics-library)

# cradlekin_include_root(NAME LINK SOURCE [LINK SOURCE ...]): the include root
# NAME holds LINK (a path relative to the root) pointing at SOURCE, and no
# other link: one a folder left behind when it moved to another library is
# removed, so an older build tree does not go on seeing it.
function(cradlekin_include_root name)
  set(root ${CRADLEKIN_INCLUDE_ROOTS}/${name})
  set(pairs ${ARGN})
  set(wanted)
  while(pairs)
    list(POP_FRONT pairs link source)
    list(APPEND wanted ${root}/${link})
    get_filename_component(parent ${root}/${link} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    if(NOT IS_SYMLINK ${root}/${link})
      file(CREATE_LINK ${source} ${root}/${link} SYMBOLIC)
    endif()
  endwhile()
  file(GLOB_RECURSE present LIST_DIRECTORIES true ${root}/*)
  foreach(entry ${present})
    if(IS_SYMLINK ${entry} AND NOT entry IN_LIST wanted)
      file(REMOVE ${entry})
    endif()
  endforeach()
endfunction()

# Puts the poisoned platform headers (SDL, curl, JNI) first on a target's
# include path; with PHYSICS the physics library's too.
function(cradlekin_without_platform target)
  cmake_parse_arguments(arg "PHYSICS" "" "" ${ARGN})
  target_include_directories(${target} BEFORE PRIVATE ${CRADLEKIN_NO_PLATFORM})
  if(arg_PHYSICS)
    target_include_directories(${target} BEFORE PRIVATE ${CRADLEKIN_NO_PHYSICS_LIBRARY})
  endif()
endfunction()
