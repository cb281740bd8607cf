# Installs the build into a prefix of its own, as "cmake --install build --prefix DIR" does, and
# checks what lands there: the four programs, the sound-name files where the installed editor
# looks for them (../share/padcraft beside it), and a desktop entry, icon and AppStream data
# that their validators accept.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
  RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${status}")
endif()

foreach(path
    bin/padcraft bin/padcraft-cli bin/padcraft-module bin/padcraft-soundnames
    share/padcraft/NV2400_SoundName.bin share/padcraft/KQ117M_SoundName.bin
    share/applications/${APP_ID}.desktop
    share/icons/hicolor/scalable/apps/${APP_ID}.svg
    share/metainfo/${APP_ID}.metainfo.xml
    share/mime/packages/${APP_ID}.xml
    share/man/man1/padcraft.1 share/man/man1/padcraft-cli.1 share/man/man1/padcraft-module.1
    share/bash-completion/completions/padcraft-cli)
  if(NOT EXISTS ${PREFIX}/${path})
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()

function(check what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${what} failed (${status}):\n${out}${err}")
  endif()
  set(output "${out}" PARENT_SCOPE)
endfunction()

find_program(DESKTOP_FILE_VALIDATE desktop-file-validate REQUIRED)
find_program(APPSTREAMCLI appstreamcli REQUIRED)
check("desktop-file-validate" ${DESKTOP_FILE_VALIDATE} ${PREFIX}/share/applications/${APP_ID}.desktop)
# update-mime-database refuses a type file that does not follow the shared MIME schema.
find_program(UPDATE_MIME_DATABASE update-mime-database REQUIRED)
check("update-mime-database" ${UPDATE_MIME_DATABASE} ${PREFIX}/share/mime)
if(NOT EXISTS ${PREFIX}/share/mime/application/x-padcraft-kit.xml)
  message(FATAL_ERROR "update-mime-database did not take the kit file type")
endif()
check("appstreamcli validate" ${APPSTREAMCLI} validate --no-net
  ${PREFIX}/share/metainfo/${APP_ID}.metainfo.xml)
# Started from another folder, as a launcher starts it.
check("installed padcraft-cli" ${CMAKE_COMMAND} -E chdir / ${PREFIX}/bin/padcraft-cli --version)
if(NOT output STREQUAL "padcraft-cli ${VERSION}\n")
  message(FATAL_ERROR "installed padcraft-cli --version printed: ${output}")
endif()
file(REMOVE_RECURSE ${PREFIX})
