# The browser build (emcmake): every library is built for the browser from Debian's source
# packages by scripts/build-web-libs into ZANDORO_WEB_DEPS; the targets keep the names of the
# desktop build, so the layers link the same way. There is no libcurl: the browser's fetch
# carries HTTP (src/engine/web).
set(ZANDORO_WEB_DEPS "${PROJECT_SOURCE_DIR}/build-web/deps" CACHE PATH "Libraries built for the browser")
set(web_include "${ZANDORO_WEB_DEPS}/include")
set(web_lib "${ZANDORO_WEB_DEPS}/lib")
if(NOT EXISTS "${web_lib}/libSDL2.a")
  message(FATAL_ERROR "no browser libraries in ${ZANDORO_WEB_DEPS}: run scripts/build-web-libs")
endif()

# zandoro_web_target(NAME INCLUDES dir... LIBS archive...)
function(zandoro_web_target name)
  cmake_parse_arguments(ARG "" "" "INCLUDES;LIBS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(libs)
  foreach(lib IN LISTS ARG_LIBS)
    list(APPEND libs "${web_lib}/${lib}")
  endforeach()
  set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${ARG_INCLUDES}"
                                           INTERFACE_LINK_LIBRARIES "${libs}")
endfunction()

zandoro_web_target(PkgConfig::SDL2 INCLUDES ${web_include}/SDL2 LIBS libSDL2.a)
zandoro_web_target(PkgConfig::SDL2_TTF INCLUDES ${web_include}/SDL2 ${web_include}/freetype2
                   LIBS libSDL2_ttf.a libfreetype.a)
zandoro_web_target(PkgConfig::SDL2_MIXER INCLUDES ${web_include}/SDL2 LIBS libSDL2_mixer.a)
zandoro_web_target(PkgConfig::SDL2_IMAGE INCLUDES ${web_include}/SDL2 ${web_include} LIBS libSDL2_image.a)
zandoro_web_target(box2d::box2d INCLUDES ${web_include} LIBS libbox2d.a)
zandoro_web_target(PkgConfig::NETTLE INCLUDES ${web_include} LIBS libnettle.a)
zandoro_web_target(ZLIB::ZLIB INCLUDES ${web_include} LIBS libz.a)
zandoro_web_target(pugixml::pugixml INCLUDES ${web_include} LIBS libpugixml.a)
# Header-only: scripts/build-web-libs links the machine's own headers into their own folders.
zandoro_web_target(nlohmann_json::nlohmann_json INCLUDES ${web_include}/nlohmann-json)
zandoro_web_target(CLI11::CLI11 INCLUDES ${web_include}/cli11)

# The game reports failures as exceptions: the browser build catches them as the desktop does.
# Link-time optimisation across the game's libraries takes about a third off a frame's time.
add_compile_options(-fexceptions -flto)
add_link_options(-fexceptions -flto)
# Standard headers the browser toolchain's library has under other names.
include_directories(BEFORE SYSTEM ${PROJECT_SOURCE_DIR}/src/engine/web/include)
