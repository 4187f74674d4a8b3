# The toolkit, as one imported target. fltk-config knows the flags of the
# installed series (Debian's 1.3, or 1.4) and the X11 libraries it needs; CMake's
# own FLTK module is the fallback where fltk-config is missing.
find_program(FLTK_CONFIG_EXECUTABLE fltk-config)
add_library(pellox_fltk INTERFACE)
if(FLTK_CONFIG_EXECUTABLE)
  execute_process(COMMAND ${FLTK_CONFIG_EXECUTABLE} --version
                  OUTPUT_VARIABLE PELLOX_FLTK_VERSION OUTPUT_STRIP_TRAILING_WHITESPACE)
  execute_process(COMMAND ${FLTK_CONFIG_EXECUTABLE} --includedir
                  OUTPUT_VARIABLE fltk_include OUTPUT_STRIP_TRAILING_WHITESPACE)
  execute_process(COMMAND ${FLTK_CONFIG_EXECUTABLE} --ldflags
                  OUTPUT_VARIABLE fltk_libs OUTPUT_STRIP_TRAILING_WHITESPACE)
  separate_arguments(fltk_libs UNIX_COMMAND "${fltk_libs}")
  # The toolkit's headers are not ours: their warnings must not fail our build.
  target_include_directories(pellox_fltk SYSTEM INTERFACE ${fltk_include})
  target_link_libraries(pellox_fltk INTERFACE ${fltk_libs})
  message(STATUS "FLTK ${PELLOX_FLTK_VERSION} from ${FLTK_CONFIG_EXECUTABLE}")
else()
  set(FLTK_SKIP_FLUID ON)
  set(FLTK_SKIP_FORMS ON)
  find_package(FLTK REQUIRED)
  target_include_directories(pellox_fltk SYSTEM INTERFACE ${FLTK_INCLUDE_DIR})
  target_link_libraries(pellox_fltk INTERFACE ${FLTK_LIBRARIES})
endif()
