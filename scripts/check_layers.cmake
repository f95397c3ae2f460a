# Layers point one way. Run as: cmake -DSOURCE_DIR=<top of the tree> -P check_layers.cmake
# platform/ is the ground floor, model/ stands on it, fileformat/ (the byte stream and the
# .rdt container) on model/, the other core folders on those, and the application
# (shell/, editors/, settings/, signalling/, every */ui/) on the core. Among the core
# folders storage/ (the file loader) calls importers/, never the other way round.
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR not set")
endif()

set(APP "shell|editors|settings|signalling")
set(ABOVE_FILEFORMAT "link|storage|csv|appdb|importers|${APP}")
# folder -> the folders its files may not include
set(RULE_platform "model|fileformat|${ABOVE_FILEFORMAT}")
set(RULE_model "fileformat|${ABOVE_FILEFORMAT}")
set(RULE_fileformat "${ABOVE_FILEFORMAT}")
set(RULE_storage "${APP}")
set(RULE_link "${APP}")
set(RULE_csv "${APP}")
set(RULE_appdb "${APP}")
set(RULE_importers "storage|${APP}")

set(faults "")
foreach(dir platform model fileformat storage link csv appdb importers)
  file(GLOB_RECURSE files ${SOURCE_DIR}/${dir}/*.h ${SOURCE_DIR}/${dir}/*.cpp)
  foreach(f ${files})
    file(RELATIVE_PATH rel ${SOURCE_DIR} ${f})
    set(forbidden "${RULE_${dir}}")
    # A core folder's windows (its ui/ subfolder) may use the application's helpers;
    # model/ and platform/ stay below everything whatever the subfolder.
    if(rel MATCHES "/ui/" AND NOT dir MATCHES "^(model|platform)$")
      continue()
    endif()
    file(STRINGS ${f} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line ${includes})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" inc "${line}")
      if(inc MATCHES "^(${forbidden})/")
        string(APPEND faults "  ${rel} includes ${inc}\n")
      elseif(NOT rel MATCHES "/ui/" AND inc MATCHES "/ui/")
        string(APPEND faults "  ${rel} includes the window ${inc}\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "Includes that point up a layer:\n${faults}")
endif()
message(STATUS "Layers point one way")
