# Warnings as errors for the project's own targets only (never for third-party code).
function(neogrid_target_options target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                         -Wno-sign-conversion -Werror)
  # GCC 12 at -O3 reports std::string copies as overlapping (GCC bug 105329)
  # and engaged std::optional values as maybe uninitialized (GCC bug 80635).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-restrict -Wno-maybe-uninitialized)
  endif()
endfunction()
