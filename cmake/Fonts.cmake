# Copies the game's three TrueType fonts from the installed Debian font packages
# into ${CMAKE_BINARY_DIR}/fonts/ at configure time, so that the embedded data
# (content/embed.txt: "f1.ttf @build/fonts/f1.ttf" ...) can include them.
#   f1.ttf     a clear text face         DejaVu Sans Condensed (fonts-dejavu-extra): narrow
#              enough that the option captions, the slider's questions and the equipment
#              window's load figure fit the room their windows give them at 12 pixels
#   kelt.ttf   decorative labels         Klaudia Bold      (fonts-klaudia-berenika)
#   celtic.ttf decorative statistics     Berenika Bold     (fonts-klaudia-berenika)
# Each role lists fall-backs, tried in order, for machines without the first choice.
set(QUENDRAL_FONT_DIR ${CMAKE_BINARY_DIR}/fonts)
file(MAKE_DIRECTORY ${QUENDRAL_FONT_DIR})
set(_font_roots /usr/share/fonts/truetype /usr/local/share/fonts)
set(_font_f1 dejavu/DejaVuSansCondensed.ttf freefont/FreeSans.ttf)
set(_font_kelt klaudia-berenika/Klaudia-Bold.ttf dejavu/DejaVuSerif-Bold.ttf freefont/FreeSerifBold.ttf)
set(_font_celtic klaudia-berenika/Berenika-Bold.ttf dejavu/DejaVuSerifCondensed-Bold.ttf freefont/FreeSerifBold.ttf)
foreach(role f1 kelt celtic)
  set(_found "")
  foreach(candidate IN LISTS _font_${role})
    foreach(root IN LISTS _font_roots)
      if(NOT _found AND EXISTS ${root}/${candidate})
        set(_found ${root}/${candidate})
      endif()
    endforeach()
  endforeach()
  if(NOT _found)
    message(FATAL_ERROR "No font for ${role}.ttf: run scripts/deps.sh to install the font packages")
  endif()
  file(COPY_FILE ${_found} ${QUENDRAL_FONT_DIR}/${role}.ttf ONLY_IF_DIFFERENT)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_found})
endforeach()
