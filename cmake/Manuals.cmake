# The twelve guide PDFs the editor's Manuals menu opens, set from docs/manual by
# scripts/build-manuals.py with Debian's WeasyPrint (scripts/setup.sh installs it).
set(FB12_MANUAL_DIR "${CMAKE_BINARY_DIR}/manuals")
set(FB12_MANUALS "")
foreach(kind "User Guide" "Quick Guide")
  foreach(language EN DE JA)
    foreach(variant "_D" "")
      list(APPEND FB12_MANUALS "${FB12_MANUAL_DIR}/FB12 Tesselon ${kind}-${language}${variant}.pdf")
    endforeach()
  endforeach()
endforeach()

file(GLOB FB12_MANUAL_SOURCES CONFIGURE_DEPENDS
  "${CMAKE_SOURCE_DIR}/docs/manual/*/*.md" "${CMAKE_SOURCE_DIR}/docs/manual/*.css"
  "${CMAKE_SOURCE_DIR}/docs/manual/*.svg" "${CMAKE_SOURCE_DIR}/docs/*.png" "${CMAKE_SOURCE_DIR}/docs/responses/*.png")
add_custom_command(
  OUTPUT ${FB12_MANUALS}
  COMMAND /usr/bin/python3 "${CMAKE_SOURCE_DIR}/scripts/build-manuals.py" "${FB12_MANUAL_DIR}" > /dev/null
  DEPENDS ${FB12_MANUAL_SOURCES} "${CMAKE_SOURCE_DIR}/scripts/build-manuals.py"
  COMMENT "Setting the user guides"
  VERBATIM)
add_custom_target(manuals ALL DEPENDS ${FB12_MANUALS})
