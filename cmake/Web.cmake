# The browser build (emscripten, Debian's package). It has no SQLite, SDL or system GL, and
# its ports download sources, so: Debian's header-only libraries by a folder of links, WebGL2
# from emscripten's own library, saves in the browser's storage.

set(web_include ${PROJECT_BINARY_DIR}/web-include)
file(MAKE_DIRECTORY ${web_include})
foreach(dir glm nlohmann stb)
  if(NOT EXISTS /usr/include/${dir})
    message(FATAL_ERROR "/usr/include/${dir} is missing; run scripts/setup")
  endif()
  file(CREATE_LINK /usr/include/${dir} ${web_include}/${dir} SYMBOLIC)
endforeach()
include_directories(SYSTEM ${web_include})

# The names the desktop build finds, empty here: what they stand for comes with the link flags.
foreach(name glm::glm nlohmann_json::nlohmann_json Threads::Threads SQLite::SQLite3 SDL2::SDL2
             OpenGL::OpenGL)
  add_library(${name} INTERFACE IMPORTED)
endforeach()
add_library(tapdrive_imgui INTERFACE)
set(STB_LIBRARY "")

# What the browser cannot build: the SQLite store, the SDL devices (engine/platform/web
# stands in for them) and the inspector, which draws through SDL and desktop GL.
set(TAPDRIVE_NOT_ON_WEB
    "/engine/store/Sqlite(Store|Writer)\\.cpp$|/engine/platform/(AudioDevice|EventPump|Gamepads|Screenshot|Window|WindowRunner|Inspector|InspectorPanels)\\.cpp$")

# Bad input must end one call with a log line, never the page: keep C++ exceptions.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

set(TAPDRIVE_WEB_OUT ${PROJECT_SOURCE_DIR}/build/web CACHE PATH "Where the web bundle goes")
