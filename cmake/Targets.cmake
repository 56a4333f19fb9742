# Shared compile flags and a helper that makes one library from the sources of its folders.
add_library(zandoro_flags INTERFACE)
target_compile_options(zandoro_flags INTERFACE -Wall -Wextra -Wpedantic)
if(EMSCRIPTEN)
  # EM_ASM names its arguments $0, $1...; the toolchain's coroutines are std::experimental's.
  target_compile_options(zandoro_flags INTERFACE -Wno-dollar-in-identifier-extension -Wno-deprecated-experimental-coroutine)
endif()
if(ZANDORO_WERROR)
  target_compile_options(zandoro_flags INTERFACE -Werror)
endif()
if(ZANDORO_SANITIZE)
  target_compile_options(zandoro_flags INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(zandoro_flags INTERFACE -fsanitize=address,undefined)
  # GCC 12 reports uninitialised reads under the sanitizers' instrumentation that its normal
  # builds rightly do not (arrays filled up to a checked length, for one).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(zandoro_flags INTERFACE -Wno-maybe-uninitialized)
  endif()
endif()
# The hardening a distribution builds its games with: checked string and memory calls (they need
# the optimiser, and the sanitizers check more) and the whole program bound and read-only at start.
if(NOT EMSCRIPTEN)
  if(NOT ZANDORO_SANITIZE)
    target_compile_definitions(zandoro_flags INTERFACE $<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
  endif()
  target_compile_options(zandoro_flags INTERFACE -fstack-protector-strong)
  target_link_options(zandoro_flags INTERFACE -Wl,-z,relro -Wl,-z,now)
endif()
target_include_directories(zandoro_flags INTERFACE ${PROJECT_BINARY_DIR}/generated)

# zandoro_include_root(NAME dir...): the include root of one library, include/NAME in the build
# tree, where the headers of its folders (not of their subfolders) are linked under their src/
# paths. A library sees its own root and those of the libraries it links, so an include its
# dependencies do not allow is not found. Made anew at each configure: a removed header goes too.
function(zandoro_include_root name)
  set(root ${PROJECT_BINARY_DIR}/include/${name})
  file(REMOVE_RECURSE ${root})
  foreach(dir IN LISTS ARGN)
    file(MAKE_DIRECTORY ${root}/${dir})
    file(GLOB headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${dir}/*.h)
    foreach(header IN LISTS headers)
      get_filename_component(file ${header} NAME)
      file(CREATE_LINK ${header} ${root}/${dir}/${file} SYMBOLIC)
    endforeach()
  endforeach()
  set(root ${root} PARENT_SCOPE)
endfunction()

# zandoro_library(NAME [DIRS dir...] [DEPS target...] [EXCLUDE file...])
# One library from the sources of its folders; without sources an interface library.
# EXCLUDE names sources (under src/) that this platform replaces with its own.
# These calls in src/CMakeLists.txt are the table scripts/check-layers reads: which folders make
# each library and which libraries it may include.
function(zandoro_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPS;EXCLUDE" ${ARGN})
  zandoro_include_root(${name} ${ARG_DIRS})
  set(sources)
  foreach(dir IN LISTS ARG_DIRS)
    file(GLOB dir_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${dir}/*.cpp)
    list(APPEND sources ${dir_sources})
  endforeach()
  foreach(file IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources ${PROJECT_SOURCE_DIR}/src/${file})
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_link_libraries(${name} PUBLIC zandoro_flags ${ARG_DEPS})
    target_include_directories(${name} PUBLIC ${root})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE zandoro_flags ${ARG_DEPS})
    if(ARG_DIRS)
      target_include_directories(${name} INTERFACE ${root})
    endif()
  endif()
endfunction()

# zandoro_test(NAME DIR dir DEPS target... [PLAIN]): one GoogleTest program over tests/DIR/*.cpp
# PLAIN: a program without the engine, so there is no engine state to put back between tests.
function(zandoro_test name)
  cmake_parse_arguments(ARG "PLAIN" "DIR" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${ARG_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources} ${PROJECT_SOURCE_DIR}/tests/TestMain.cpp)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock)
  target_compile_definitions(${name} PRIVATE ZANDORO_SOURCE_DIR="${PROJECT_SOURCE_DIR}" ZANDORO_BINARY_DIR="${PROJECT_BINARY_DIR}")
  if(NOT ARG_PLAIN)
    target_compile_definitions(${name} PRIVATE ZANDORO_TEST_ENGINE)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()
