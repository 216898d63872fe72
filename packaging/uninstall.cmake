# Removes what `cmake --install` put in place, as the manifest it wrote
# lists it (DESTDIR as the installation had it), and then the folders of
# Zobira's own (named zobira) that are left empty; nothing else.
#   cmake -DMANIFEST=BUILD/install_manifest.txt -P packaging/uninstall.cmake
# (cmake --build BUILD --target uninstall runs it).
if(NOT EXISTS "${MANIFEST}")
  message(FATAL_ERROR "Nothing to remove: ${MANIFEST} is missing, so nothing was installed "
                      "from this build folder")
endif()
file(STRINGS "${MANIFEST}" files)
set(folders "")
foreach(file IN LISTS files)
  set(path "$ENV{DESTDIR}${file}")
  if(EXISTS "${path}" OR IS_SYMLINK "${path}")
    message(STATUS "Removing ${path}")
    file(REMOVE "${path}")
  endif()
  get_filename_component(folder "${path}" DIRECTORY)
  list(APPEND folders "${folder}")
endforeach()
list(REMOVE_DUPLICATES folders)
foreach(folder IN LISTS folders)
  file(GLOB left "${folder}/*")
  get_filename_component(name "${folder}" NAME)
  if(name STREQUAL "zobira" AND IS_DIRECTORY "${folder}" AND NOT left)
    message(STATUS "Removing ${folder}/")
    file(REMOVE_RECURSE "${folder}")
  endif()
endforeach()
