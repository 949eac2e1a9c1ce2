# The bridge client's reply path takes two short cuts through other
# libraries' internals, each kept in one source file and written against one
# exact version of its library. Each is compiled in only when the build finds
# that version; with any other version the source builds the public road
# alone. Both roads are run by the tests of a build that has the short cut.
#
# simdjson's first stage, driven directly, so that a paged reply is read in
# one pass without building simdjson's document (otherwise: the document).
set(OSTRADA_SIMDJSON_INTERNALS_VERSION 3.0.1)
if(simdjson_VERSION VERSION_EQUAL OSTRADA_SIMDJSON_INTERNALS_VERSION)
    set_property(SOURCE src/bridge/MatrixReplyDocumentReader.cpp
        APPEND PROPERTY COMPILE_DEFINITIONS OSTRADA_SIMDJSON_STAGE1)
else()
    message(STATUS "simdjson ${simdjson_VERSION}: paged replies are read from "
        "simdjson's document (the one-pass reading is written for "
        "${OSTRADA_SIMDJSON_INTERNALS_VERSION})")
endif()
# Qt's download buffer (the internal attributes MaximumDownloadBufferSizeAttribute
# and DownloadBufferAttribute), which the network layer fills on its own
# thread, so that a large body of announced length costs the window nothing
# (otherwise: the reply's own read, piece by piece).
set(OSTRADA_QT_INTERNALS_VERSION 6.4.2)
if(Qt6Network_VERSION VERSION_EQUAL OSTRADA_QT_INTERNALS_VERSION)
    set_property(SOURCE src/bridge/BridgeTransport.cpp
        APPEND PROPERTY COMPILE_DEFINITIONS OSTRADA_QT_DOWNLOAD_BUFFER)
else()
    message(STATUS "Qt ${Qt6Network_VERSION}: reply bodies are read from the reply "
        "(the shared download buffer is used with Qt ${OSTRADA_QT_INTERNALS_VERSION})")
endif()
