# Renders the program's SVG icon at each size its Windows icon holds.
foreach(size 16 24 32 48 64 256)
  execute_process(COMMAND ${RSVG} --width ${size} --height ${size} --output ${DIR}/${size}.png ${SVG}
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()
