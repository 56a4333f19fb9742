# The browser build's program: zandoro.js, zandoro.wasm and zandoro.data (the fonts), put under
# hashed names beside the game's own page, all in build-web/game/page: a plain folder of static files.
set(web_page_dir ${PROJECT_BINARY_DIR}/page)
# The fonts: the start's cut goes in the data package under the paths the engine opens; the whole
# faces are files of the page of their own, fetched after the first frame (src/app/web/fonts.js).
include(${PROJECT_SOURCE_DIR}/cmake/FontCuts.cmake)
zandoro_cut_fonts(${PROJECT_BINARY_DIR}/fonts/start "${Fonts_start_characters}" Fonts_start)
zandoro_cut_fonts(${PROJECT_BINARY_DIR}/fonts/whole "${Fonts_whole_characters}" Fonts_whole)
set(Fonts_subsets ${Fonts_start} ${Fonts_whole})
add_custom_target(zandoro-fonts DEPENDS ${Fonts_subsets})
add_dependencies(zandoro zandoro-fonts)
# The program is linked into a folder of its own; the page takes it under hashed names
# (scripts/name-web-page.mjs), beside its index.html, kept there as written.
set(web_program_dir ${PROJECT_BINARY_DIR}/program)
set_target_properties(zandoro PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${web_program_dir})
# The game's own code stays built for speed throughout, even the parts that run seldom: across
# link-time optimisation a part built for size lends its copies of shared inline code (the
# standard library's) to the run loop, whose frames then took 9% longer for 5% less wasm.
# Every byte of the page is waited for before the first frame: the parts that run once or
# seldom (the command line, files, Twitter, HTTP) are built for size; what
# runs every frame (engine, world, game, scene, screens, physics, rules, the script driver, the bot)
# stays built for speed.

target_link_options(zandoro PRIVATE
  -fexceptions
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864
  -sFORCE_FILESYSTEM=1
  -sEXIT_RUNTIME=0
  # The page asks the game which buttons it shows and how fine its art is (engine/web/PageInspection),
  # and pauses it when it goes out of sight or is turned (engine/web/WebPage). Its stored data
  # folder takes turns with the other tabs at the score table (engine/web/SharedFiles, with
  # engine/web/stored-files.js) and the page tells the game when the player
  # leaves and when its frames leave time to make the art and sounds still waiting (engine/runtime/BrowserMainLoop).
  -sEXPORTED_FUNCTIONS=_main,_zandoro_shown_buttons,_zandoro_art_detail,_zandoro_page_pause,_zandoro_shared_run,_zandoro_shared_changed,_zandoro_leave,_zandoro_make_waiting,_zandoro_take_whole_fonts
  # SDL's audio needs two of emscripten's JS helpers that it does not ask for; the option's
  # dollar signs survive only in a response file.
  @${PROJECT_SOURCE_DIR}/src/app/web/link-options.rsp
  "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/src/app/web/pre.js"
  # Before the others, so that the whole faces are asked for first once the first frame is drawn.
  "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/src/app/web/fonts.js"
  "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/src/app/web/phone.js"
  "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/src/app/web/audio.js"
  "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/src/app/web/loading.js"
  "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/src/app/web/fullscreen.js"
  "SHELL:--preload-file ${PROJECT_BINARY_DIR}/fonts/start/DejaVuSans.ttf@${Fonts_dir}/DejaVuSans.ttf"
  "SHELL:--preload-file ${PROJECT_BINARY_DIR}/fonts/start/DejaVuSans-Bold.ttf@${Fonts_dir}/DejaVuSans-Bold.ttf")
# SDL's renderer uses no WebGL extension, and enabling every one the browser offers (emscripten's
# default) is a long moment of the start on a slow phone.
target_link_options(zandoro PRIVATE -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0)
set_property(TARGET zandoro APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/src/app/web/pre.js
                                                         ${PROJECT_SOURCE_DIR}/src/app/web/phone.js
                                                         ${PROJECT_SOURCE_DIR}/src/app/web/audio.js
                                                         ${PROJECT_SOURCE_DIR}/src/app/web/loading.js
                                                         ${PROJECT_SOURCE_DIR}/src/app/web/fullscreen.js
                                                         ${PROJECT_SOURCE_DIR}/src/app/web/fonts.js ${Fonts_start})
