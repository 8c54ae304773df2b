# Every folder of engine/ and game/ is a static library that links only the libraries it may
# use (docs/engine.md). Each library has an include root of its own in the build tree that
# holds just its folder (a symbolic link), so a file sees the headers of what its library
# links and nothing else: an include from a layer it may not use does not compile.

set(TAPDRIVE_LAYER_ROOT ${PROJECT_BINARY_DIR}/layers)

# Outside engine/platform, <SDL2/...> finds a header that stops the build; <SDL.h> has no
# include path there at all.
if(NOT EMSCRIPTEN)
  find_path(TAPDRIVE_SDL_HEADERS SDL.h PATH_SUFFIXES SDL2 REQUIRED)
  file(GLOB sdl_headers ${TAPDRIVE_SDL_HEADERS}/*.h)
  foreach(header ${sdl_headers})
    get_filename_component(name ${header} NAME)
    file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/sdl-fence/SDL2/${name}
         CONTENT "#error \"SDL belongs to engine/platform alone (docs/engine.md)\"\n")
  endforeach()
endif()
add_library(tapdrive_no_sdl INTERFACE)
target_include_directories(tapdrive_no_sdl INTERFACE ${PROJECT_BINARY_DIR}/sdl-fence)

set_property(GLOBAL PROPERTY TAPDRIVE_LAYER_FOLDERS "")

# tapdrive_layer(<target> <folder> [SDL] [USES libs...] [PRIVATE_USES libs...])
# USES are the libraries the folder's headers and sources may include; PRIVATE_USES only its
# sources. SDL marks the one library allowed SDL's headers.
function(tapdrive_layer target folder)
  cmake_parse_arguments(PARSE_ARGV 2 arg "SDL" "" "USES;PRIVATE_USES")
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${folder}/*.cpp)
  # A web/ folder is the browser's backend; the web build leaves out what needs SDL, SQLite or
  # desktop GL instead (TAPDRIVE_NOT_ON_WEB, cmake/Web.cmake).
  if(EMSCRIPTEN)
    list(FILTER sources EXCLUDE REGEX "${TAPDRIVE_NOT_ON_WEB}")
  else()
    list(FILTER sources EXCLUDE REGEX "/web/")
  endif()
  set(root ${TAPDRIVE_LAYER_ROOT}/${target})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${root}/${folder} SYMBOLIC)
  add_library(${target} STATIC ${sources})
  target_include_directories(${target} PUBLIC ${root})
  target_link_libraries(${target} PUBLIC ${arg_USES} PRIVATE ${arg_PRIVATE_USES} tapdrive_warnings)
  if(NOT arg_SDL)
    target_link_libraries(${target} PRIVATE tapdrive_no_sdl)
  endif()
  set_property(GLOBAL APPEND PROPERTY TAPDRIVE_LAYER_FOLDERS ${folder})
endfunction()

# A source in a folder no library owns would silently drop out of the build.
function(tapdrive_check_layers top)
  get_property(folders GLOBAL PROPERTY TAPDRIVE_LAYER_FOLDERS)
  file(GLOB_RECURSE all CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${top}/*.cpp)
  foreach(source ${all})
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${source})
    set(owned FALSE)
    foreach(folder ${folders})
      string(FIND "${relative}" "${folder}/" at)
      if(at EQUAL 0)
        set(owned TRUE)
      endif()
    endforeach()
    if(NOT owned)
      message(FATAL_ERROR "${relative} is in no library; give its folder one in ${top}/CMakeLists.txt")
    endif()
  endforeach()
endfunction()
