# Lays the files of an overlay folder over a copy of the assets, then deletes the files its remove.txt
# names. expect.txt and remove.txt are the test's own and are not copied.
#
# File by file: file(COPY) skips a file whose time stamp equals the one it would replace, and a fresh
# checkout gives every file the same time stamp.
function(apply_asset_overlay overlay work)
  file(GLOB_RECURSE overlay_files RELATIVE "${overlay}" "${overlay}/*")
  list(REMOVE_ITEM overlay_files "expect.txt" "remove.txt")
  foreach(path ${overlay_files})
    configure_file("${overlay}/${path}" "${work}/${path}" COPYONLY)
  endforeach()
  if(EXISTS "${overlay}/remove.txt")
    file(STRINGS "${overlay}/remove.txt" removed)
    foreach(path ${removed})
      file(REMOVE "${work}/${path}")
    endforeach()
  endif()
endfunction()
