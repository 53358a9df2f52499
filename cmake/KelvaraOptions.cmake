# Project-wide compile settings and the helpers every area uses.

if(KELVARA_SANITIZE)
  # g++ leaves a float converted out of an int's range out of "undefined":
  # values read from files reach such conversions, so it is asked for.
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all)
endif()
if(KELVARA_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()
if(KELVARA_FUZZ)
  # Every object is instrumented for coverage; only the fuzz targets link the fuzzer's main.
  # float-cast-overflow is named as the sanitizer build names it: clang's "undefined" holds it
  # today, g++'s does not, and values read from files reach such conversions.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined,float-cast-overflow -fno-sanitize-recover=all
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
endif()

# Warnings of the project, on at target level.
function(kelvara_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual)
  if(KELVARA_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# kelvara_library(name SOURCES ... [DEPS ...] [PUBLIC_DEPS ...])
# A static library of one area, with includes from the repository root.
function(kelvara_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PUBLIC_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_DEPS})
  kelvara_warnings(${name})
endfunction()
