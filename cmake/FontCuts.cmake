# The two DejaVu faces (fonts-dejavu-core) cut at build time with Debian's fonttools
# (python3-fonttools) to the characters the game can show; no font file is kept in the tree.
#
# Two cuts of each face: the page's first frame waits for the small one, which holds what the
# start screen and the screens before a run show (ASCII, Latin-1 and the few signs the game's own
# texts use); the whole one follows after that frame and holds whatever a player may type or a
# server may send (screen names, error messages, the tweet's text) in Latin, Greek and Cyrillic,
# with punctuation, currency signs, arrows and the replacement character.
set(Fonts_dir /usr/share/fonts/truetype/dejavu)
set(Fonts_faces DejaVuSans DejaVuSans-Bold)
set(Fonts_start_characters "U+0020-007E,U+00A0-00FF,U+2013-2014,U+2018-201D,U+2022,U+2026,U+20AC,U+2190-2193,U+FFFD")
set(Fonts_whole_characters "U+0020-007E,U+00A0-024F,U+0250-02FF,U+0300-036F,U+0370-03FF,U+0400-052F,U+1E00-1EFF,U+1F00-1FFF,U+2000-206F,U+20A0-20CF,U+2100-214F,U+2190-21FF,U+2C60-2C7F,U+A720-A7FF,U+FB00-FB06,U+FFFD")
# Debian's fonttools; the python on PATH may be another one.
find_program(ZANDORO_FONT_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)

# zandoro_cut_fonts(OUTPUT_DIR CHARACTERS OUTPUTS_VARIABLE): both faces cut to CHARACTERS, as
# OUTPUT_DIR/DejaVuSans.ttf and OUTPUT_DIR/DejaVuSans-Bold.ttf.
function(zandoro_cut_fonts dir characters outputs)
  set(cut_files)
  foreach(face IN LISTS Fonts_faces)
    set(cut ${dir}/${face}.ttf)
    add_custom_command(OUTPUT ${cut}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
      COMMAND ${ZANDORO_FONT_PYTHON} -m fontTools.subset ${Fonts_dir}/${face}.ttf --unicodes=${characters}
              # SDL_ttf draws without a shaper and DejaVu keeps its kerning in GPOS: the layout
              # tables (and the regular face's MATH) are never read. The hinting stays, so text
              # draws as on the desktop, and both cuts lay a text out alike.
              --layout-features= --drop-tables+=GSUB,GPOS,GDEF,MATH --output-file=${cut}
      DEPENDS ${Fonts_dir}/${face}.ttf ${PROJECT_SOURCE_DIR}/cmake/FontCuts.cmake VERBATIM)
    list(APPEND cut_files ${cut})
  endforeach()
  set(${outputs} ${cut_files} PARENT_SCOPE)
endfunction()
