# The browser build, with Debian's emscripten (make web):
#   emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release -DVELDRAN_TESTS=OFF
# veldran.js is the program with its wasm inlined: node runs it as the
# command-line program (pipes, files, table mode), and the page
# build-web/veldran.html inlines it beside xterm.js, so the page needs no
# server and fetches nothing.
#
# The page's table runs in a worker, which reads the chosen file where it
# lies, a piece at a time, through emscripten's WORKERFS: the same reads as
# veldran --table FILE, and no copy of the whole file.
#
# A read of the keys in the page, or of standard input under node, awaits
# its bytes (EM_ASYNC_JS): ASYNCIFY lets the wasm stack unwind to the event
# loop while it waits and rewinds it when they come. Only the calls that can
# reach such a read are instrumented. Indirect calls are taken to reach none
# (ASYNCIFY_IGNORE_INDIRECT), except in the functions named here: those that
# call the pipe rules, whose bytes come through a ByteSource's function
# pointers, after the optimizer has inlined the rules into them. A name that
# stops matching shows at once: the pipe transcripts under node go wrong.
set(veldran_web_async_functions "*wait_key*" "*read_answer*" "*next_answer_char*" "*next_answer_run*")
list(TRANSFORM veldran_web_async_functions PREPEND "'")
list(TRANSFORM veldran_web_async_functions APPEND "'")
list(JOIN veldran_web_async_functions "," veldran_web_async_list)

# The entries the page calls beside main.
target_sources(veldran PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/web/web_entry.cpp)

set(veldran_web_exports _main _web_start_dialogue _web_run_table _web_fit_z _web_fit_bound _web_dak_z _web_hy_z
                        _web_dak_tr_bound _web_component_name _malloc _free)
list(JOIN veldran_web_exports "," veldran_web_export_list)

target_link_options(veldran PRIVATE
  -sSINGLE_FILE=1
  -sMODULARIZE=1 -sEXPORT_NAME=create_veldran
  -sENVIRONMENT=web,worker,node
  -sASYNCIFY=1 -sASYNCIFY_IGNORE_INDIRECT=1 "-sASYNCIFY_ADD=[${veldran_web_async_list}]"
  -sEXPORTED_FUNCTIONS=[${veldran_web_export_list}]
  -sEXPORTED_RUNTIME_METHODS=[ccall,HEAPU8,FS]
  -sPRINTF_LONG_DOUBLE=1
  -sALLOW_MEMORY_GROWTH=1
  -lnodefs.js -lworkerfs.js
  --pre-js ${CMAKE_CURRENT_SOURCE_DIR}/web/node_files.js
  --extern-post-js ${CMAKE_CURRENT_SOURCE_DIR}/web/node_main.js
)
set_property(TARGET veldran APPEND PROPERTY LINK_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/web/node_files.js ${CMAKE_CURRENT_SOURCE_DIR}/web/node_main.js)

# The page: one HTML file with everything inlined.
set(veldran_page_sources
  ${CMAKE_CURRENT_SOURCE_DIR}/web/page.html
  ${CMAKE_CURRENT_SOURCE_DIR}/web/page.css
  ${CMAKE_CURRENT_SOURCE_DIR}/web/page.js
  ${CMAKE_CURRENT_SOURCE_DIR}/web/chart.js
  ${CMAKE_CURRENT_SOURCE_DIR}/web/table_worker.js
  ${CMAKE_CURRENT_SOURCE_DIR}/web/table_points.js
  ${CMAKE_CURRENT_SOURCE_DIR}/node_modules/@xterm/xterm/lib/xterm.js
  ${CMAKE_CURRENT_SOURCE_DIR}/node_modules/@xterm/xterm/css/xterm.css
)
add_custom_command(
  OUTPUT ${PROJECT_BINARY_DIR}/veldran.html
  COMMAND node ${CMAKE_CURRENT_SOURCE_DIR}/web/inline_page.js ${PROJECT_BINARY_DIR}/veldran.html
          ${CMAKE_CURRENT_SOURCE_DIR} $<TARGET_FILE:veldran>
  DEPENDS veldran ${CMAKE_CURRENT_SOURCE_DIR}/web/inline_page.js ${veldran_page_sources}
  COMMENT "Inlining the page into veldran.html"
  VERBATIM)
add_custom_target(veldran_page ALL DEPENDS ${PROJECT_BINARY_DIR}/veldran.html)
