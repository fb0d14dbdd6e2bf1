# Every file under res/ is compiled in under ":/res/...". The .qrc is generated
# so that adding a style sheet or an image needs no edit here.
file(GLOB_RECURSE V9_RES_FILES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/res/xml/* ${CMAKE_SOURCE_DIR}/res/qss/* ${CMAKE_SOURCE_DIR}/res/img/*)

set(V9_TS_FILE ${CMAKE_SOURCE_DIR}/res/tr/english.ts)
set(V9_QM_FILE ${CMAKE_BINARY_DIR}/tr/english.qm)
add_custom_command(OUTPUT ${V9_QM_FILE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/tr
  COMMAND Qt5::lrelease -silent ${V9_TS_FILE} -qm ${V9_QM_FILE}
  DEPENDS ${V9_TS_FILE} VERBATIM)

set(_qrc "<RCC>\n  <qresource prefix=\"/\">\n")
foreach(_f ${V9_RES_FILES})
  file(RELATIVE_PATH _rel ${CMAKE_SOURCE_DIR} ${_f})
  string(APPEND _qrc "    <file alias=\"${_rel}\">${_f}</file>\n")
endforeach()
string(APPEND _qrc "    <file alias=\"res/tr/english.qm\">${V9_QM_FILE}</file>\n")
string(APPEND _qrc "  </qresource>\n</RCC>\n")
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/v9res.qrc CONTENT "${_qrc}")

set(V9_RCC_CPP ${CMAKE_BINARY_DIR}/qrc_v9res.cpp)
add_custom_command(OUTPUT ${V9_RCC_CPP}
  COMMAND Qt5::rcc --name v9res --output ${V9_RCC_CPP} ${CMAKE_BINARY_DIR}/v9res.qrc
  DEPENDS ${CMAKE_BINARY_DIR}/v9res.qrc ${V9_RES_FILES} ${V9_QM_FILE} VERBATIM)
set(V9_RESOURCE_SOURCES ${V9_RCC_CPP})
