# What the documents show of the dialogue, run on the programs as the
# suites run them, and what they count and list of the programs; the
# documents are listed in documents.py. It reads platform.cmake's crlf,
# test_properties and wine_environment.
find_program(DOCUMENTS_PYTHON python3 HINTS /usr/bin
  DOC "The Python 3 that checks the documents")
if(NOT DOCUMENTS_PYTHON)
  message(FATAL_ERROR "the documents are checked with Python 3: "
    "apt-get install python3")
endif()
set(documents ${PROJECT_SOURCE_DIR}/tests/documents.py)
set(named)
foreach(program IN LISTS PROGRAMS)
  list(APPEND named ${program}=${${program}_FILE})
endforeach()
add_test(NAME documents COMMAND ${DOCUMENTS_PYTHON} ${documents}
  --translated ${TRANSLATIONS_DIR} dialogue
  ${PROJECT_SOURCE_DIR} ${crlf} ${named} -- ${PROGRAMS_LAUNCHER})
set_tests_properties(documents PROPERTIES ${test_properties}
  ENVIRONMENT "${wine_environment}")
# The check itself, on small documents that each hold one fault or none,
# read with small programs of its own, which run as they are wherever the
# built ones run.
add_test(NAME documents-check COMMAND ${DOCUMENTS_PYTHON}
  ${PROJECT_SOURCE_DIR}/tests/documents_test.py
  ${CMAKE_CURRENT_BINARY_DIR}/documents)
add_test(NAME program-names COMMAND ${DOCUMENTS_PYTHON} ${documents}
  --translated ${TRANSLATIONS_DIR} programs ${PROJECT_SOURCE_DIR} ${PROGRAMS})
# What the documents say only until the maintainers' signing key exists,
# named once it does, and the check itself on small source folders.
add_test(NAME signing-key-sentences COMMAND ${DOCUMENTS_PYTHON} -B
  ${PROJECT_SOURCE_DIR}/tests/signing_key_sentences.py ${PROJECT_SOURCE_DIR})
add_test(NAME signing-key-sentences-check COMMAND ${DOCUMENTS_PYTHON} -B
  ${PROJECT_SOURCE_DIR}/tests/signing_key_sentences_test.py
  ${CMAKE_CURRENT_BINARY_DIR}/signing-key-sentences)
