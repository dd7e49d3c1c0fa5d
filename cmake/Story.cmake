# The story files the game embeds, made by storyc at build time into
# ${CMAKE_BINARY_DIR}/incbin/: "narrative.txt" and "books.txt" from
# content/text/*.txt.src, and "ID.tre" from every content/dialogue/ID.dlg.
# QUENDRAL_STORY_EMBED holds their NAME PATH pairs for quendral_embed; the target
# story_files builds them. The test fixtures of tests/fixtures/text and
# tests/fixtures/dialogue go the same way into <build>/test-data/incbin/ (target
# fixture_story), the folder headless runs name in QUENDRAL_INCBIN_DIR.
function(quendral_story_rules out_dir text_dir dialogue_dir outputs_var pairs_var)
  file(MAKE_DIRECTORY ${out_dir})
  file(GLOB texts CONFIGURE_DEPENDS ${text_dir}/*.txt.src)
  file(GLOB trees CONFIGURE_DEPENDS ${dialogue_dir}/*.dlg)
  set(outputs)
  set(pairs)
  foreach(src IN LISTS texts trees)
    get_filename_component(file ${src} NAME)
    if(file MATCHES "^(.*)\\.txt\\.src$")
      set(name ${CMAKE_MATCH_1}.txt)
    else()
      get_filename_component(stem ${src} NAME_WE)
      set(name ${stem}.tre)
    endif()
    add_custom_command(OUTPUT ${out_dir}/${name}
      COMMAND storyc build ${src} ${out_dir}/${name}
      DEPENDS storyc ${src}
      COMMENT "Compiling the story file ${name}"
      VERBATIM)
    list(APPEND outputs ${out_dir}/${name})
    list(APPEND pairs ${name} ${out_dir}/${name})
  endforeach()
  set(${outputs_var} ${outputs} PARENT_SCOPE)
  set(${pairs_var} ${pairs} PARENT_SCOPE)
endfunction()

quendral_story_rules(${CMAKE_BINARY_DIR}/incbin ${CMAKE_SOURCE_DIR}/content/text
                     ${CMAKE_SOURCE_DIR}/content/dialogue _story_outputs QUENDRAL_STORY_EMBED)
add_custom_target(story_files DEPENDS ${_story_outputs})

quendral_story_rules(${CMAKE_BINARY_DIR}/test-data/incbin ${CMAKE_SOURCE_DIR}/tests/fixtures/text
                     ${CMAKE_SOURCE_DIR}/tests/fixtures/dialogue _fixture_story_outputs _unused)
add_custom_target(fixture_story ALL DEPENDS ${_fixture_story_outputs})
