# The guide PDFs the editor's Manuals menu opens (docs/manual/guides.txt names
# them), set from docs/manual by scripts/build-manuals.py with Debian's WeasyPrint
# (scripts/setup.sh installs it).
set(FB12_MANUAL_DIR "${CMAKE_BINARY_DIR}/manuals")
list(TRANSFORM FB12_GUIDES PREPEND "${FB12_MANUAL_DIR}/" OUTPUT_VARIABLE FB12_MANUALS)

file(GLOB FB12_MANUAL_SOURCES CONFIGURE_DEPENDS
  "${CMAKE_SOURCE_DIR}/docs/manual/*/*.md" "${CMAKE_SOURCE_DIR}/docs/manual/*.css"
  "${CMAKE_SOURCE_DIR}/docs/manual/*.svg" "${CMAKE_SOURCE_DIR}/docs/*.png" "${CMAKE_SOURCE_DIR}/docs/responses/*.png")
add_custom_command(
  OUTPUT ${FB12_MANUALS}
  COMMAND /usr/bin/python3 "${CMAKE_SOURCE_DIR}/scripts/build-manuals.py" "${FB12_MANUAL_DIR}" > /dev/null
  DEPENDS ${FB12_MANUAL_SOURCES} "${CMAKE_SOURCE_DIR}/scripts/build-manuals.py" "${CMAKE_SOURCE_DIR}/docs/manual/guides.txt"
  COMMENT "Setting the user guides"
  VERBATIM)
add_custom_target(manuals ALL DEPENDS ${FB12_MANUALS})
