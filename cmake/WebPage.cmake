# The browser build's program: zandoro.js, zandoro.wasm and zandoro.data (the fonts) beside the
# game's own page, all in build-web/game/page: a plain folder of static files.
set(web_page_dir ${PROJECT_BINARY_DIR}/page)
# The two faces the engine opens by their Debian paths (fonts-dejavu-core).
set(Fonts_regular /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
set(Fonts_bold /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
set_target_properties(zandoro PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${web_page_dir})
target_link_options(zandoro PRIVATE
  -fexceptions
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864
  -sFORCE_FILESYSTEM=1
  -sEXIT_RUNTIME=0
  -lidbfs.js
  # SDL's audio needs two of emscripten's JS helpers that it does not ask for; the option's
  # dollar signs survive only in a response file.
  @${PROJECT_SOURCE_DIR}/src/app/web/link-options.rsp
  "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/src/app/web/pre.js"
  "SHELL:--preload-file ${Fonts_regular}@${Fonts_regular}"
  "SHELL:--preload-file ${Fonts_bold}@${Fonts_bold}")
set_property(TARGET zandoro APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/src/app/web/pre.js)
foreach(file index.html)
  configure_file(${PROJECT_SOURCE_DIR}/src/app/web/${file} ${web_page_dir}/${file} COPYONLY)
endforeach()
