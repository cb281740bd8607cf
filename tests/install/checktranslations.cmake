# Checks that every catalogue in translations/ is complete: lupdate, run over the sources into a
# copy, must find no text without a translation (a new or changed text shows as "unfinished").
# The English catalogue holds the plural forms alone.
file(GLOB catalogues ${SOURCE_DIR}/translations/*.ts)
if(NOT catalogues)
  message(FATAL_ERROR "no catalogues in ${SOURCE_DIR}/translations")
endif()
foreach(catalogue IN LISTS catalogues)
  get_filename_component(name ${catalogue} NAME)
  set(copy ${WORK_DIR}/${name})
  file(COPY_FILE ${catalogue} ${copy})
  set(only)
  if(name STREQUAL "padcraft_en.ts")
    set(only -pluralonly)
  endif()
  execute_process(COMMAND ${LUPDATE} -silent -no-obsolete -locations none ${only} ${SOURCE_DIR}/src
      -ts ${copy}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "lupdate failed on ${name}: ${out}${err}")
  endif()
  file(READ ${copy} text)
  string(REGEX MATCHALL "<source>[^<]*</source>[ \n]*<translation type=\"unfinished\"" open "${text}")
  list(LENGTH open count)
  if(count GREATER 0)
    message(FATAL_ERROR "${name}: ${count} texts have no translation (cmake --build build "
      "--target update_translations, then translate them):\n${open}")
  endif()
endforeach()
