# The browser build of the game: index.html, index.js, index.wasm and index.data (the packed assets).
set_target_properties(shardfall PROPERTIES OUTPUT_NAME index SUFFIX ".html")
set(WEB_DIR ${CMAKE_SOURCE_DIR}/web)
# Only the bold face is drawn; the regular one stays out of the download.
# (SHELL: keeps CMake from merging the repeated flag.)
set(WEB_ASSETS
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets/data@/assets/data"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets/Resources@/assets/Resources"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets/fonts/DejaVuSans-Bold.ttf@/assets/fonts/DejaVuSans-Bold.ttf")
target_link_options(shardfall PRIVATE
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB
  -sFORCE_FILESYSTEM=1
  -lidbfs.js
  # The reachability check pulls in socket helpers; the page calls the hide hook.
  "-sEXPORTED_FUNCTIONS=_main,_htons,_ntohs,_shardfall_page_hidden,_shardfall_ui_point,_shardfall_inspect"
  "-sEXPORTED_RUNTIME_METHODS=FS,ccall,UTF8ToString"
  -sMINIFY_HTML=0
  "SHELL:--pre-js ${WEB_DIR}/prejs.js"
  "SHELL:--shell-file ${WEB_DIR}/shell.html"
  ${WEB_ASSETS})
set_property(TARGET shardfall APPEND PROPERTY LINK_DEPENDS ${WEB_DIR}/prejs.js ${WEB_DIR}/shell.html)
# The page's files go to their own folder, apart from the build's own files, ready to serve.
if(SHARDFALL_WEB_OUT)
  set_target_properties(shardfall PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${SHARDFALL_WEB_OUT})
endif()
