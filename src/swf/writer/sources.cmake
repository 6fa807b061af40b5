# The writer: stream and tags, records, styles, shapes, display list,
# actions and buttons, text fields, sound.
list(APPEND VIDLOMAR_SWF_SOURCES
  writer/swf_low_lib.cpp
  writer/swf_records.cpp
  writer/swf_style_array.cpp
  writer/swf_fill_style.cpp
  writer/swf_line_style.cpp
  writer/swf_shape_records.cpp
  writer/swf_cursor_outlines.cpp
  writer/swf_shape.cpp
  writer/swf_object.cpp
  writer/swf_lib.cpp
  writer/swf_action.cpp
  writer/swf_button.cpp
  writer/swf_script.cpp
  writer/swf_text.cpp
  writer/swf_sound.cpp
)
