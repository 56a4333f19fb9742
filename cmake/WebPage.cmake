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
  # The page asks the game which buttons it shows (engine/web/PageInspection).
  # It takes turns with its other tabs at the score table (engine/web/SharedFiles) and tells the
  # game when the player leaves (engine/app/BrowserMainLoop).
  -sEXPORTED_FUNCTIONS=_main,_zandoro_shown_buttons,_zandoro_shared_run,_zandoro_shared_changed,_zandoro_leave
  # SDL's audio needs two of emscripten's JS helpers that it does not ask for; the option's
  # dollar signs survive only in a response file.
  @${PROJECT_SOURCE_DIR}/src/app/web/link-options.rsp
  "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/src/app/web/pre.js"
  "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/src/app/web/phone.js"
  "SHELL:--preload-file ${Fonts_regular}@${Fonts_regular}"
  "SHELL:--preload-file ${Fonts_bold}@${Fonts_bold}")
set_property(TARGET zandoro APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/src/app/web/pre.js
                                                         ${PROJECT_SOURCE_DIR}/src/app/web/phone.js)
foreach(file index.html settings.js manifest.webmanifest sw.js)
  configure_file(${PROJECT_SOURCE_DIR}/src/app/web/${file} ${web_page_dir}/${file} COPYONLY)
endforeach()

# The home-screen icons, drawn from the scene's art by a tool built for node.
add_executable(zandoro-web-icons ${PROJECT_SOURCE_DIR}/src/tools/MakeWebIcons.cpp ${PROJECT_SOURCE_DIR}/src/tools/IconPicture.cpp)
target_link_libraries(zandoro-web-icons PRIVATE zandoro_scene)
target_link_options(zandoro-web-icons PRIVATE -fexceptions -sENVIRONMENT=node -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1
  # Node has a fetch of its own that cannot read files: the module is read and compiled at once.
  -sWASM_ASYNC_COMPILATION=0)
set(web_icons ${web_page_dir}/icon-180.png ${web_page_dir}/icon-192.png ${web_page_dir}/icon-512.png)
add_custom_command(OUTPUT ${web_icons}
  COMMAND node $<TARGET_FILE:zandoro-web-icons> ${web_page_dir}
  DEPENDS zandoro-web-icons VERBATIM)
# The whole page: the program, its icons, and the service worker stamped with the build's hash
# (each time, since any file of the page may have changed).
add_custom_target(zandoro-page ALL
  COMMAND node ${PROJECT_SOURCE_DIR}/scripts/stamp-web-page.mjs ${web_page_dir}
  DEPENDS ${web_icons} VERBATIM)
add_dependencies(zandoro-page zandoro)
