# tuss.db: the TUSS terminology database, built from the CSV sources in ${QUELVAR_SHARED_DIR}/tuss by our
# own tool and written beside the program in the build tree. QUELVAR_TUSS_DB gives its path to the tests
# and the probe.
set(QUELVAR_TUSS_SOURCES "${QUELVAR_SHARED_DIR}/tuss")
set(QUELVAR_TUSS_DB "${CMAKE_BINARY_DIR}/tuss.db")

# Only the pieces the tool needs, not the validation library, so that rebuilding the library does not
# rebuild the database.
add_executable(tussdb
  "${CMAKE_SOURCE_DIR}/tools/tussdb/main.cpp"
  "${CMAKE_SOURCE_DIR}/src/tiss/validation/sqlite.cpp"
  "${CMAKE_SOURCE_DIR}/src/xml/datetime.cpp")
target_include_directories(tussdb PRIVATE "${CMAKE_SOURCE_DIR}/src")
target_link_libraries(tussdb PRIVATE PkgConfig::SQLITE3)

add_custom_command(
  OUTPUT "${QUELVAR_TUSS_DB}"
  COMMAND tussdb "${QUELVAR_TUSS_SOURCES}" "${QUELVAR_TUSS_DB}"
  DEPENDS tussdb
    "${QUELVAR_TUSS_SOURCES}/tabela22.csv"
    "${QUELVAR_TUSS_SOURCES}/tabela87.csv"
    "${QUELVAR_TUSS_SOURCES}/municipios.csv"
  COMMENT "Building tuss.db from ${QUELVAR_TUSS_SOURCES}"
  VERBATIM)
add_custom_target(tuss_db ALL DEPENDS "${QUELVAR_TUSS_DB}")

add_compile_definitions(QUELVAR_TUSS_DB="${QUELVAR_TUSS_DB}")
