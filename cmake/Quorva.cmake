# Helpers shared by every folder's CMakeLists.txt.

set(QUORVA_TEST_OUTPUT_DIR ${CMAKE_BINARY_DIR}/tests)

# Links and registers a GoogleTest program; its tests are listed when ctest runs. Tests that
# share a resource lock never run at the same time (as tests that write the same files).
#   quorva_test(<name> SOURCES <files...> [LIBS <targets...>] [ENVIRONMENT <VAR=value...>]
#               [RESOURCE_LOCK <name>])
function(quorva_test name)
  cmake_parse_arguments(T "" "RESOURCE_LOCK" "SOURCES;LIBS;ENVIRONMENT" ${ARGN})
  # The fuzz build keeps test programs as targets (so that folders may configure them) but
  # neither builds nor registers them.
  if(QUORVA_FUZZ)
    add_executable(${name} EXCLUDE_FROM_ALL ${T_SOURCES})
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest_main GTest::gmock Threads::Threads)
    return()
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest_main GTest::gmock Threads::Threads)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${QUORVA_TEST_OUTPUT_DIR})
  set(properties "")
  if(T_ENVIRONMENT)
    list(APPEND properties ENVIRONMENT "${T_ENVIRONMENT}")
  endif()
  if(T_RESOURCE_LOCK)
    list(APPEND properties RESOURCE_LOCK ${T_RESOURCE_LOCK})
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ${properties})
endfunction()

# An end-to-end test of a command set: a Python module of stdio step tables, run by the shared
# runner of testing/stdio against quorva (with the quorva options given, e.g. --scenario FILE).
#   quorva_stdio_test(<name> <module> [OPTIONS <quorva options...>])
function(quorva_stdio_test name module)
  cmake_parse_arguments(S "" "" "OPTIONS" ${ARGN})
  if(QUORVA_FUZZ)
    return()
  endif()
  add_test(NAME ${name}
    COMMAND ${CMAKE_COMMAND} -E env PYTHONPATH=${PROJECT_SOURCE_DIR}/testing/stdio
            ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/${module} $<TARGET_FILE:quorva> ${S_OPTIONS})
endfunction()

# Declares that a shared object exports only the symbols listed in <folder>/exports.txt
# (one regular expression per line over the demangled name; '#' starts a comment).
function(quorva_check_exports target)
  if(QUORVA_FUZZ)
    return()
  endif()
  add_test(NAME exports.${target}
    COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/check_exports.py
            $<TARGET_FILE:${target}> ${CMAKE_CURRENT_SOURCE_DIR}/exports.txt)
endfunction()

# Optimisation across source files, for code whose every message crosses many small functions
# in separate files (the parser runtime and the host). In GCC optimised builds its objects hold the
# compiler's intermediate form beside the machine code: targets linked as usual take the machine
# code, and those named by quorva_link_optimised inline across the files when they link.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_BUILD_TYPE MATCHES "Rel")
  set(QUORVA_LINK_TIME_OPTIMISATION ON)
endif()

function(quorva_optimise_across_files target)
  if(QUORVA_LINK_TIME_OPTIMISATION)
    target_compile_options(${target} PRIVATE -flto=auto -ffat-lto-objects)
  endif()
endfunction()

function(quorva_link_optimised target)
  if(QUORVA_LINK_TIME_OPTIMISATION)
    target_link_options(${target} PRIVATE -flto=auto)
  endif()
endfunction()

# A deliverable shared object: hidden visibility, static archives kept private, exports checked.
#   quorva_library(<name> SOURCES <files...>)
function(quorva_library name)
  cmake_parse_arguments(L "" "" "SOURCES" ${ARGN})
  add_library(${name} SHARED ${L_SOURCES})
  target_link_options(${name} PRIVATE -Wl,--exclude-libs,ALL)
  quorva_check_exports(${name})
endfunction()

# A command-set plug-in: a module named <name>.so placed in the Subsystems folder beside the application.
function(quorva_plugin name)
  cmake_parse_arguments(P "" "" "SOURCES" ${ARGN})
  add_library(${name} MODULE ${P_SOURCES})
  set_target_properties(${name} PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY ${QUORVA_SUBSYSTEMS_DIR})
  target_link_options(${name} PRIVATE -Wl,--exclude-libs,ALL)
  quorva_check_exports(${name})
endfunction()

# A libFuzzer target, built only in the fuzz preset (clang). ctest runs it for a bounded time
# from its committed corpus.
#   quorva_fuzzer(<name> SOURCES <files...> LIBS <targets...> CORPUS <dir> [SECONDS <n>])
function(quorva_fuzzer name)
  cmake_parse_arguments(F "" "CORPUS;SECONDS" "SOURCES;LIBS" ${ARGN})
  if(NOT QUORVA_FUZZ)
    return()
  endif()
  if(NOT F_SECONDS)
    set(F_SECONDS 60)
  endif()
  add_executable(${name} ${F_SOURCES})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  add_dependencies(fuzzers ${name})
  set(work ${CMAKE_CURRENT_BINARY_DIR}/${name}.corpus)
  add_test(NAME fuzz.${name}
    COMMAND ${CMAKE_COMMAND} -E env --unset=LD_PRELOAD
            sh -c "mkdir -p '${work}' && exec '$<TARGET_FILE:${name}>' -max_total_time=${F_SECONDS} -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 '${work}' '${F_CORPUS}'")
  set_tests_properties(fuzz.${name} PROPERTIES LABELS fuzz TIMEOUT 900)
endfunction()

# Adds every immediate subfolder of the current folder that has a CMakeLists.txt.
function(quorva_add_subfolders)
  file(GLOB entries LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT entries)
  foreach(entry IN LISTS entries)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${entry}/CMakeLists.txt)
      add_subdirectory(${entry})
    endif()
  endforeach()
endfunction()

# A command family made from its table file: tools/command_family.py writes the family's source
# and header (<table name>_family.cpp/.h) into the build folder at build time and adds them to the
# target, which must link the core (Solvane, or the core's objects). A fault in the table fails the
# build with the table's file and line.
#   quorva_command_family(<target> <table file>)
function(quorva_command_family target table)
  get_filename_component(table_path ${table} ABSOLUTE)
  get_filename_component(stem ${table} NAME_WE)
  set(out_dir ${CMAKE_CURRENT_BINARY_DIR}/families)
  set(source ${out_dir}/${stem}_family.cpp)
  set(header ${out_dir}/${stem}_family.h)
  set(generator ${PROJECT_SOURCE_DIR}/tools/command_family.py)
  add_custom_command(OUTPUT ${source} ${header}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
    COMMAND ${Python3_EXECUTABLE} ${generator} ${table_path} ${source} ${header}
    DEPENDS ${table_path} ${generator}
    COMMENT "Generating the command family of ${stem}"
    VERBATIM)
  target_sources(${target} PRIVATE ${source} ${header})
  target_include_directories(${target} PUBLIC ${out_dir})
endfunction()