# The program's script keeps emscripten's long local names (Debian's emscripten has no Closure
# Compiler): Debian's terser shortens them, a seventh of the script's brotli bytes, which the first
# frame waits for. Top-level names stay, as the page's tests and pre-js read them, and so do
# the functions' own names, which profiles show (bench/web/frame-profile.mjs looks for them).
find_program(ZANDORO_TERSER terser REQUIRED)
add_custom_command(TARGET zandoro POST_BUILD
  COMMAND ${ZANDORO_TERSER} ${web_program_dir}/zandoro.js --mangle keep_fnames=true -o ${web_program_dir}/zandoro.short.js
  COMMAND ${CMAKE_COMMAND} -E rename ${web_program_dir}/zandoro.short.js ${web_program_dir}/zandoro.js VERBATIM)
configure_file(${PROJECT_SOURCE_DIR}/src/app/web/index.html ${web_program_dir}/index.html COPYONLY)
set(web_page_copied settings.js early-requests.js manifest.webmanifest sw.js audio-feed.js screenshot-start.webp
                    screenshot-run.webp)
# A file the page no longer has (dropped or renamed) must not linger in a folder built before:
# the service worker's stamp, the offline copy and the weight take every file there.
file(GLOB web_page_present RELATIVE ${web_page_dir} ${web_page_dir}/*)
foreach(name ${web_page_present})
  string(REGEX REPLACE "\\.(br|gz)$" "" page_file "${name}")
  if(NOT page_file IN_LIST web_page_copied
     AND NOT page_file MATCHES "^(index\\.html|icon-(180|192|512|maskable-512)\\.png|zandoro\\.[0-9a-f]+\\.(js|wasm|data)|DejaVuSans(-Bold)?\\.[0-9a-f]+\\.ttf)$")
    file(REMOVE ${web_page_dir}/${name})
  endif()
endforeach()
foreach(file ${web_page_copied})
  configure_file(${PROJECT_SOURCE_DIR}/src/app/web/${file} ${web_page_dir}/${file} COPYONLY)
endforeach()

# The home-screen icons, drawn from the scene's art by a tool built for node.
add_executable(zandoro-web-icons ${PROJECT_SOURCE_DIR}/src/tools/MakeWebIcons.cpp)
target_link_libraries(zandoro-web-icons PRIVATE zandoro_tools)
target_link_options(zandoro-web-icons PRIVATE -fexceptions -sENVIRONMENT=node -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1
  # Node has a fetch of its own that cannot read files: the module is read and compiled at once.
  -sWASM_ASYNC_COMPILATION=0)
set(web_icons ${web_page_dir}/icon-180.png ${web_page_dir}/icon-192.png ${web_page_dir}/icon-512.png
              ${web_page_dir}/icon-maskable-512.png)
# Debian's zopflipng (zopfli) packs them anew, losslessly, a sixth smaller than libpng writes them.
find_program(ZANDORO_ZOPFLIPNG zopflipng REQUIRED)
set(web_icon_packing)
foreach(icon ${web_icons})
  list(APPEND web_icon_packing COMMAND ${ZANDORO_ZOPFLIPNG} -y ${icon} ${icon})
endforeach()
add_custom_command(OUTPUT ${web_icons}
  COMMAND node $<TARGET_FILE:zandoro-web-icons> ${web_page_dir}
  ${web_icon_packing}
  DEPENDS zandoro-web-icons VERBATIM)
# The whole page: the program, its icons, and the service worker stamped with the build's hash
# (each time, since any file of the page may have changed).
add_custom_target(zandoro-page ALL
  COMMAND node ${PROJECT_SOURCE_DIR}/scripts/name-web-page.mjs ${web_program_dir} ${web_page_dir}
          ${PROJECT_BINARY_DIR}/fonts/whole
  COMMAND node ${PROJECT_SOURCE_DIR}/scripts/weigh-web-page.mjs ${web_page_dir}
  COMMAND node ${PROJECT_SOURCE_DIR}/scripts/stamp-web-page.mjs ${web_page_dir}
  DEPENDS ${web_icons} ${Fonts_whole} VERBATIM)
add_dependencies(zandoro-page zandoro)
