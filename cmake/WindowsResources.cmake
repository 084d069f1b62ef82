# What makes the windows Windows programs: the GUI subsystem (no console window beside them),
# a resource with the version and the program's icon, and beside each .exe the qt.conf that
# points Qt at that folder and Qt's own Chinese catalogue, without which its buttons and
# choosers stay English.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
find_program(MAGICK_CONVERT convert REQUIRED)
set(QTBASE_ZH_CN_QM /usr/share/qt6/translations/qtbase_zh_CN.qm
    CACHE FILEPATH "Qt's own Chinese catalogue (Debian's qt6-translations-l10n)")
if(NOT EXISTS "${QTBASE_ZH_CN_QM}")
  message(FATAL_ERROR "${QTBASE_ZH_CN_QM} is missing: install qt6-translations-l10n")
endif()

function(ardentry_windows_program target description)
  set(id io.github.ardentry.${target})
  set(svg ${PROJECT_SOURCE_DIR}/data/icons/${id}.svg)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/windows/${target})
  set(pngs "")
  foreach(size 16 24 32 48 64 256)
    list(APPEND pngs ${dir}/${size}.png)
  endforeach()
  add_custom_command(OUTPUT ${dir}/${target}.ico
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND ${CMAKE_COMMAND} -DRSVG=${RSVG_CONVERT} -DSVG=${svg} -DDIR=${dir}
            -P ${PROJECT_SOURCE_DIR}/cmake/render-icons.cmake
    COMMAND ${MAGICK_CONVERT} ${pngs} ${dir}/${target}.ico
    DEPENDS ${svg} ${PROJECT_SOURCE_DIR}/cmake/render-icons.cmake VERBATIM)
  set(NAME ${target})
  set(DESCRIPTION ${description})
  set(ICON ${dir}/${target}.ico)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/windows-program.rc.in ${dir}/${target}.rc @ONLY)
  # Made here, for a target of another folder: through a target of this one.
  add_custom_target(${target}_icon DEPENDS ${dir}/${target}.ico)
  add_dependencies(${target} ${target}_icon)
  set_source_files_properties(${dir}/${target}.rc PROPERTIES OBJECT_DEPENDS ${dir}/${target}.ico)
  target_sources(${target} PRIVATE ${dir}/${target}.rc)
  set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE ON)

  file(WRITE ${dir}/qt.conf "[Paths]\nPrefix = .\nTranslations = .\n")
  add_custom_target(${target}_beside ALL
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${dir}/qt.conf ${QTBASE_ZH_CN_QM}
            $<TARGET_FILE_DIR:${target}>
    VERBATIM)
endfunction()

ardentry_windows_program(Ardentry "Ardentry, the image library and game database editor")
ardentry_windows_program(PellaryCropper "PellaryCropper, the sprite cropper")
